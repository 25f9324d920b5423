#include "engine/SettingsStore.h"

#include "engine/Log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Another copy of the game: a child process running `work`, which succeeds when it returns true.
pid_t spawn(const std::function<bool()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        bool ok = false;
        try {
            ok = work();
        } catch (...) {
        }
        ::_exit(ok ? 0 : 1);
    }
    return child;
}

// Waits for a copy made by spawn and tells whether it succeeded.
bool succeeded(pid_t child) {
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace fs = std::filesystem;
using engine::SettingsStore;
using engine::WriteStep;

// Returns nullopt when the file cannot be opened, so callers can tell a missing file from an empty
// one, which gives an empty string.
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before the function returns. Existing contents are replaced, and the parent folder
// must already exist.
void writeFile(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
}

// Name -> contents of every regular file in the folder.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // Does not descend into subfolders. Folders and FIFOs are skipped before readFile is called,
    // which matters because opening a FIFO for reading would block until a writer appeared.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = readFile(entry.path()).value_or("");
    return files;
}

// Gives each test a new folder of its own, so tests share no files and may leave behind whatever
// they plant.
class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "settings-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern
        // holds the real folder name only after the call succeeds.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
    // Neither level exists yet, so the first write also has to create the folders on the way.
    const fs::path nested = folder / "not" / "yet";
    {
        // The inner scope destroys this store before the second one opens, so what the second one
        // knows can come only from the file.
        SettingsStore first(nested);
        first.setInt("PlayerCoins", 12);
        first.setInt("Lowest", INT_MIN);
        first.setInt("Highest", INT_MAX);
        first.setString("PlayerName", "Zoë \"the\" \\kid\n");
        first.setString("Empty", "");
        first.setInt("Removed", 1);
        first.deleteKey("Removed");
        EXPECT_FALSE(first.hasUnsavedChanges());
    }
    SettingsStore second(nested);
    EXPECT_EQ(second.getInt("PlayerCoins"), 12);
    EXPECT_EQ(second.getInt("Lowest"), INT_MIN);
    EXPECT_EQ(second.getInt("Highest"), INT_MAX);
    EXPECT_EQ(second.getString("PlayerName"), "Zoë \"the\" \\kid\n");
    EXPECT_TRUE(second.hasKey("Empty"));
    EXPECT_FALSE(second.hasKey("Removed"));
    // Comparing the whole object also catches leftover keys and wrong types, which single getters
    // could hide behind their defaults. Inside the raw string the backslash sequences are JSON
    // escapes, and parsing turns them into the same characters as the C++ literal passed to
    // setString above.
    EXPECT_EQ(second.values(), nlohmann::json::parse(R"({"PlayerCoins": 12, "Lowest": -2147483648,
        "Highest": 2147483647, "PlayerName": "Zoë \"the\" \\kid\n", "Empty": ""})"));

    second.deleteAll();
    // After everything is deleted the file must still load as an empty object, not as null.
    EXPECT_EQ(SettingsStore(nested).values(), nlohmann::json::object());
}

TEST_F(SettingsStoreTest, MissingKeysAndTheOtherTypeGiveTheDefault) {
    SettingsStore store(folder);
    EXPECT_EQ(store.getInt("Missing"), 0);
    EXPECT_EQ(store.getInt("Missing", 7), 7);
    EXPECT_EQ(store.getString("Missing", "none"), "none");

    // A key holds one value of one type. Text that looks like a number is not converted, so getInt
    // falls back to -1 here, and the later setInt replaces the text rather than adding a second
    // entry.
    store.setString("Level", "3");
    EXPECT_EQ(store.getInt("Level", -1), -1);
    store.setInt("Level", 3);
    EXPECT_EQ(store.getString("Level", "replaced"), "replaced");
    EXPECT_EQ(store.values(), nlohmann::json::parse(R"({"Level": 3})"));
    EXPECT_EQ(SettingsStore(folder).getInt("Level"), 3);
}

TEST_F(SettingsStoreTest, OnlyRealChangesWriteAndTheReplacedVersionBecomesTheBackup) {
    SettingsStore store(folder);
    int writes = 0;
    // The hook is called with the step about to run, and a return of 0 lets that step go ahead.
    // Create comes up once per write, so adding the comparison's 0 or 1 counts the writes without
    // disturbing them.
    store.setWriteFaultForTesting([&](WriteStep step) {
        writes += step == WriteStep::Create;
        return 0;
    });
    store.setInt("PlayerCoins", 1);
    store.setInt("PlayerCoins", 1);
    store.setString("PlayerName", "Ann");
    store.setString("PlayerName", "Ann");
    store.deleteKey("Missing");
    // Five calls, two writes: the first setInt and the first setString. Setting an equal value or
    // deleting an absent key must not touch the disk, since a needless write would also push the
    // older version out of the backup.
    EXPECT_EQ(writes, 2);

    store.setInt("PlayerCoins", 2);
    // The third write changes the coins from 1 to 2, so the backup must hold the state just before
    // it, with 1 coin and the name already present.
    EXPECT_EQ(nlohmann::json::parse(readFile(store.backupPath()).value()),
              nlohmann::json::parse(R"({"PlayerCoins": 1, "PlayerName": "Ann"})"));
    // An explicit save writes even when nothing has changed, which takes the count from 3 to 4.
    // The first deleteAll then makes it 5, and the second finds nothing to delete.
    EXPECT_TRUE(store.save());
    EXPECT_EQ(writes, 4);
    store.deleteAll();
    store.deleteAll();
    EXPECT_EQ(writes, 5);

    // Someone removed the file while the game ran: there is nothing to back up, which is no failure.
    fs::remove(store.storePath());
    store.setInt("PlayerCoins", 3);
    EXPECT_FALSE(store.hasUnsavedChanges());
}

