#pragma once

#include "engine/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The player's persistent settings: 32-bit integers and UTF-8 texts under string keys, in one namespace
// (setting an int on a text key replaces the text).
//
// Stored as one flat JSON object in `folder/prefs.json`, e.g. {"HighScore": 12, "Name": "Ann"}.
// Every set or delete that changes a value rewrites the file at once, atomically and durably (see
// writeFileAtomically); the version it replaces becomes `folder/prefs.json.bak` (when that cannot be made,
// the file is still written and one log line says so). A write that fails is
// logged, leaves the file on disk as it was and keeps the values in memory; the next change or save()
// tries again.
//
// Two copies of the game may share the folder (a player starting it twice): writers take a lock on the
// folder, read the file as it is now and apply only the keys this store changed since its last write, so
// neither copy erases what the other saved; after a write this store holds the merged values.
//
// The constructor loads the file. A missing file gives an empty store. A file that cannot be used (not a
// regular file, such as a FIFO or a folder, which is never waited on; empty,
// truncated, not JSON, root not an object, a value that is neither a 32-bit integer nor a string, larger
// than 1 MiB, nested deeper than 64 levels) is renamed
// to `prefs.json.corrupt-<UTC time>` and the backup is tried the same way, then the defaults; one log line
// says what was wrong and what was used. A bad file is never overwritten, unless it could not be moved
// aside (which the line says).
//
// A store may keep some keys (the player's preferences) in a second folder: it reads and writes them
// there, each folder's file as above, and answers for both as one store.
//
// Not thread-safe; one store per folder per process (processes may share a folder).
class SettingsStore {
public:
    using Keys = std::set<std::string, std::less<>>;

    // Creates `folder` if missing and loads what is in it.
    explicit SettingsStore(std::filesystem::path folder);
    // Keeps the keys `preferenceKeys` names in `preferencesFolder`, every other one in `folder`. Those
    // keys found in `folder`'s file (where a layout of one folder kept them) move over now: each is set in
    // the preferences' file unless that holds it already, and deleted from `folder`'s only once the
    // preferences' file is written, so a move cut short loses nothing and ends at the next start. One
    // folder named twice keeps everything in it.
    SettingsStore(std::filesystem::path folder, std::filesystem::path preferencesFolder, Keys preferenceKeys);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;
    ~SettingsStore();

    // The caller's default when the key is missing or holds the other type.
    int getInt(std::string_view key, int defaultValue = 0) const;
    std::string getString(std::string_view key, std::string defaultValue = "") const;

