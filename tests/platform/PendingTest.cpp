/*
 * Checks that copies of a Pending share one result: a worker completes its own copy, and the
 * thread polling the original sees the whole string.
 */
#include "platform/Pending.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

TEST(Pending, ACopyHandedToAnotherThreadCompletesTheOriginal) {
    platform::Pending<std::string> reply;
    EXPECT_FALSE(reply.done());
    std::thread worker{[answer = reply] { answer.complete(std::string(100000, 'x')); }};
    while (!reply.done())
        std::this_thread::yield();
    worker.join();
    EXPECT_EQ(reply.result().size(), 100000u);
    EXPECT_TRUE(platform::Pending<int>::ready(3).done());
}