TEST_F(SettingsStoreTest, UnusableFilesFallBackToTheBackupThenDefaultsAndAreKept) {
    const std::string good = R"({"PlayerCoins": 5, "PlayerName": "Ann"})";
    const std::string older = R"({"PlayerCoins": 4})";
    // One starting state of the folder and what loading it must give. A nullopt file is not
    // created at all, unlike an empty string, which makes a file of zero bytes. The two message
    // fields are fragments to look for in the log and are either both set or both null.
    struct FileState {
        const char* name;
        std::optional<std::string> store;
        std::optional<std::string> backup;
        int expectedCoins;   // -1 when the defaults are used
        const char* problem; // nullptr when the load should be silent
        const char* used;
    };
    // Each bad store is paired with a backup of 4 coins, so 4 proves the backup was used and 5
    // would mean part of the bad file was trusted. Truncated, for instance, keeps 20 characters
    // and stops just after the opening quote of the second key: the 5 is readable, but the file
    // must be rejected whole. The integer cases sit one step outside the 32-bit range, and 1e999
    // is well-formed JSON too large for a double.
    const FileState cases[] = {
        {"Missing", std::nullopt, std::nullopt, -1, nullptr, nullptr},
        {"Good", good, std::nullopt, 5, nullptr, nullptr},
        {"Empty", "", older, 4, "prefs.json is empty", "using the backup"},
        {"Truncated", good.substr(0, 20), older, 4, "prefs.json is not valid JSON", "using the backup"},
        {"ZeroFilled", std::string(4096, '\0'), older, 4, "prefs.json is zero-filled", "using the backup"},
        {"NotJson", "PlayerCoins=5\n", older, 4, "prefs.json is not valid JSON", "using the backup"},
        {"RootNotObject", "[5]", older, 4, "array instead of an object", "using the backup"},
        {"Fraction", R"({"PlayerCoins": 5.5})", older, 4, "neither a 32-bit integer", "using the backup"},
        {"AboveInt32", R"({"PlayerCoins": 2147483648})", older, 4, "neither a 32-bit integer",
         "using the backup"},
        {"BelowInt32", R"({"PlayerCoins": -2147483649})", older, 4, "neither a 32-bit integer",
         "using the backup"},
        {"Nested", R"({"PlayerCoins": {"gold": 5}})", older, 4, "holds an object under \"PlayerCoins\"",
         "using the backup"},
        // The root object and 63 arrays are 64 levels, the most a file may nest; one more is too deep.
        {"NestedToTheLimit", "{\"PlayerCoins\": " + std::string(63, '[') + std::string(63, ']') + "}", older,
         4, "holds an array under \"PlayerCoins\"", "using the backup"},
        {"NestedOneTooDeep", "{\"PlayerCoins\": " + std::string(64, '[') + std::string(64, ']') + "}", older,
         4, "nests deeper than 64 levels", "using the backup"},
        {"NestedFarTooDeep", "{\"PlayerCoins\": " + std::string(48000, '[') + std::string(48000, ']') + "}",
         older, 4, "nests deeper than 64 levels", "using the backup"},
        {"FarTooLarge", "{\"PlayerCoins\": 5, \"Padding\": \"" + std::string(3 << 20, 'x') + "\"}", older, 4,
         "is larger than 1048576 bytes", "using the backup"},
        {"NumberOverflow", R"({"PlayerCoins": 1e999})", older, 4, "prefs.json is not usable JSON",
         "using the backup"},
        {"OnlyBackup", std::nullopt, older, 4, "prefs.json is missing", "using the backup"},
        {"BadStoreNoBackup", "{", std::nullopt, -1, "prefs.json is not valid JSON",
         "bak is missing; using defaults"},
        {"BothBad", "", "[true]", -1, "prefs.json.bak holds a JSON array", "using defaults"},
    };
    for (const FileState& state : cases) {
        SCOPED_TRACE(state.name);
        // Starts each case from an empty folder, so files set aside by the case before cannot
        // satisfy or upset the checks below.
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (state.store)
            writeFile(folder / "prefs.json", *state.store);
        if (state.backup)
            writeFile(folder / "prefs.json.bak", *state.backup);

        // Must be created before the store, because problems found while loading are logged before
        // any check runs.
        engine::LogCapture capture;
        SettingsStore store(folder);
        EXPECT_EQ(store.getInt("PlayerCoins", -1), state.expectedCoins);
        if (state.problem) {
            EXPECT_TRUE(capture.contains(state.problem)) << capture.text();
            EXPECT_TRUE(capture.contains(state.used)) << capture.text();
            // One newline means one log line, even when both the store and the backup were
            // unusable.
            EXPECT_EQ(std::count(capture.text().begin(), capture.text().end(), '\n'), 1) << capture.text();
        } else {
            EXPECT_EQ(capture.text(), "");
        }

        // Neither the load nor the first write after it destroys a file: each is where it was or was moved
        // aside with its bytes.
        store.setInt("Later", 1);
        // Compares by contents and ignores names, because a file set aside gets a new name. A
        // multiset keeps duplicates, so the count of exactly 1 below rejects a lost original as
        // well as one that was copied instead of moved.
        std::multiset<std::string> contents;
        for (const auto& [name, text] : filesIn(folder))
            contents.insert(text);
        for (const auto& original : {state.store, state.backup}) {
            if (original) {
                EXPECT_EQ(contents.count(*original), 1u) << "lost: " << *original;
            }
        }

        // The write of "Later" must have put a good prefs.json in place that also carries the
        // recovered coins, so a second load finds the same values and has nothing to report.
        engine::LogCapture again;
        SettingsStore reloaded(folder);
        EXPECT_EQ(reloaded.getInt("PlayerCoins", -1), state.expectedCoins);
        EXPECT_EQ(reloaded.getInt("Later"), 1);
        EXPECT_EQ(again.text(), "");
    }
}

