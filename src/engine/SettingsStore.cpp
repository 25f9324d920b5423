#include "engine/SettingsStore.h"

#include "engine/FolderLock.h"
#include "engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <unistd.h>

static_assert(sizeof(int) == 4, "settings hold 32-bit integers");

namespace engine {

namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, std::variant<int, std::string>, std::less<>>;

// What reading one settings file gave.
struct Loaded {
    enum class State { Missing, Good, Bad };
    State state = State::Missing;
    std::string problem; // for Bad, completes "<path> ...", e.g. "is empty"
    Values values;
};

Loaded bad(std::string problem) { return {Loaded::State::Bad, std::move(problem), {}}; }

bool fitsInt(const Json& number) {
    if (number.is_number_unsigned())
        return number.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    const auto value = number.get<std::int64_t>();
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Drops the "[json.exception.parse_error.101] " prefix, which says nothing to a player reading the log.
std::string parseProblem(const Json::parse_error& error) {
    std::string_view what = error.what();
    if (const auto end = what.find("] "); end != std::string_view::npos)
        what.remove_prefix(end + 2);
    return std::string(what);
}

// Far more than any game keeps, far less than a hostile file needs to hurt a start.
constexpr std::size_t maxFileBytes = 1 << 20;
constexpr int maxDepth = 64;

// A short quote of a scalar; a container is named by its type, as quoting it would walk all of it.
std::string quoted(const Json& value) {
    if (value.is_structured())
        return std::string{value.is_array() ? "an array" : "an object"};
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return text;
}

struct TooDeep {};

Loaded readSettingsFile(const std::filesystem::path& path) {
    ReadProblem problem;
    const std::optional<std::string> text = readRegularFile(path, problem, maxFileBytes);
    if (!text && problem.missing)
        return {};
    if (!text)
        return bad(problem.text);
    if (text->empty())
        return bad("is empty");
    if (std::all_of(text->begin(), text->end(), [](char c) { return c == '\0'; }))
        return bad("is zero-filled (" + std::to_string(text->size()) + " bytes)");

    Json root;
    try {
        // The parser gives a container's opening the number of containers around it: the root opens at
        // 0, so the one that opens at maxDepth is a level too many.
        root = Json::parse(*text, [](int depth, Json::parse_event_t event, Json&) {
            const bool opens =
                event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
            if (opens && depth >= maxDepth)
                throw TooDeep{};
            return true;
        });
    } catch (const Json::parse_error& parseError) {
        return bad("is not valid JSON (" + parseProblem(parseError) + ")");
    } catch (const TooDeep&) {
        return bad("nests deeper than " + std::to_string(maxDepth) + " levels");
    } catch (const Json::out_of_range& overflow) {
        // A number too large for any type ("1e999") is not a parse error to the reader.
        return bad(std::string("is not usable JSON (") + overflow.what() + ")");
    }
    if (!root.is_object())
        return bad(std::string("holds a JSON ") + root.type_name() + " instead of an object");

    Loaded loaded{Loaded::State::Good, {}, {}};
    for (const auto& [key, value] : root.items()) {
        if (value.is_string())
            loaded.values.emplace(key, value.get<std::string>());
        else if (value.is_number_integer() && fitsInt(value))
            loaded.values.emplace(key, value.get<int>());
        else
            return bad("holds " + quoted(value) + " under " + quoted(Json(key)) +
                       ", which is neither a 32-bit integer nor a text");
    }
    return loaded;
}

int saturated(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The integer under `key`, 0 when missing or a text.
std::int64_t intOr0(const Values& values, std::string_view key) {
    const auto found = values.find(key);
    const int* value = found == values.end() ? nullptr : std::get_if<int>(&found->second);
    return value ? *value : 0;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Renames a bad file out of the way, so that it survives for a bug report and no write replaces it.
// Returns what happened, for the log line.
std::string moveAside(const std::filesystem::path& path) {
    const std::string base = path.string() + ".corrupt-" + utcStamp();
    std::filesystem::path aside = base;
    std::error_code ignored;
    for (int n = 2; std::filesystem::exists(aside, ignored); ++n)
        aside = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return std::string("could not move it aside: ") + std::strerror(errno);
    return "moved to " + aside.string();
}

std::string describe(const std::filesystem::path& path, const Loaded& loaded) {
    if (loaded.state == Loaded::State::Missing)
        return path.string() + " is missing";
    return path.string() + " " + loaded.problem + " (" + moveAside(path) + ")";
}

// The file as a write under the folder lock finds it; a bad one is set aside, which the log says.
Loaded readForWrite(const std::filesystem::path& store) {
    Loaded onDisk = readSettingsFile(store);
    if (onDisk.state == Loaded::State::Bad)
        logError("settings: " + describe(store, onDisk) + "; writing this run's values");
    return onDisk;
}

} // namespace

SettingsStore::SettingsStore(std::filesystem::path folderPath)
    : folder(std::move(folderPath)), store(folder / "prefs.json"), backup(folder / "prefs.json.bak") {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        logError("settings: could not create " + folder.string() + ": " + error.message());
    load();
}

SettingsStore::SettingsStore(std::filesystem::path folderPath, std::filesystem::path preferencesFolder,
                             Keys keys)
    : SettingsStore(std::move(folderPath)) {
    // Two stores over one file would each delete the keys the other keeps.
    std::error_code different;
    if (std::filesystem::equivalent(folder, preferencesFolder, different))
        return;
    preferences = std::make_unique<SettingsStore>(std::move(preferencesFolder));
    preferenceKeys = std::move(keys);
    movePreferencesOver();
}

SettingsStore::~SettingsStore() = default;

SettingsStore* SettingsStore::elsewhere(std::string_view key) const {
    return preferences && preferenceKeys.contains(key) ? preferences.get() : nullptr;
}

void SettingsStore::movePreferencesOver() {
    std::string moved;
    for (const auto& [key, value] : entries) {
        if (!preferenceKeys.contains(key))
            continue;
        moved += (moved.empty() ? "" : ", ") + key;
        if (preferences->hasKey(key))
            continue; // set there since: the newer value
        if (const int* number = std::get_if<int>(&value))
            preferences->setInt(key, *number);
        else
            preferences->setString(key, std::get<std::string>(value));
    }
    // Each key leaves this file only once the other holds it durably; the store said why it could not.
    if (moved.empty() || !preferences->save())
        return;
    for (const std::string& key : preferenceKeys)
        if (entries.erase(key) > 0)
            pending.insert_or_assign(key, std::nullopt);
    if (write())
        log("settings: moved " + moved + " from " + store.string() + " to " +
            preferences->storePath().string());
}

void SettingsStore::load() {
    Loaded primary = readSettingsFile(store);
    if (primary.state == Loaded::State::Good) {
        entries = std::move(primary.values);
        storeIsGood = true;
        return;
    }
    Loaded fallback = readSettingsFile(backup);
    if (primary.state == Loaded::State::Missing && fallback.state == Loaded::State::Missing)
        return;

    std::string line = "settings: " + describe(store, primary);
    if (fallback.state == Loaded::State::Good) {
        entries = std::move(fallback.values);
        // The backup's values are this run's to write back, as if set again.
        for (const auto& [key, value] : entries)
            pending.insert_or_assign(key, value);
        unsaved = true;
        line += "; using the backup " + backup.string();
    } else {
        line += "; the backup " + describe(backup, fallback) + "; using defaults";
    }
    logError(line);
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
    if (const SettingsStore* other = elsewhere(key))
        return other->getInt(key, defaultValue);
    const auto found = entries.find(key);
    if (found == entries.end())
        return defaultValue;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : defaultValue;
}

std::string SettingsStore::getString(std::string_view key, std::string defaultValue) const {
    if (const SettingsStore* other = elsewhere(key))
        return other->getString(key, std::move(defaultValue));
    const auto found = entries.find(key);
    if (found == entries.end())
        return defaultValue;
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : defaultValue;
}

void SettingsStore::change(std::string_view key, std::optional<Value> value) {
    if (value)
        entries.insert_or_assign(std::string(key), *value);
    else
        entries.erase(entries.find(key));
    pending.insert_or_assign(std::string(key), std::move(value));
    // A set after an add replaces what the add owed.
    pendingAdds.erase(std::string(key));
    pendingLarger.erase(std::string(key));
    writeUnlessDeferred();
}

void SettingsStore::setInt(std::string_view key, int value) {
    if (SettingsStore* other = elsewhere(key))
        return other->setInt(key, value);
    const auto found = entries.find(key);
    if (found != entries.end() && found->second == Value(value))
        return;
    change(key, Value{value});
}

int SettingsStore::addInt(std::string_view key, int amount) {
    if (SettingsStore* other = elsewhere(key))
        return other->addInt(key, amount);
    std::int64_t& owed = pendingAdds[std::string(key)];
    owed = std::clamp<std::int64_t>(owed + amount, std::numeric_limits<int>::min() * 2LL,
                                    std::numeric_limits<int>::max() * 2LL);
    // What memory shows until the write has read the file; the write replaces it by the file's value plus
    // what is owed.
    entries.insert_or_assign(std::string(key), saturated(intOr0(entries, key) + amount));
    writeUnlessDeferred();
    return getInt(key);
}

int SettingsStore::keepLargerInt(std::string_view key, int candidate) {
    if (SettingsStore* other = elsewhere(key))
        return other->keepLargerInt(key, candidate);
    int& owed = pendingLarger.try_emplace(std::string(key), candidate).first->second;
    owed = std::max(owed, candidate);
    const auto found = entries.find(key);
    const int* held = found == entries.end() ? nullptr : std::get_if<int>(&found->second);
    if (!held || *held < candidate)
        entries.insert_or_assign(std::string(key), candidate);
    writeUnlessDeferred();
    return getInt(key);
}

void SettingsStore::setString(std::string_view key, std::string value) {
    if (SettingsStore* other = elsewhere(key))
        return other->setString(key, std::move(value));
    const auto found = entries.find(key);
    if (found != entries.end())
        if (const std::string* old = std::get_if<std::string>(&found->second); old && *old == value)
            return;
    change(key, Value{std::move(value)});
}

bool SettingsStore::hasKey(std::string_view key) const {
    if (const SettingsStore* other = elsewhere(key))
        return other->hasKey(key);
    return entries.find(key) != entries.end();
}

void SettingsStore::deleteKey(std::string_view key) {
    if (SettingsStore* other = elsewhere(key))
        return other->deleteKey(key);
    if (entries.find(key) == entries.end())
        return;
    change(key, std::nullopt);
}

void SettingsStore::deleteAll() {
    if (preferences)
        preferences->deleteAll();
    if (entries.empty())
        return;
    entries.clear();
    pending.clear();
    pendingAdds.clear();
    pendingLarger.clear();
    pendingClear = true;
    writeUnlessDeferred();
}

namespace {

Json jsonOf(const Values& values) {
    Json result = Json::object();
    for (const auto& [key, value] : values)
        // The key is captured by name: clang before 16 (the Android NDK's included) cannot capture a binding.
        std::visit([&result, &name = key](const auto& held) { result[name] = held; }, value);
    return result;
}

} // namespace

nlohmann::json SettingsStore::values() const {
    if (!preferences)
        return jsonOf(entries);
    Values own = entries;
    std::erase_if(own, [this](const auto& entry) { return preferenceKeys.contains(entry.first); });
    Json all = jsonOf(own);
    all.update(preferences->values());
    return all;
}

bool SettingsStore::save() {
    const bool preferencesSaved = !preferences || preferences->save();
    return (write() || (!owedKeys().empty() && writeEachOwedKey())) && preferencesSaved;
}

void SettingsStore::deferWrites() {
    writesDeferred = true;
    if (preferences)
        preferences->deferWrites();
}

bool SettingsStore::resumeWrites() {
    const bool preferencesWritten = !preferences || preferences->resumeWrites();
    writesDeferred = false;
    return (!unsaved || write() || writeEachOwedKey()) && preferencesWritten;
}

bool SettingsStore::writeEachOwedKey() {
    // A deletion of everything cannot be split.
    if (pendingClear)
        return false;
    const std::vector<std::string> keys = owedKeys();
    if (keys.size() < 2)
        return keys.empty();
    bool allWritten = true;
    for (const std::string& key : keys)
        allWritten = write(&key) && allWritten;
    return allWritten;
}

void SettingsStore::writeUnlessDeferred() {
    if (writesDeferred)
        unsaved = true;
    else
        write();
}

std::vector<std::string> SettingsStore::owedKeys() const {
    std::set<std::string, std::less<>> keys;
    for (const auto& [key, value] : pending)
        keys.insert(key);
    for (const auto& [key, amount] : pendingAdds)
        keys.insert(key);
    for (const auto& [key, candidate] : pendingLarger)
        keys.insert(key);
    return {keys.begin(), keys.end()};
}

std::vector<std::string> SettingsStore::unsavedKeys() const {
    std::vector<std::string> keys = unsaved ? owedKeys() : std::vector<std::string>{};
    if (preferences) {
        const std::vector<std::string> theirs = preferences->unsavedKeys();
        keys.insert(keys.end(), theirs.begin(), theirs.end());
        std::sort(keys.begin(), keys.end());
    }
    return keys;
}

SettingsStore::Values SettingsStore::withOwed(Values base, const std::string* onlyKey) const {
    for (const auto& [key, value] : pending) {
        if (onlyKey && key != *onlyKey)
            continue;
        if (value)
            base.insert_or_assign(key, *value);
        else if (const auto found = base.find(key); found != base.end())
            base.erase(found);
    }
    for (const auto& [key, candidate] : pendingLarger) {
        if (onlyKey && key != *onlyKey)
            continue;
        const auto found = base.find(key);
        const int* held = found == base.end() ? nullptr : std::get_if<int>(&found->second);
        if (!held || *held < candidate)
            base.insert_or_assign(key, candidate);
    }
    for (const auto& [key, amount] : pendingAdds)
        if (!onlyKey || key == *onlyKey)
            base.insert_or_assign(key, saturated(intOr0(base, key) + amount));
    return base;
}

void SettingsStore::forget(const std::string* onlyKey) {
    if (onlyKey) {
        pending.erase(*onlyKey);
        pendingAdds.erase(*onlyKey);
        pendingLarger.erase(*onlyKey);
        return;
    }
    pending.clear();
    pendingAdds.clear();
    pendingLarger.clear();
    pendingClear = false;
}

void SettingsStore::removeStaleTemporaries() const {
    // Under the lock no write is under way, so a temporary file is what a killed writer left.
    const std::string prefixes[] = {temporaryPrefix(store), temporaryPrefix(backup)};
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        for (const std::string& prefix : prefixes)
            if (entry.path().string().starts_with(prefix))
                std::filesystem::remove(entry.path(), error);
}

void SettingsStore::prepareLockedWrite(const FolderLock& lock) const {
    if (!lock.held())
        logError("settings: cannot lock " + folder.string() + " against other copies of the game (" +
                 lock.problem() + "); writing without it");
    removeStaleTemporaries();
}

std::optional<WriteError> SettingsStore::writeValues(const Values& values) {
    // Texts are meant to be UTF-8; invalid bytes are written as U+FFFD rather than failing the whole write.
    const std::string text = jsonOf(values).dump(4, ' ', false, Json::error_handler_t::replace) + "\n";
    std::optional<WriteError> backupFailure;
    std::optional<WriteError> error = writeFileAtomically(
        store, text, storeIsGood ? backup : std::filesystem::path(), writeFault, &backupFailure);
    if (backupFailure && !backupWarned) {
        // Said once: a folder planted at the backup's name fails every write's backup the same way.
        backupWarned = true;
        logError("settings: could not keep the previous file as " + backup.string() + " (" +
                 backupFailure->message() + "); saving without a backup");
    }
    return error;
}

SettingsStore::Spend SettingsStore::spend(std::string_view coinsKey, int price, std::string_view ownedKey) {
    price = std::max(price, 0);
    if (writesDeferred)
        return spendInMemory(coinsKey, price, ownedKey);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const FolderLock lock{folder};
    prepareLockedWrite(lock);
    Loaded onDisk = readForWrite(store);
    storeIsGood = onDisk.state == Loaded::State::Good;
    // Without a usable file, memory (which holds the owed changes) is all there is to judge by.
    if (storeIsGood)
        entries = withOwed(pendingClear ? Values{} : std::move(onDisk.values), nullptr);
    if (intOr0(entries, ownedKey) > 0)
        return Spend::AlreadyOwned;
    const std::int64_t coins = intOr0(entries, coinsKey);
    if (coins < price)
        return Spend::TooFewCoins;

    Values bought = entries;
    bought.insert_or_assign(std::string(coinsKey), saturated(coins - price));
    bought.insert_or_assign(std::string(ownedKey), 1);
    const std::optional<WriteError> error = writeValues(bought);
    // A file renamed into place holds the price and the item together, whether or not the folder's sync
    // went through.
    if (error && error->step != WriteStep::SyncFolder) {
        logError("settings: could not save " + store.string() + ": " + error->message() +
                 "; nothing is bought");
        return Spend::NotSaved;
    }
    if (error)
        logError("settings: " + store.string() + " holds the purchase but may not survive a power loss (" +
                 error->message() + ")");
    entries = std::move(bought);
    storeIsGood = true;
    forget(nullptr);
    unsaved = false;
    return Spend::Granted;
}

SettingsStore::Spend SettingsStore::spendInMemory(std::string_view coinsKey, int price,
                                                  std::string_view ownedKey) {
    if (getInt(ownedKey) > 0)
        return Spend::AlreadyOwned;
    if (getInt(coinsKey) < price)
        return Spend::TooFewCoins;
    addInt(coinsKey, -price);
    setInt(ownedKey, 1);
    return Spend::Granted;
}

bool SettingsStore::write(const std::string* onlyKey) {
    // The folder may have been removed since; if it cannot be made again, the lock or the write says why.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const FolderLock lock{folder};
    prepareLockedWrite(lock);
    // Whatever another copy of the game wrote meanwhile stays; this run's own changes go over it.
    Loaded onDisk = readForWrite(store);
    storeIsGood = onDisk.state == Loaded::State::Good;
    Values written;
    if (storeIsGood) {
        Values base = pendingClear ? Values{} : std::move(onDisk.values);
        if (onlyKey)
            written = withOwed(base, onlyKey);
        entries = withOwed(std::move(base), nullptr);
        if (!onlyKey)
            written = entries;
    } else {
        // Memory already holds the adds and the larger values when there is no file to compare with; the
        // other owed keys go in writes of their own.
        written = entries;
        if (onlyKey) {
            std::erase_if(written, [&](const auto& entry) {
                return entry.first != *onlyKey &&
                       (pending.contains(entry.first) || pendingAdds.contains(entry.first) ||
                        pendingLarger.contains(entry.first));
            });
        }
    }
    const bool hadFile = storeIsGood;

    const std::optional<WriteError> error = writeValues(written);
    if (!error) {
        storeIsGood = true;
        forget(onlyKey);
        unsaved = !pending.empty() || !pendingAdds.empty() || !pendingLarger.empty() || pendingClear;
        return true;
    }
    unsaved = true;
    std::string line = "settings: could not save " + store.string() + ": " + error->message();
    if (error->step == WriteStep::SyncFolder) {
        storeIsGood = true; // renamed into place whole; only its survival of a power loss is in doubt
        forget(onlyKey);
        line += "; the new file is in place but may not survive a power loss";
    } else if (hadFile) {
        line += "; the previous file is kept";
    } else {
        line += "; nothing is saved yet";
    }
    logError(line + "; the next change tries again");
    return false;
}

} // namespace engine
