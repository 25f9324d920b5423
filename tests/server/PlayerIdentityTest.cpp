/*
 * Plays one duel against a server in this process, then says hello as its winner without the
 * secret and with a wrong one, and at last with the right one. The stored row is read before and
 * after, so that a claim which is refused but still changes something is noticed.
 */
#include "Duelists.h"
#include "PlayerSecret.h"

#include <gtest/gtest.h>

namespace {

// Returns a copy made under the lock, which the caller can use after the lock is gone; `at` throws
// for an id without a row.
server::LeaderboardRow rowOf(MemoryResults& results, const std::string& id) {
    std::lock_guard guard{results.lock};
    return results.table.at(id);
}

TEST(PlayerIdentity, AStolenIdWithoutItsSecretIsRefusedAndTheTruePlayerKeepsNameAndRating) {
    RunningServer server;
    Duelists duel{server.port()};
    duel.knockOutRight();
    const std::string id = duel.leftWelcome["playerId"], secret = duel.leftWelcome["secret"];
    EXPECT_NE(secret, duel.rightWelcome["secret"]);
    {
        std::lock_guard guard{server.results->lock};
        EXPECT_EQ(server.results->secretHashes.at(id), server::playerSecretHash(secret))
            << "the store is given the hash, never the secret";
    }
    const server::LeaderboardRow before = rowOf(*server.results, id);
    // The win must already be in the row, or the comparison at the end would prove nothing.
    ASSERT_GT(before.rating, 1500);

    for (const json& claim :
         {json{{"playerId", id}}, json{{"playerId", id}, {"secret", std::string(64, '0')}}}) {
        PlayClient thief{server.port()};
        json message{{"type", "hello"}, {"name", "Thief"}};
        message.update(claim);
        thief.send(message);
        EXPECT_EQ(thief.next()["type"], "error") << claim;
        // The connection outlives the refusal, so a second message shows that it still has no
        // player.
        thief.send({{"type", "quick"}});
        EXPECT_EQ(thief.next()["message"], "say hello first") << "a refused hello plays nothing";
    }
    // Knowing the id and the secret is being the player, also on another connection.
    PlayClient again{server.port()};
    EXPECT_EQ(hello(again, "Left", {{"playerId", id}, {"secret", secret}})["playerId"], id);

    const server::LeaderboardRow after = rowOf(*server.results, id);
    EXPECT_EQ(after.name, "Left");
    EXPECT_EQ(after.rating, before.rating);
    EXPECT_EQ(after.wins, before.wins);
}

} // namespace