// Whatever lies at a name the store reads, the game starts at once with what it can use, says in one line
// which file was wrong and how, and the next write saves.
TEST_F(SettingsStoreTest, HostileFilesAtEitherNameAreSetAsideWithoutWaitingOnThem) {
    using Plant = std::function<void(const fs::path&)>;
    // 65 nested arrays, one level more than the limit of 64.
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    struct Kind {
        const char* name;
        Plant plant;
        const char* problem;
    };
    // Every entry plants something unusable at the path it is given. The oversized file has 9
    // characters of JSON around 1048576 - 8 letters, which makes 1048577 bytes, one over the
    // limit. The link to a FIFO must be reported as a FIFO, so the check has to look at the link's
    // target and not at the link itself.
    const Kind kinds[] = {
        {"Fifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "is a FIFO, not a regular file"},
        {"Folder", [](const fs::path& at) { fs::create_directories(at / "inside"); },
         "is a folder, not a regular file"},
        {"Empty", [](const fs::path& at) { writeFile(at, ""); }, "is empty"},
        {"OneMiBAndOneByte",
         [](const fs::path& at) { writeFile(at, "{\"P\": \"" + std::string((1 << 20) - 8, 'x') + "\"}"); },
         "is larger than 1048576 bytes"},
        {"SixtyFiveLevels", [&deep](const fs::path& at) { writeFile(at, deep); }, "prefs.json"},
        {"LinkToAFifo",
         [this](const fs::path& at) {
             // An ASSERT in a lambda returns from the lambda alone, so the test body carries on
             // after a failure here. The fixed name can be reused because the folder is wiped
             // before every pass.
             ASSERT_EQ(::mkfifo((folder / "elsewhere").c_str(), 0600), 0);
             fs::create_symlink(folder / "elsewhere", at);
         },
         "is a FIFO, not a regular file"},
    };
    for (const Kind& kind : kinds) {
        // Both positions matter because the backup is read only when the store is unusable. A bad
        // store must lead to the 4 coins of the good backup, while a bad backup behind a broken
        // store leaves just the default of -1.
        for (const bool atBackup : {false, true}) {
            SCOPED_TRACE(std::string{kind.name} + (atBackup ? " at the backup" : " at the store"));
            fs::remove_all(folder);
            fs::create_directories(folder);
            // With the store unusable the backup is read; with a hostile store, a good backup is used.
            writeFile(folder / (atBackup ? "prefs.json" : "prefs.json.bak"),
                      atBackup ? "{" : R"({"PlayerCoins": 4})");
            kind.plant(folder / (atBackup ? "prefs.json.bak" : "prefs.json"));

            engine::LogCapture capture;
            SettingsStore store(folder);
            EXPECT_EQ(store.getInt("PlayerCoins", -1), atBackup ? -1 : 4);
            // The trailing space keeps the two names apart: without it, a message about
            // prefs.json.bak would also match a search for prefs.json.
            const std::string named = (folder / (atBackup ? "prefs.json.bak " : "prefs.json ")).string();
            EXPECT_TRUE(capture.contains(named)) << capture.text();
            EXPECT_TRUE(capture.contains(kind.problem)) << capture.text();
            EXPECT_EQ(std::count(capture.text().begin(), capture.text().end(), '\n'), 1) << capture.text();

            store.setInt("Later", 1);
            // Whatever was planted must not get in the way of writing either, neither at the
            // store's name nor at the backup's.
            EXPECT_TRUE(store.save());
            EXPECT_EQ(SettingsStore(folder).getInt("Later"), 1);
        }
    }
}

TEST_F(SettingsStoreTest, AFailedWriteIsLoggedKeepsTheFileAndTheNextChangeRetries) {
    struct Fault {
        WriteStep step;
        int error;
        bool previousKept; // a failing folder fsync comes after the rename
    };
    // One entry for each step that can make a save fail, with an errno to inject. The backup step
    // is absent because its failure does not stop a save and has a test of its own.
    const Fault faults[] = {
        {WriteStep::Create, EROFS, true},   {WriteStep::Write, ENOSPC, true},
        {WriteStep::Sync, EIO, true},       {WriteStep::Close, EIO, true},
        {WriteStep::Replace, EACCES, true}, {WriteStep::SyncFolder, EIO, false},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(static_cast<int>(fault.step));
        fs::remove_all(folder);
        SettingsStore store(folder);
        // Two writes, so that both prefs.json and its backup exist before the fault is set. The
        // list of names expected further down relies on this.
        store.setInt("PlayerCoins", 1);
        store.setInt("PlayerCoins", 2);
        const std::string before = readFile(store.storePath()).value();

        store.setWriteFaultForTesting([&](WriteStep step) { return step == fault.step ? fault.error : 0; });
        engine::LogCapture capture;
        store.setInt("PlayerCoins", 3);
        EXPECT_TRUE(capture.contains("could not save " + store.storePath().string())) << capture.text();
        EXPECT_TRUE(capture.contains(std::strerror(fault.error))) << capture.text();
        EXPECT_TRUE(store.hasUnsavedChanges());
        // Memory keeps the new value although the disk refused it, and the unsaved flag records
        // the difference.
        EXPECT_EQ(store.getInt("PlayerCoins"), 3);
        if (fault.previousKept) {
            EXPECT_EQ(readFile(store.storePath()), before);
        }
        std::set<std::string> names;
        for (const auto& [name, text] : filesIn(folder))
            names.insert(name);
        // Whichever step failed, no temporary file may remain beside the two real ones.
        EXPECT_EQ(names, (std::set<std::string>{"prefs.json", "prefs.json.bak"}));

        // An empty function removes the hook. The next write is for a different key but must carry
        // the 3 coins left unsaved as well.
        store.setWriteFaultForTesting({});
        store.setInt("Other", 4);
        EXPECT_FALSE(store.hasUnsavedChanges());
        SettingsStore reloaded(folder);
        EXPECT_EQ(reloaded.getInt("PlayerCoins"), 3);
        EXPECT_EQ(reloaded.getInt("Other"), 4);
    }
}

// A backup that cannot be made must not block saving for good: the file is still replaced whole, and the
// reason is said once, not on every write.
TEST_F(SettingsStoreTest, ABackupThatCannotBeMadeStillSavesAndSaysSoOnce) {
    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> obstruct;
        std::string reason;
    };
    // The first case fails the backup step through the hook. The second puts a folder at the
    // backup's name, and since a rename cannot replace a folder with a file, the failure is a real
    // one. Its reason is matched only up to the start of the temporary name.
    const Case cases[] = {
        {"FaultAtTheLink",
         [](SettingsStore& store) {
             store.setWriteFaultForTesting(
                 [](WriteStep step) { return step == WriteStep::Backup ? EMLINK : 0; });
         },
         std::strerror(EMLINK)},
        {"FolderAtTheBackup",
         [this](SettingsStore&) { fs::create_directories(folder / "prefs.json.bak" / "inside"); },
         "rename " + (folder / "prefs.json.bak.tmp-").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        SettingsStore store(folder);
        // Makes the first version of the file before the obstruction goes up, because a first
        // write has nothing to back up and could not fail at that step.
        store.setInt("PlayerCoins", 1);
        c.obstruct(store);
        engine::LogCapture capture;
        // Three changes and one explicit save each meet the same obstacle, yet the checks below
        // allow a single log line for all four.
        for (int coins = 2; coins <= 4; ++coins)
            store.setInt("PlayerCoins", coins);
        EXPECT_TRUE(store.save());
        EXPECT_FALSE(store.hasUnsavedChanges());
        EXPECT_EQ(SettingsStore(folder).getInt("PlayerCoins"), 4);
        EXPECT_TRUE(capture.contains(c.reason)) << capture.text();
        EXPECT_TRUE(capture.contains("saving without a backup")) << capture.text();
        EXPECT_EQ(std::count(capture.text().begin(), capture.text().end(), '\n'), 1) << capture.text();
        for (const auto& [name, text] : filesIn(folder))
            EXPECT_FALSE(name.find(".tmp") != std::string::npos) << name << " left behind";
    }
}

// A name once fixed for every writer's backup link, now taken by something that is not a link: writers
// each use a name of their own, so it stops nobody.
TEST_F(SettingsStoreTest, SomethingAtTheOldSharedBackupLinkNameStopsNoSave) {
    SettingsStore store(folder);
    store.setInt("PlayerCoins", 1);
    fs::create_directory(folder / "prefs.json.bak.tmp");
    engine::LogCapture capture;
    // The second write is the first one with an earlier version to back up, so it is the one that
    // would run into the folder.
    store.setInt("PlayerCoins", 2);
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(nlohmann::json::parse(readFile(folder / "prefs.json.bak").value())["PlayerCoins"], 1)
        << "the backup is the version before";
}

TEST_F(SettingsStoreTest, AFailedFirstWriteSaysNothingIsSavedYet) {
    SettingsStore store(folder);
    // Fails the very first write, when no earlier file exists. The message must then not claim
    // that a previous file was kept.
    store.setWriteFaultForTesting([](WriteStep step) { return step == WriteStep::Create ? ENOSPC : 0; });
    engine::LogCapture capture;
    store.setInt("PlayerCoins", 1);
    EXPECT_TRUE(capture.contains("nothing is saved yet")) << capture.text();
    EXPECT_FALSE(capture.contains("previous file")) << capture.text();
}

TEST_F(SettingsStoreTest, LinksPlantedAtTheTemporaryNamesAreNeverFollowed) {
    // Opening either link for writing would truncate or overwrite this file, so its unchanged
    // contents show that the links were not written through.
    const fs::path victim = folder / "victim.txt";
    writeFile(victim, "precious");
    fs::create_symlink(victim, folder / "prefs.json.tmp");
    fs::create_symlink(victim, folder / "prefs.json.bak.tmp");
    SettingsStore store(folder);
    // More than one write is needed, since a backup is first made on the second.
    for (int coins = 1; coins <= 3; ++coins)
        store.setInt("PlayerCoins", coins);
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_EQ(SettingsStore(folder).getInt("PlayerCoins"), 3);
}

// Two copies of the game write their own keys on one folder while a third reads it: every file read is
// whole, no update is lost, and a copy that changed nothing saving at quit erases nobody's coins.
TEST_F(SettingsStoreTest, TwoCopiesOnOneFolderNeverEraseEachOther) {
    constexpr int rounds = 200;
    SettingsStore idle(folder);
    const auto writer = [&](const char* key) {
        return spawn([&, key] {
            engine::LogCapture quiet;
            SettingsStore store(folder);
            for (int round = 1; round <= rounds; ++round)
                store.setInt(key, round);
            return quiet.text().empty();
        });
    };
    const pid_t first = writer("CoinsA");
    const pid_t second = writer("CoinsB");
    const pid_t reader = spawn([&] {
        for (int read = 0; read < 2000; ++read) {
            const std::optional<std::string> text = readFile(folder / "prefs.json");
            if (!text)
                continue;
            const nlohmann::json values = nlohmann::json::parse(*text, nullptr, false);
            if (!values.is_object())
                return false;
            for (const auto& [key, value] : values.items())
                if (!value.is_number_integer())
                    return false;
        }
        return true;
    });
    for (const pid_t child : {first, second, reader})
        EXPECT_TRUE(succeeded(child))
            << (child == reader ? "the reader saw a broken file" : "a writer logged a problem");
    EXPECT_TRUE(idle.save());
    SettingsStore after(folder);
    EXPECT_EQ(after.getInt("CoinsA"), rounds);
    EXPECT_EQ(after.getInt("CoinsB"), rounds);
    EXPECT_EQ(idle.getInt("CoinsA"), rounds) << "the idle copy sees what was saved";
}

// Two copies of the game pay prizes into one key at once, each from a store loaded before the other's
// payments: the adds go onto what the file holds, so the total is every prize, and each copy's memory
// shows the total it wrote.
TEST_F(SettingsStoreTest, TwoCopiesAddingToOneKeyLoseNoAmount) {
    constexpr int rounds = 150;
    SettingsStore(folder).setInt("PlayerCoins", 1000);
    std::vector<pid_t> children;
    for (const int prize : {75, 600})
        children.push_back(spawn([&, prize] {
            engine::LogCapture quiet;
            SettingsStore store(folder);
            bool ok = true;
            for (int round = 1; round <= rounds; ++round) {
                const int before = store.getInt("PlayerCoins");
                const int after = store.addInt("PlayerCoins", prize);
                ok = ok && after >= before + prize && store.getInt("PlayerCoins") == after;
            }
            return ok && quiet.text().empty();
        }));
    for (const pid_t child : children)
        EXPECT_TRUE(succeeded(child)) << "a copy saw its add go wrong";
    EXPECT_EQ(SettingsStore(folder).getInt("PlayerCoins"), 1000 + rounds * (75 + 600));
}

// Two copies of the game end hunts at once, each from a store loaded before the other's scores: the file
// keeps the highest score either kept, and each copy's answer is never below its own score.
TEST_F(SettingsStoreTest, TwoCopiesKeepingTheLargerKeepTheHighest) {
    constexpr int rounds = 150;
    std::vector<pid_t> children;
    for (const int offset : {0, 1})
        children.push_back(spawn([&, offset] {
            engine::LogCapture quiet;
            SettingsStore store(folder);
            bool ok = true;
            // One copy's scores run high while the other's run low, and the other way round.
            for (int round = 0; round < rounds; ++round) {
                const int score = offset == 0 ? round : 2 * rounds - round;
                const int kept = store.keepLargerInt("BirdHuntBestScore", score);
                ok = ok && kept >= score && store.getInt("BirdHuntBestScore") == kept;
            }
            return ok && quiet.text().empty();
        }));
    for (const pid_t child : children)
        EXPECT_TRUE(succeeded(child)) << "a copy kept a lower score";
    EXPECT_EQ(SettingsStore(folder).getInt("BirdHuntBestScore"), 2 * rounds);
}

// What keeping the larger compares with: the file as it is now, not the store's memory; a text or a missing
// key is replaced; a candidate whose write failed stays owed, is named as unsaved and is kept by the next
// write unless the file has a larger one by then.
TEST_F(SettingsStoreTest, KeepingTheLargerComparesWithTheFileAndAFailedOneIsOwed) {
    struct LargerCase {
        const char* why;
        std::optional<nlohmann::json> onFile;
        int candidate;
        int kept;
    };
    const LargerCase cases[] = {
        {"a higher score on file", 21, 16, 21},
        {"a lower score on file", 16, 21, 21},
        {"no score on file", std::nullopt, 16, 16},
        {"a text on file", "many", 16, 16},
        {"a negative candidate over nothing", std::nullopt, -3, -3},
    };
    for (const LargerCase& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(folder);
        SettingsStore stale(folder);
        {
            SettingsStore other(folder);
            if (c.onFile && c.onFile->is_string())
                other.setString("Best", c.onFile->get<std::string>());
            else if (c.onFile)
                other.setInt("Best", c.onFile->get<int>());
        }
        EXPECT_EQ(stale.keepLargerInt("Best", c.candidate), c.kept);
        EXPECT_EQ(SettingsStore(folder).getInt("Best"), c.kept);
    }

    fs::remove_all(folder);
    SettingsStore store(folder);
    store.setWriteFaultForTesting([](WriteStep step) { return step == WriteStep::Write ? ENOSPC : 0; });
    {
        engine::LogCapture quiet;
        EXPECT_EQ(store.keepLargerInt("Best", 16), 16) << "memory shows the score kept";
        EXPECT_EQ(store.addInt("PlayerCoins", 100), 100);
    }
    EXPECT_EQ(store.unsavedKeys(), (std::vector<std::string>{"Best", "PlayerCoins"}))
        << "a score or a prize still owed is unsaved";
    SettingsStore(folder).setInt("Best", 12);
    store.setWriteFaultForTesting({});
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(store.unsavedKeys().empty());
    const SettingsStore after(folder);
    EXPECT_EQ(after.getInt("Best"), 16) << "the owed score is above the file's";
    EXPECT_EQ(after.getInt("PlayerCoins"), 100);
    SettingsStore(folder).setInt("Best", 30);
    EXPECT_EQ(store.keepLargerInt("Best", 20), 30) << "memory held 16, the file 30";
}

TEST_F(SettingsStoreTest, AnAddSaturatesAtTheIntegerRange) {
    struct AddCase {
        int stored;
        int amount;
        int total;
    };
    // The first case would pass the maximum by 500 and is held there. The third lands on it
    // exactly, so it must come out unclamped. The fourth would go 5 below the minimum, and the
    // last is an ordinary sum.
    const AddCase cases[] = {
        {INT_MAX - 100, 600, INT_MAX}, {INT_MAX, 1, INT_MAX}, {INT_MAX - 600, 600, INT_MAX},
        {INT_MIN + 5, -10, INT_MIN},   {41, 1, 42},
    };
    for (const AddCase& add : cases) {
        SCOPED_TRACE(add.stored);
        SettingsStore(folder).setInt("PlayerCoins", add.stored);
        // A new store loads the amount from the file, so the add does not depend on the memory of
        // the store that wrote it.
        SettingsStore store(folder);
        EXPECT_EQ(store.addInt("PlayerCoins", add.amount), add.total);
        EXPECT_EQ(SettingsStore(folder).getInt("PlayerCoins"), add.total);
    }
}

// What the add starts from: the file's value, even when memory is stale or holds nothing; a text or a
// missing key counts as 0; an amount whose write failed is still owed and the next write adds it once.
TEST_F(SettingsStoreTest, AnAddStartsFromTheFileAndAFailedOneIsPaidByTheNextWrite) {
    SettingsStore stale(folder);
    EXPECT_EQ(stale.addInt("PlayerCoins", 5), 5) << "a missing key";
    SettingsStore(folder).setInt("PlayerCoins", 100);
    // Reading does not look at the file again: the getter still gives 5 although another store has
    // written 100. Only the add below takes the file's value into account.
    EXPECT_EQ(stale.getInt("PlayerCoins"), 5);
    EXPECT_EQ(stale.addInt("PlayerCoins", 5), 105) << "memory held 5, the file 100";
    SettingsStore(folder).setString("PlayerCoins", "lots");
    EXPECT_EQ(stale.addInt("PlayerCoins", 7), 7) << "a text";

    // Failing at Replace means the new contents are not moved into place, so the file stays at 7
    // while memory shows 7 + 10 = 17.
    stale.setWriteFaultForTesting([](WriteStep step) { return step == WriteStep::Replace ? EIO : 0; });
    {
        engine::LogCapture quiet;
        EXPECT_EQ(stale.addInt("PlayerCoins", 10), 17);
    }
    EXPECT_EQ(SettingsStore(folder).getInt("PlayerCoins"), 7) << "the failed write changed the file";
    SettingsStore(folder).setInt("PlayerCoins", 50);
    stale.setWriteFaultForTesting({});
    EXPECT_EQ(stale.addInt("PlayerCoins", 1), 61) << "50 on file, 10 owed, 1 now";
    // A further save must not pay the 10 owed a second time, which would give 71.
    EXPECT_TRUE(stale.save());
    EXPECT_EQ(SettingsStore(folder).getInt("PlayerCoins"), 61) << "the owed amount was added once";
}

// A store whose writes wait for save() (a browser page's) changes nothing on disk until then; the save lays
// its changes and adds over the file as another copy left it, and memory shows the merged values.
TEST_F(SettingsStoreTest, DeferredChangesWaitForTheSaveAndGoOverWhatAnotherCopyWrote) {
    SettingsStore(folder).setInt("PlayerCoins", 100);
    SettingsStore page(folder);
    page.deferWrites();
    // 100 loaded plus 5. The second add below raises what is pending to 10, which is kept as an
    // amount to add and not as a final total.
    EXPECT_EQ(page.addInt("PlayerCoins", 5), 105) << "what memory shows until the save";
    page.setInt("GAMEMODE", 2);
    page.addInt("PlayerCoins", 5);
    EXPECT_TRUE(page.hasUnsavedChanges());
    EXPECT_EQ(SettingsStore(folder).getInt("PlayerCoins"), 100) << "nothing written yet";
    EXPECT_FALSE(SettingsStore(folder).hasKey("GAMEMODE"));

    {
        // Writes straight to disk while the page's changes are pending, leaving 140 coins, a key
        // the page has not seen and a competing value for GAMEMODE.
        SettingsStore other(folder);
        other.addInt("PlayerCoins", 40);
        other.setInt("BirdHuntBestScore", 9);
        other.setInt("GAMEMODE", 1);
    }
    EXPECT_TRUE(page.save());
    EXPECT_FALSE(page.hasUnsavedChanges());
    const SettingsStore after(folder);
    EXPECT_EQ(after.getInt("PlayerCoins"), 150) << "100, 40 from the other copy and 10 from this one";
    EXPECT_EQ(after.getInt("BirdHuntBestScore"), 9) << "the other copy's key stays";
    EXPECT_EQ(after.getInt("GAMEMODE"), 2) << "this copy's own change goes over";
    // The save also refreshes memory: the coins go from the page's own 110 to the merged 150, and
    // the other copy's key appears.
    EXPECT_EQ(page.getInt("PlayerCoins"), 150);
    EXPECT_EQ(page.getInt("BirdHuntBestScore"), 9);
}

// A spend is judged on the file as another copy left it, takes coins and gives the item in one write, and
// when refused leaves the coins where they were.
TEST_F(SettingsStoreTest, ASpendNeedsTheCoinsOnFileAndBuysOnce) {
    struct SpendCase {
        const char* why;
        int onFile;
        int price;
        SettingsStore::Spend result;
        int coinsAfter;
    };
    const SpendCase cases[] = {
        {"too few coins", 99, 100, SettingsStore::Spend::TooFewCoins, 99},
        {"exactly enough", 100, 100, SettingsStore::Spend::Granted, 0},
        {"more than enough", 250, 100, SettingsStore::Spend::Granted, 150},
        {"a free item", 0, 0, SettingsStore::Spend::Granted, 0},
    };
    for (const SpendCase& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(folder);
        SettingsStore stale(folder);
        stale.setInt("PlayerCoins", 1000);
        SettingsStore(folder).setInt("PlayerCoins", c.onFile);
        EXPECT_EQ(stale.spend("PlayerCoins", c.price, "OwnedSpear"), c.result) << "memory held 1000";
        const bool bought = c.result == SettingsStore::Spend::Granted;
        const SettingsStore after(folder);
        EXPECT_EQ(after.getInt("PlayerCoins"), c.coinsAfter);
        EXPECT_EQ(after.getInt("OwnedSpear"), bought ? 1 : 0);
        EXPECT_EQ(stale.getInt("PlayerCoins"), c.coinsAfter) << "memory shows the file";
        EXPECT_EQ(stale.getInt("OwnedSpear"), bought ? 1 : 0);
    }
    SettingsStore(folder).setInt("PlayerCoins", 500);
    SettingsStore store(folder);
    EXPECT_EQ(store.spend("PlayerCoins", 100, "OwnedSpear"), SettingsStore::Spend::AlreadyOwned);
    EXPECT_EQ(SettingsStore(folder).getInt("PlayerCoins"), 500);

    store.addInt("PlayerCoins", -450);
    EXPECT_EQ(store.spend("PlayerCoins", 100, "OwnedBow"), SettingsStore::Spend::TooFewCoins)
        << "the owed changes count";
}

// A spend the disk cannot take is not granted: neither the file nor memory show it, and what was owed
// before is still owed.
TEST_F(SettingsStoreTest, ASpendThatCannotBeSavedIsNotGranted) {
    for (const WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Replace}) {
        SCOPED_TRACE(static_cast<int>(step));
        fs::remove_all(folder);
        SettingsStore store(folder);
        store.setInt("PlayerCoins", 300);
        const std::string before = readFile(store.storePath()).value();
        store.setWriteFaultForTesting([step](WriteStep at) { return at == step ? ENOSPC : 0; });
        engine::LogCapture capture;
        EXPECT_EQ(store.spend("PlayerCoins", 100, "OwnedSpear"), SettingsStore::Spend::NotSaved);
        EXPECT_TRUE(capture.contains("nothing is bought")) << capture.text();
        EXPECT_EQ(readFile(store.storePath()), before);
        EXPECT_EQ(store.getInt("PlayerCoins"), 300);
        EXPECT_FALSE(store.hasKey("OwnedSpear"));
        store.setWriteFaultForTesting({});
        EXPECT_EQ(store.spend("PlayerCoins", 100, "OwnedSpear"), SettingsStore::Spend::Granted);
    }

    // A store whose folder is gone, a file in its place: nothing can be written there, even by root.
    fs::remove_all(folder);
    SettingsStore(folder).setInt("PlayerCoins", 300);
    SettingsStore store(folder);
    fs::remove_all(folder);
    writeFile(folder, "not a folder");
    engine::LogCapture quiet;
    EXPECT_EQ(store.spend("PlayerCoins", 100, "OwnedSpear"), SettingsStore::Spend::NotSaved);
    EXPECT_EQ(store.getInt("PlayerCoins"), 300);
    EXPECT_FALSE(store.hasKey("OwnedSpear"));
    fs::remove(folder);
}

