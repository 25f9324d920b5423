/*
 * Stands in for the database in server tests by keeping players, matches, ratings and room places
 * in maps. The data lives in a separate struct behind a shared pointer, so a test can hold on to
 * it while the server uses the store. Each overridden method takes the struct's one lock, and the
 * private row helper relies on its caller holding it.
 */
#pragma once

#include "storage/ResultStore.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

// What a MemoryResultStore was given, shared with the test that reads it while the server runs.
struct MemoryResults {
    // Guards all the members below. It is not recursive, so a method that holds it must not call
    // another one that locks.
    std::mutex lock;
    std::map<std::string, std::string> players;      // id to name
    std::map<std::string, std::string> secretHashes; // id to the hash of its secret
    std::vector<server::MatchRecord> matches;
    std::map<std::string, server::LeaderboardRow> table; // by player id
    std::map<std::string, std::string> rooms;

    // Returns a copy made under the lock, so the caller can walk it while the server goes on
    // adding matches.
    std::vector<server::MatchRecord> recorded() {
        std::lock_guard guard{lock};
        return matches;
    }
};

// The result store's test double: the same promises as the database's, kept in memory, Elo with K 32.
class MemoryResultStore final : public server::ResultStore {
public:
    explicit MemoryResultStore(std::shared_ptr<MemoryResults> results) : results(std::move(results)) {}

    void ensurePlayer(const server::PlayerRecord& player) override {
        std::lock_guard guard{results->lock};
        results->players[player.id] = player.name;
        // An existing row keeps its old name when it is looked up, so a player returning under a
        // new name needs this assignment to show it on the leaderboard.
        row(player).name = player.name;
    }

    void addPlayer(const server::PlayerRecord& player, const std::string& secretHash) override {
        std::lock_guard guard{results->lock};
        results->players[player.id] = player.name;
        results->secretHashes[player.id] = secretHash;
        row(player).name = player.name;
    }
    // Empty for a player known only through ensurePlayer, which stores no hash.
    std::optional<std::string> playerSecretHash(const std::string& playerId) override {
        std::lock_guard guard{results->lock};
        const auto found = results->secretHashes.find(playerId);
        return found == results->secretHashes.end() ? std::nullopt : std::optional{found->second};
    }

    std::array<double, 2> recordMatch(const server::MatchRecord& match) override {
        std::lock_guard guard{results->lock};
        results->matches.push_back(match);
        // The winner must be 0 or 1, since the loser is found as 1 minus it. Looking up the loser
        // may insert a row, but references into a std::map survive that.
        auto& winner = row(match.players[match.winner]);
        auto& loser = row(match.players[1 - match.winner]);
        // Two players at 1500 give an expected score of 0.5, so the winner goes to 1516 and the
        // loser to 1484. It is computed once, before either rating changes, so the sum of the two
        // stays the same.
        const double expected = 1 / (1 + std::pow(10, (loser.rating - winner.rating) / 400));
        winner.rating += 32 * (1 - expected);
        loser.rating -= 32 * (1 - expected);
        ++winner.wins;
        ++loser.losses;
        // In the order of the sides, not winner first.
        return {row(match.players[0]).rating, row(match.players[1]).rating};
    }

    std::vector<server::LeaderboardRow> leaderboard(int limit) override {
        std::lock_guard guard{results->lock};
        std::vector<server::LeaderboardRow> rows;
        for (const auto& [id, entry] : results->table)
            rows.push_back(entry);
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.rating > b.rating; });
        // Taking the smaller size keeps resize from padding the list with blank rows when there
        // are fewer players than the limit.
        rows.resize(std::min<std::size_t>(rows.size(), static_cast<std::size_t>(limit)));
        return rows;
    }

    void placeRoom(const std::string& code, const std::string& address) override {
        std::lock_guard guard{results->lock};
        results->rooms[code] = address;
    }
    std::optional<std::string> roomPlace(const std::string& code) override {
        std::lock_guard guard{results->lock};
        const auto found = results->rooms.find(code);
        return found == results->rooms.end() ? std::nullopt : std::optional{found->second};
    }
    void dropRoom(const std::string& code) override {
        std::lock_guard guard{results->lock};
        results->rooms.erase(code);
    }
    void dropRoomsOf(const std::string& address) override {
        std::lock_guard guard{results->lock};
        std::erase_if(results->rooms, [&](const auto& room) { return room.second == address; });
    }

private:
    // The caller must hold the lock. A player seen for the first time starts with no wins, no
    // losses and a rating of 1500; an existing row is returned untouched.
    server::LeaderboardRow& row(const server::PlayerRecord& player) {
        auto [entry, added] =
            results->table.try_emplace(player.id, server::LeaderboardRow{player.name, 0, 0, 1500});
        return entry->second;
    }

    std::shared_ptr<MemoryResults> results;
};
