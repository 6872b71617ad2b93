/*
 * Checks the event bus, which calls the handlers of an id in the order they were added, and the
 * base class for single instances. A fresh bus and a listener that writes down what it hears serve
 * each bus test, so the order and number of calls can be read from one text. The last test needs
 * threads, because several callers may ask for the instance at once.
 */
#include <gtest/gtest.h>

#include "client/framework/events/EventDispatch.h"

namespace GameFramework {
namespace {

constexpr EventConst kId = EventConst::LOGIN_PROGRESS_BAR_TEXT;

struct Listener {
    void OnText(const std::string& text) { heard += text; }
    void OnTextByValue(std::string text) { heard += "(" + text + ")"; }
    void OnNothing() { heard += "-"; }
    Engine::Lifetime::Watcher Watch() const { return lifetime.Watch(); }

    std::string heard;
    // Declared last and so destroyed first: watchers learn of the end before the text goes.
    Engine::Lifetime lifetime;
};

class EventDispatchTest : public testing::Test {
protected:
    EventDispatch bus;
    Listener listener;
};

TEST_F(EventDispatchTest, CallsInOrderAndRemovesTheLatestEqualHandler) {
    bus.AddEvent(kId, &listener, &Listener::OnText);
    bus.AddEvent(kId, &listener, &Listener::OnTextByValue);
    bus.AddEvent(kId, &listener, &Listener::OnText);
    bus.TriggerEvent(kId, "a");
    // Takes away the third handler, not the first. The second raise therefore adds "b(b)"; with
    // the first one gone it would add "(b)b".
    bus.RemoveEvent(kId, &listener, &Listener::OnText);
    bus.TriggerEvent(kId, std::string("b"));
    EXPECT_EQ(listener.heard, "a(a)ab(b)");
}

TEST_F(EventDispatchTest, AnIdKeepsItsArgumentTypesWhileItHasHandlers) {
    bus.AddEvent(kId, &listener, &Listener::OnText);
    // The id is bound to a text argument by its first handler. Adding or removing a handler of
    // another type throws, but a raise with other arguments, as below, just calls nobody.
    EXPECT_THROW(bus.AddEvent(kId, &listener, &Listener::OnNothing), std::logic_error);
    EXPECT_THROW(bus.RemoveEvent(kId, &listener, &Listener::OnNothing), std::logic_error);
    bus.TriggerEvent(kId);
    bus.TriggerEvent(kId, 1.0f);
    EXPECT_EQ(listener.heard, "");

    bus.RemoveEvent(kId, &listener, &Listener::OnText);
    // The last text handler is gone, so the id is free to take other argument types.
    bus.AddEvent(kId, &listener, &Listener::OnNothing);
    bus.TriggerEvent(kId);
    EXPECT_EQ(listener.heard, "-");
}

TEST_F(EventDispatchTest, ChangesDuringARaiseHoldFromTheNextOne) {
    // Declared before it is assigned, because the handler names itself in order to remove itself.
    Action once;
    once = [&] {
        bus.RemoveEvent(kId, once);
        bus.RemoveEvent(kId, &listener, &Listener::OnNothing);
        // A handler with a bool is accepted here because the two removals have left the id without
        // handlers.
        bus.AddEvent(kId, [&](bool) { listener.heard += "new"; });
    };
    bus.AddEvent(kId, once);
    bus.AddEvent(kId, &listener, &Listener::OnNothing);
    // The listener is still called in this raise although it was removed during it, which gives
    // the "-". The second raise finds only the bool handler and calls nobody.
    bus.TriggerEvent(kId);
    bus.TriggerEvent(kId);
    bus.TriggerEvent(kId, true);
    EXPECT_EQ(listener.heard, "-new");
}

TEST_F(EventDispatchTest, ASubscriptionEndsWithItsOwner) {
    auto gone = std::make_unique<Listener>();
    bus.AddEvent(kId, gone.get(), &Listener::OnText);
    gone.reset();
    bus.TriggerEvent(kId, "a");
    // The dead listener's text handler no longer binds the id to its type.
    EXPECT_NO_THROW(bus.AddEvent(kId, &listener, &Listener::OnNothing));
}

struct Fragile : Singleton<Fragile> {
    Fragile() {
        if (++attempts == 1) throw std::runtime_error("not yet");
    }
    static inline int attempts = 0;
};

TEST(Singleton, IsMadeOnceAfterAFailureAndGoesAtShutdown) {
    Fragile::attempts = 0;  // for a run that repeats the tests in one process
    EXPECT_THROW(Fragile::Instance(), std::runtime_error);
    {
        std::vector<std::jthread> racers;
        for (int i = 0; i < 4; ++i) racers.emplace_back([] { Fragile::Instance(); });
    }
    // One failed attempt and one success: the four threads share a single construction.
    EXPECT_EQ(Fragile::attempts, 2);
    ReleaseSingletons();
    EXPECT_FALSE(Fragile::HasInstance());
}

}  // namespace
}  // namespace GameFramework