// A store whose writes wait (a replay's) judges the spend on memory and leaves the disk alone.
TEST_F(SettingsStoreTest, ADeferredSpendIsJudgedOnMemoryAndOwed) {
    SettingsStore(folder).setInt("PlayerCoins", 100);
    SettingsStore page(folder);
    page.deferWrites();
    EXPECT_EQ(page.spend("PlayerCoins", 60, "OwnedSpear"), SettingsStore::Spend::Granted);
    EXPECT_EQ(page.spend("PlayerCoins", 60, "OwnedBow"), SettingsStore::Spend::TooFewCoins);
    EXPECT_EQ(page.getInt("PlayerCoins"), 40);
    EXPECT_EQ(SettingsStore(folder).getInt("PlayerCoins"), 100) << "nothing written yet";
    EXPECT_TRUE(page.save());
    EXPECT_EQ(SettingsStore(folder).getInt("OwnedSpear"), 1);
    EXPECT_EQ(SettingsStore(folder).getInt("PlayerCoins"), 40);
}

// Two copies of the game buy the same items at once, from stores loaded before either bought, with coins
// for half of them: every coin goes to one item, none is bought twice and the coins end at zero.
TEST_F(SettingsStoreTest, TwoCopiesBuyingAtOnceBuyEachItemOnce) {
    constexpr int items = 40;
    constexpr int price = 25;
    SettingsStore(folder).setInt("PlayerCoins", items / 2 * price);
    std::vector<pid_t> children;
    for (const bool forwards : {true, false})
        children.push_back(spawn([&, forwards] {
            engine::LogCapture quiet;
            SettingsStore store(folder);
            bool ok = true;
            for (int n = 0; n < items; ++n) {
                const std::string item = "Owned" + std::to_string(forwards ? n : items - 1 - n);
                const SettingsStore::Spend result = store.spend("PlayerCoins", price, item);
                ok = ok && result != SettingsStore::Spend::NotSaved && store.getInt("PlayerCoins") >= 0 &&
                     (result != SettingsStore::Spend::Granted || store.getInt(item) == 1);
            }
            return ok && quiet.text().empty();
        }));
    for (const pid_t child : children)
        EXPECT_TRUE(succeeded(child)) << "a copy saw a spend go wrong";
    const SettingsStore after(folder);
    int owned = 0;
    for (int n = 0; n < items; ++n)
        owned += after.getInt("Owned" + std::to_string(n));
    EXPECT_EQ(owned, items / 2);
    EXPECT_EQ(after.getInt("PlayerCoins"), 0);
}