    void setInt(std::string_view key, int value);
    // Adds `amount` to the integer under `key` as the file holds it now, not as this store last read it:
    // under the folder lock it reads the file, adds (a missing key or a text counts as 0), saturates at the
    // 32-bit range and writes, so copies of the game adding to one key never lose each other's amounts.
    // Returns the new value, which getInt gives from now on. If the write fails, the amount stays owed and
    // the next write adds it.
    int addInt(std::string_view key, int amount);
    // Raises the integer under `key` to `candidate` unless the file holds a larger one now, under the
    // folder lock as addInt, so a best score kept by two copies at once is the higher of the two (a
    // missing key or a text is replaced). Returns the value kept. If the write fails, the candidate stays
    // owed and the next write tries it again.
    int keepLargerInt(std::string_view key, int candidate);
    // What a spend came to.
    enum class Spend {
        Granted,      // the price is taken and the item owned, both saved in one write
        TooFewCoins,  // the coins on file are below the price: nothing changed
        AlreadyOwned, // the item is owned on file already: nothing changed
        NotSaved,     // the write failed: nothing changed, in memory or on disk
    };
    // Takes `price` (not negative) from the integer under `coinsKey` and sets `ownedKey` to 1, in one write
    // under the folder lock, judged on the file as it is now (with this store's owed changes over it), so
    // coins never go below zero and two copies buying at once with coins for one item buy it once. While
    // writes are deferred (a replay's store, a browser page's) it is judged on memory and owed to the save.
    Spend spend(std::string_view coinsKey, int price, std::string_view ownedKey);
    void setString(std::string_view key, std::string value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Every key with its value, as the JSON object the file holds.
    nlohmann::json values() const;

    // Writes the file now, with this store's unwritten changes over what is on disk; the game calls it at
    // quit. When that write fails, each owed key is tried on its own, as resumeWrites does, so a prize is
    // saved though a long text beside it cannot be. False if any key is still owed (logged).
    bool save();

    // From now on changes stay in memory, owed to the file, until save(): for a folder whose copy on disk
    // must first be brought up to date from elsewhere (a browser page's, from the storage other pages of
    // the game share), under a lock the caller holds for the save. Adds are still paid over the file's
    // value when the save reads it.
    void deferWrites();
    // Ends deferWrites and writes what it held. When that write fails, each key is tried in a write of its
    // own, so a value the disk cannot take (a long text on a nearly full disk) keeps none of the others
    // from it; a key whose write failed stays owed, as after any failed write. False if any key is still
    // owed (logged).
    bool resumeWrites();

    // True while memory holds values the file does not: after a failed write, after loading a backup, or
    // after a deferred change.
    bool hasUnsavedChanges() const { return unsaved || (preferences && preferences->hasUnsavedChanges()); }
    // The keys whose values (or deletion) the file does not hold yet, an amount still owed to an add
    // among them, in key order.
    std::vector<std::string> unsavedKeys() const;

    // The file of the keys that are not preferences.
    const std::filesystem::path& storePath() const { return store; }
    const std::filesystem::path& backupPath() const { return backup; }

    // Tests only: runs before each step of every later write and can make it fail (see WriteFault).
    void setWriteFaultForTesting(WriteFault fault) { writeFault = std::move(fault); }

private:
    using Value = std::variant<int, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    void load();
    // The store that keeps `key` when it is not this one: the preferences', for one of their keys.
    SettingsStore* elsewhere(std::string_view key) const;
    void movePreferencesOver();
    Spend spendInMemory(std::string_view coinsKey, int price, std::string_view ownedKey);
    void change(std::string_view key, std::optional<Value> value);
    Values withOwed(Values base, const std::string* onlyKey) const;
    void removeStaleTemporaries() const;
    // Writes this store's owed changes over the file: all of them, or those of `onlyKey` alone.
    bool write(const std::string* onlyKey = nullptr);
    // Under the folder lock, before the file is read for a write: says when the lock is not held and
    // removes what killed writers left.
    void prepareLockedWrite(const class FolderLock& lock) const;
    // Writes `values` as the whole file, the current one becoming the backup if it was good.
    std::optional<WriteError> writeValues(const Values& values);
    void forget(const std::string* onlyKey);
    void writeUnlessDeferred();
    // After a failed write of everything: each owed key in a write of its own, when there are two or more.
    // True when nothing is owed any more.
    bool writeEachOwedKey();
    // Every key with a set, delete, add or larger value not yet written, in key order.
    std::vector<std::string> owedKeys() const;

    std::filesystem::path folder;
    std::filesystem::path store;
    std::filesystem::path backup;
    Values entries;
    // This run's changes not yet written (a key without a value was deleted), and whether it deleted
    // everything first: only these go over what is on disk.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    // Amounts added since the last write, per key: applied over the file's value (or a pending set) at
    // the next write.
    std::map<std::string, std::int64_t, std::less<>> pendingAdds;
    // Candidates to keep if larger, per key: applied after a pending set and before the adds.
    std::map<std::string, int, std::less<>> pendingLarger;
    bool pendingClear = false;
    bool unsaved = false;
    bool writesDeferred = false;
    // Only a file this store read back whole or wrote itself may become the backup.
    bool storeIsGood = false;
    bool backupWarned = false;
    WriteFault writeFault;
    std::unique_ptr<SettingsStore> preferences;
    Keys preferenceKeys;
};

} // namespace engine
