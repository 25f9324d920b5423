#include "TestFolder.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;
using engine::SettingsStore;
using nlohmann::json;

namespace {

const SettingsStore::Keys preferenceKeys{"MusicVolume", "WindowX", "Language"};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

json fileValues(const fs::path& folder) {
    const std::string text = readFile(folder / "prefs.json");
    return text.empty() ? json() : json::parse(text);
}

void writeValues(const fs::path& folder, const json& values) {
    fs::create_directories(folder);
    std::ofstream(folder / "prefs.json") << values.dump();
}

class SettingsStorePreferences : public testing::Test {
protected:
    SettingsStore open() const { return SettingsStore(data, config, preferenceKeys); }

    const fs::path root = testFolder();
    const fs::path data = root / "data";
    const fs::path config = root / "config";
};

// The store answers as one: each key is read and written in its own folder's file, and a key of one
// never lands in the other.
TEST_F(SettingsStorePreferences, EachKeyLivesInItsOwnFolderAndTheStoreAnswersForBoth) {
    {
        SettingsStore store = open();
        store.setInt("MusicVolume", 40);
        store.setString("Language", "de");
        store.setInt("WindowX", 3);
        store.deleteKey("WindowX");
        store.addInt("PlayerCoins", 25);
        store.keepLargerInt("BirdHuntBestScore", 9);
        EXPECT_FALSE(store.hasUnsavedChanges());
    }
    EXPECT_EQ(fileValues(config), json::parse(R"({"MusicVolume": 40, "Language": "de"})"));
    EXPECT_EQ(fileValues(data), json::parse(R"({"PlayerCoins": 25, "BirdHuntBestScore": 9})"));

    SettingsStore again = open();
    EXPECT_EQ(again.getInt("MusicVolume"), 40);
    EXPECT_EQ(again.getString("Language"), "de");
    EXPECT_FALSE(again.hasKey("WindowX"));
    EXPECT_EQ(again.values(), json::parse(R"({"MusicVolume": 40, "Language": "de", "PlayerCoins": 25,
        "BirdHuntBestScore": 9})"));
    again.deferWrites();
    again.setInt("MusicVolume", 10);
    again.addInt("PlayerCoins", 5);
    EXPECT_EQ(again.unsavedKeys(), (std::vector<std::string>{"MusicVolume", "PlayerCoins"}));
    EXPECT_TRUE(again.resumeWrites());
    EXPECT_EQ(fileValues(config)["MusicVolume"], 10);
    EXPECT_EQ(fileValues(data)["PlayerCoins"], 30);
}

// A data folder of the layout that kept everything in one file: its preferences move to the config
// folder, where a value set there since wins, and the coins stay where they were, untouched.
TEST_F(SettingsStorePreferences, AnOldSingleFileMovesItsPreferencesOverOnceAndKeepsTheCoins) {
    writeValues(data, {{"PlayerCoins", 1234}, {"MusicVolume", 30}, {"WindowX", 50}, {"Language", "fr"}});
    writeValues(config, {{"WindowX", 70}});
    {
        engine::LogCapture capture;
        SettingsStore store = open();
        EXPECT_THAT(capture.text(), testing::HasSubstr("moved Language, MusicVolume, WindowX"));
        EXPECT_EQ(store.getInt("PlayerCoins"), 1234);
        EXPECT_EQ(store.getInt("MusicVolume"), 30);
        EXPECT_EQ(store.getInt("WindowX"), 70);
    }
    EXPECT_EQ(fileValues(data), json::parse(R"({"PlayerCoins": 1234})"));
    EXPECT_EQ(fileValues(config), json::parse(R"({"MusicVolume": 30, "WindowX": 70, "Language": "fr"})"));

    engine::LogCapture capture;
    const std::string configBefore = readFile(config / "prefs.json");
    SettingsStore again = open();
    EXPECT_EQ(capture.text(), "") << "moved twice";
    EXPECT_EQ(readFile(config / "prefs.json"), configBefore);
}

// A move cut short either way loses nothing: when the config folder cannot be written, the old file
// stays whole and the values are still read; when the game was killed after the config file was
// written but before the old keys went, the next start ends the move with the config file's values.
TEST_F(SettingsStorePreferences, AMoveCutShortLeavesTheOldFileWholeAndEndsAtTheNextStart) {
    const json old = {{"PlayerCoins", 1234}, {"MusicVolume", 30}, {"WindowX", 50}};
    writeValues(data, old);
    const std::string oldText = readFile(data / "prefs.json");
    fs::create_directories(root);
    std::ofstream(config) << "a file where the folder belongs";
    {
        engine::LogCapture capture;
        SettingsStore store = open();
        EXPECT_THAT(capture.text(), testing::HasSubstr("could not save"));
        EXPECT_EQ(store.getInt("MusicVolume"), 30);
        EXPECT_EQ(store.getInt("PlayerCoins"), 1234);
    }
    EXPECT_EQ(readFile(data / "prefs.json"), oldText) << "the old file changed before the new was written";

    fs::remove(config);
    writeValues(config, {{"MusicVolume", 80}, {"WindowX", 50}});
    {
        SettingsStore store = open();
        EXPECT_EQ(store.getInt("MusicVolume"), 80);
    }
    EXPECT_EQ(fileValues(data), json::parse(R"({"PlayerCoins": 1234})"));
    EXPECT_EQ(fileValues(config), json::parse(R"({"MusicVolume": 80, "WindowX": 50})"));
}

// XDG_CONFIG_HOME and XDG_DATA_HOME may name one folder: then it keeps every key, and none is moved away.
TEST_F(SettingsStorePreferences, OneFolderNamedTwiceKeepsEveryKey) {
    writeValues(data, {{"PlayerCoins", 1234}, {"MusicVolume", 30}});
    {
        SettingsStore store(data, root / "." / "data", preferenceKeys);
        EXPECT_EQ(store.getInt("MusicVolume"), 30);
        store.setInt("WindowX", 5);
    }
    EXPECT_EQ(fileValues(data), json::parse(R"({"PlayerCoins": 1234, "MusicVolume": 30, "WindowX": 5})"));
}

} // namespace