// Held changes that cannot all be written at once (a long text on a nearly full disk) are written key by
// key: the one the disk refuses stays owed, in memory, and the others reach the file, with or without a
// file there before.
TEST_F(SettingsStoreTest, ResumedWritesThatFailTogetherAreTriedKeyByKey) {
    for (const bool fileBefore : {true, false}) {
        SCOPED_TRACE(fileBefore ? "a file before" : "no file before");
        fs::remove_all(folder);
        if (fileBefore)
            SettingsStore(folder).setInt("PlayerCoins", 100);
        const int coinsBefore = fileBefore ? 100 : 0;
        SettingsStore store(folder);
        store.deferWrites();
        store.setString("Big", std::string(100, 'x'));
        store.setInt("GAMEMODE", 1);
        store.addInt("PlayerCoins", 5);
        int writes = 0;
        // The first write (all three keys) and the second (Big, the first by name) fail.
        store.setWriteFaultForTesting([&writes](WriteStep step) {
            if (step == WriteStep::Create)
                ++writes;
            return step == WriteStep::Write && writes <= 2 ? ENOSPC : 0;
        });
        {
            engine::LogCapture quiet;
            EXPECT_FALSE(store.resumeWrites());
        }
        EXPECT_EQ(writes, 4);
        EXPECT_EQ(store.unsavedKeys(), std::vector<std::string>{"Big"});
        EXPECT_EQ(store.getString("Big"), std::string(100, 'x')) << "memory keeps what was not saved";
        EXPECT_EQ(store.getInt("PlayerCoins"), coinsBefore + 5);
        {
            const SettingsStore onDisk(folder);
            EXPECT_FALSE(onDisk.hasKey("Big"));
            EXPECT_EQ(onDisk.getInt("GAMEMODE"), 1);
            EXPECT_EQ(onDisk.getInt("PlayerCoins"), coinsBefore + 5);
        }
        store.setWriteFaultForTesting({});
        EXPECT_TRUE(store.save());
        const SettingsStore after(folder);
        EXPECT_EQ(after.getString("Big"), std::string(100, 'x'));
        EXPECT_EQ(after.getInt("PlayerCoins"), coinsBefore + 5) << "the add was paid once";
    }
}

