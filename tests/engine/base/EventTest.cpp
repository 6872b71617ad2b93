#include <thread>

#include <gtest/gtest.h>

#include "engine/base/Event.h"
#include "engine/base/MainThread.h"
#include "engine/base/OrderedMap.h"
#include "tests/support/common/LogCapture.h"

namespace Engine {
namespace {

struct Counter {
    void Count(int amount) { total += amount; }
    Lifetime::Watcher Watch() const { return life.Watch(); }

    Lifetime life;
    int total = 0;
};

TEST(Event, RemovesOneEqualHandlerAndForgetsEndedOwners) {
    Event<int> event;
    Counter kept;
    auto lost = std::make_unique<Counter>();
    event.Add(&kept, &Counter::Count);
    event.Add([&](int) { lost.reset(); });
    event.Add(lost.get(), &Counter::Count);
    event.Add(&kept, &Counter::Count);
    event.Raise(1);
    EXPECT_EQ(kept.total, 2);

    EXPECT_TRUE(event.Remove(&kept, &Counter::Count));
    event.Raise(10);
    EXPECT_EQ(kept.total, 12);

    event.Assign({&kept, &Counter::Count});
    EXPECT_TRUE(event.HasSubscriber());
    kept.life.End();
    EXPECT_FALSE(event.HasSubscriber());
}

TEST(Event, SurvivesBeingChangedAndDestroyedWhileRaised) {
    auto event = std::make_unique<Event<>>();
    std::string calls;
    event->Add([&] { event->Add([&] { calls += "late"; }); });
    event->Add([&] { event.reset(); });
    event->Add([&] { calls += "last"; });
    event->Raise();
    EXPECT_EQ(calls, "last");
}

TEST(MainThread, RunsPostedWorkInOrderPastAFailure) {
    const Testing::LogCapture log;
    std::string calls;
    std::thread([&] {
        MainThread::Post([] { throw TracedError("broken", "here"); });
        MainThread::Post([&] { MainThread::Post([&] { calls += "next"; }); });
        MainThread::Post([&] { calls += "this,"; });
    }).join();
    Log::SetEnabled(false);
    Log::Error("unheard");
    MainThread::RunPosted();
    Log::SetEnabled(true);
    EXPECT_EQ(calls, "this,");
    MainThread::RunPosted();
    EXPECT_EQ(calls, "this,next");
    ASSERT_EQ(log.Errors(), std::vector<std::string>{"broken"});
    EXPECT_EQ(log.Entries()[0].stack, "here");
}

TEST(OrderedMap, KeepsInsertionOrderThroughChangesAndCopies) {
    OrderedMap<int, std::string> original{{9, "a"}, {1, "b"}, {5, "c"}};
    auto map = original;
    original.clear();
    map.insert_or_assign(9, "A");
    map.erase(1);
    map[1] = "B";
    std::string order;
    for (const auto& [key, value] : map) order += value;
    EXPECT_EQ(order, "AcB");
}

}  // namespace
}  // namespace Engine
