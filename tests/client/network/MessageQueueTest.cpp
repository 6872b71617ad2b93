/*
 * Pushes numbered entries through a MessageQueue and checks that they come out in order with their
 * contents intact. Since an entry's number decides its id, origin, body and arrival, a mix-up
 * between entries shows. The sequences take part of the queue before they push, drop or clear, so
 * that each operation also meets a queue whose front has moved.
 */
#include <gtest/gtest.h>

#include "client/network/connection/MessageQueue.h"

namespace GameFramework {
namespace {

/// Entries numbered by id, every third one from the connection, each with a body that names it.
MessageQueue::Entry Numbered(int id) {
    // Entry 300 has six bytes of 44, as 300 % 7 is 6 and 300 wraps at 256; multiples of seven have
    // an empty body.
    return {.id = static_cast<std::uint16_t>(id),
            .fromConnection = id % 3 == 0,
            .body = Engine::Bytes(static_cast<std::size_t>(id % 7), static_cast<std::uint8_t>(id)),
            .arrival = id};
}

/// Takes `count` entries and checks that they are `first`, `first + 1`, ...
void ExpectTaken(MessageQueue& queue, int count, int first) {
    // A failed assertion leaves only this helper, and the calling test goes on.
    for (int id = first; count > 0; --count, ++id) {
        const std::optional<MessageQueue::Entry> entry = queue.Take();
        ASSERT_TRUE(entry) << id;
        ASSERT_EQ(entry->id, id);
        ASSERT_EQ(entry->body, Numbered(id).body) << id;
        ASSERT_EQ(entry->arrival, id);
    }
}

TEST(MessageQueue, TakesInOrderHoweverPushesAndTakesInterleave) {
    MessageQueue queue;
    for (int id = 1; id <= 1000; ++id) queue.Push(Numbered(id));
    ExpectTaken(queue, 700, 1);
    EXPECT_EQ(queue.Size(), 300u);
    for (int id = 1001; id <= 1500; ++id) queue.Push(Numbered(id));
    // Of the 800 entries now queued, 701 to 1500, this leaves just the last.
    ExpectTaken(queue, 799, 701);
    EXPECT_EQ(queue.Size(), 1u);
    ExpectTaken(queue, 1, 1500);
    EXPECT_EQ(queue.Take(), std::nullopt);
    EXPECT_EQ(queue.Size(), 0u);

    queue.Push(Numbered(2000));
    ExpectTaken(queue, 1, 2000);
    EXPECT_EQ(queue.Take(), std::nullopt);
}

TEST(MessageQueue, DroppingTheConnectionsKeepsTheRestInOrder) {
    MessageQueue queue;
    for (int id = 1; id <= 600; ++id) queue.Push(Numbered(id));
    ExpectTaken(queue, 299, 1);
    queue.DropConnectionMessages();
    // Of 300 to 600, those that are no multiple of three.
    EXPECT_EQ(queue.Size(), 200u);
    ExpectTaken(queue, 1, 301);
    ExpectTaken(queue, 1, 302);
    // The pairs 304 and 305 up to 598 and 599 are 99 pairs, which with 301 and 302 make the 200.
    for (int id = 304; id < 600; id += 3) ExpectTaken(queue, 2, id);
    EXPECT_EQ(queue.Take(), std::nullopt);

    for (int id = 1; id <= 9; ++id) queue.Push(Numbered(id * 3));
    queue.DropConnectionMessages();
    EXPECT_EQ(queue.Size(), 0u);
    queue.Push(Numbered(5));
    ExpectTaken(queue, 1, 5);

    for (int id = 1; id <= 300; ++id) queue.Push(Numbered(id));
    ExpectTaken(queue, 10, 1);
    queue.Clear();
    EXPECT_EQ(queue.Size(), 0u);
    EXPECT_EQ(queue.Take(), std::nullopt);
}

}  // namespace
}  // namespace GameFramework