// SIGKILL at random instants of a writing loop: the file read afterwards is always whole and recent.
TEST_F(SettingsStoreTest, AKilledWriterLeavesTheLastCompletedValue) {
    const unsigned seed = std::random_device{}();
    // Prints the seed with any failure, so the same series of delays can be used again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 4000);

    int previous = 0;
    for (int round = 0; round < 25; ++round) {
        // Carries one byte from the child once its first write is complete, so the parent does not
        // kill a writer that has saved nothing yet.
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            try {
                SettingsStore store(folder);
                // Continues from the value on file, so the numbers rise from round to round. The
                // parent's id was taken before the fork, and once getppid differs from it the
                // parent is gone and the loop ends instead of writing forever.
                for (int coins = store.getInt("PlayerCoins") + 1; ::getppid() == parent; ++coins) {
                    store.setInt("PlayerCoins", coins);
                    if (started[1] >= 0 && ::write(started[1], "w", 1) == 1) {
                        ::close(started[1]);
                        // Marks the pipe as used, so the signal is sent once and later rounds of
                        // the loop do nothing but write.
                        started[1] = -1;
                    }
                }
            } catch (...) {
            }
            ::_exit(1);
        }
        ::close(started[1]);
        char byte = 0;
        // The parent has closed its own write end, so if the child dies early this returns 0 at
        // end of file instead of waiting forever.
        const bool wrote = ::read(started[0], &byte, 1) == 1;
        ::close(started[0]);
        // A delay of 0 to 4 milliseconds lets the kill fall at different steps of a write.
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        // Reaps the child before anything is checked, so the file can no longer change when the
        // fresh store reads it.
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(wrote) << "round " << round << ": the writer died before its first write";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        engine::LogCapture capture;
        SettingsStore fresh(folder);
        const int coins = fresh.getInt("PlayerCoins", -1);
        // Strictly greater, because the child finished at least one write above the value it
        // started from. The silent log shows that an interrupted write leaves nothing the next
        // load would complain about.
        ASSERT_GT(coins, previous) << "round " << round;
        ASSERT_EQ(capture.text(), "") << "round " << round;
        previous = coins;
    }
}

} // namespace
