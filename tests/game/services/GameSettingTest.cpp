/*
 * Checks how settings assets are found, read and kept, and how the debug toast depends on them. A
 * test writes JSON files, starts a run and asks for the instance; the lookup goes by file name or
 * by a type named in the file, within the type's folder or, without one, through the whole
 * resource tree. What is found belongs to the current run: repeated calls give the same object,
 * and a new run reads its file anew. Debug toasts take their switch from the same asset.
 */
#include "game/services/GameSetting.h"

#include "ServicesFixture.h"
#include "engine/Log.h"
#include "game/services/AssetHolder.h"
#include "game/services/Toast.h"

using nlohmann::json;

namespace {

// Names no folder, so the whole resource tree is searched for it.
class Loose : public AssetSingleton<Loose> {
public:
    static constexpr std::string_view assetType = "Loose";
    void read(const json& document, std::string_view) { value = document.value("value", 0); }
    int value = 0;
};

// Its folder is blank rather than absent, and counts as none.
class Blank : public AssetSingleton<Blank> {
public:
    static constexpr std::string_view assetType = "Blank";
    static constexpr AssetSingletonAttribute assetSingleton{.Folder = "  "};
    void read(const json& document, std::string_view) { value = document.value("value", 0); }
    int value = 0;
};

} // namespace

TEST_F(ServicesTest, OnlyTheSavedFieldsOfTheSettingsAssetComeFromTheFile) {
    // Sets fields that are saved and others that are not. The counter stays 0 in spite of the 7
    // here, and the dummy unit and the policy address keep their defaults.
    writeSetting({{"isTesting", true},
                  {"isDebuging", true},
                  {"DataURL", "https://example.org/doc.json"},
                  {"LoadFillColor", {0.25, 0.5, 0.75, 1}},
                  {"DummyAdmobBanner", "ignored"},
                  {"InterstitialCounter", 7},
                  {"Policy_URL", "ignored"}});
    start();
    const GameSetting* setting = GameSetting::Instance();
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(setting->isTesting);
    EXPECT_TRUE(setting->isDebuging);
    EXPECT_EQ(setting->DataURL, "https://example.org/doc.json");
    EXPECT_EQ(setting->LoadFillColor, engine::Color(0.25f, 0.5f, 0.75f, 1));
    const GameSetting defaults;
    EXPECT_EQ(setting->DummyAdmobBanner, defaults.DummyAdmobBanner);
    EXPECT_EQ(setting->InterstitialCounter, 0);
    EXPECT_EQ(setting->Policy_URL, defaults.Policy_URL);
    EXPECT_EQ(GameSetting::Instance(), setting);
}

TEST_F(ServicesTest, TheTestUnitsHaveTheAdNetworksUnitForm) {
    const GameSetting defaults;
    for (const std::string& unit :
         {defaults.DummyAdmobBanner, defaults.DummyAdmobInterstitial, defaults.DummyAdmobVideo}) {
        EXPECT_THAT(unit, testing::MatchesRegex("ca-app-pub-[0-9]{16}/[0-9]{10}"));
    }
    EXPECT_THAT(defaults.DataURL, testing::EndsWith("/apps/com_ridgeway_duelplay_longdraw.json"));
    EXPECT_THAT(defaults.DataURL, testing::StartsWith("https://"));
}

TEST_F(ServicesTest, ASettingOfTheWrongTypeKeepsItsValueAndSaysWhere) {
    // One good value stands among three bad ones: a field of the wrong type is logged with the
    // asset's path and left at its default, and the good one is still read.
    writeSetting({{"isTesting", "yes"}, {"isDebuging", true}, {"DataURL", 5}, {"LoadFillColor", "red"}});
    start();
    engine::LogCapture log;
    const GameSetting* setting = GameSetting::Instance();
    ASSERT_NE(setting, nullptr);
    EXPECT_FALSE(setting->isTesting);
    EXPECT_TRUE(setting->isDebuging);
    EXPECT_EQ(setting->DataURL, GameSetting{}.DataURL);
    for (const char* field : {"isTesting", "DataURL", "LoadFillColor"})
        EXPECT_TRUE(log.contains(std::string{"Setting/GameSetting: "} + field)) << log.text();
}

TEST_F(ServicesTest, NoSettingsAssetIsNoInstanceAndALogLine) {
    // The right folder, but neither the file name nor a type field points to GameSetting, so it
    // does not count.
    writeFile("Setting/Other.json", R"({ "isTesting": true })");
    start();
    engine::LogCapture log;
    EXPECT_EQ(GameSetting::Instance(), nullptr);
    EXPECT_TRUE(log.contains("No GameSetting asset in the resources folder \"Setting\"")) << log.text();
}

TEST_F(ServicesTest, AnAssetFileMayNameItsTypeAndLieUnderAnyName) {
    writeFile("Setting/Tuned.json", R"({ "type": "GameSetting", "isDebuging": true })");
    // Lies in the same folder with another type and the opposite value, so picking it up would
    // turn the check below false.
    writeFile("Setting/Unrelated.json", R"({ "type": "Something", "isDebuging": false })");
    start();
    ASSERT_NE(GameSetting::Instance(), nullptr);
    EXPECT_TRUE(GameSetting::Instance()->isDebuging);
}

TEST_F(ServicesTest, WithoutAFolderEveryResourceFolderIsSearched) {
    writeFile("Deep/Nested/Loose.json", R"({ "value": 3 })");
    writeFile("Elsewhere/Blank.json", R"({ "value": 4 })");
    start();
    ASSERT_NE(Loose::Instance(), nullptr);
    EXPECT_EQ(Loose::Instance()->value, 3);
    ASSERT_NE(Blank::Instance(), nullptr);
    EXPECT_EQ(Blank::Instance()->value, 4);
}

TEST_F(ServicesTest, TheToastAndTheServicesShareOneSettingsAssetPerRun) {
    writeSetting({{"isDebuging", false}});
    start();
    Kestrel::DebugT::Toast::ShowToast("first");
    EXPECT_EQ(Kestrel::DebugT::Toast::gameSetting(), GameSetting::Instance());

    // The asset goes with the runtime that loaded it, so a pointer from GameSetting::Instance()
    // must not be used past this point.
    runtime.reset();
    EXPECT_EQ(Kestrel::DebugT::Toast::gameSetting(), nullptr) << "the asset went with its run";
    writeSetting({{"isDebuging", true}});
    runtime = std::make_unique<engine::Runtime>(engine::Resources{folder / "assets"}, *settings);
    ASSERT_NE(GameSetting::Instance(), nullptr);
    EXPECT_TRUE(GameSetting::Instance()->isDebuging) << "a new run reads the asset again";
}

// One row of the table: the switch and the platform go in, and the expected outlets come out. A
// debug toast goes to the device on Android and to the log elsewhere, never to both.
struct ToastCase {
    bool debugging;
    bool android;
    bool logged;
    bool toasted;
};

class ToastTest : public ServicesTest, public testing::WithParamInterface<ToastCase> {};

TEST_P(ToastTest, ADebugToastShowsOnlyWhileDebuggingAndWhereThePlatformShowsIt) {
    const ToastCase& given = GetParam();
    writeSetting({{"isDebuging", given.debugging}});
    start();
    device->android = given.android;
    engine::LogCapture log;
    Kestrel::DebugT::Toast::ShowToast("Load Data......", false);
    EXPECT_EQ(log.text(), given.logged ? "Load Data......\n" : "");
    ASSERT_EQ(device->toasts.size(), given.toasted ? 1u : 0u);
    if (given.toasted) {
        EXPECT_EQ(device->toasts[0].text, "Load Data......");
        EXPECT_FALSE(device->toasts[0].isLong);
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, ToastTest,
                         testing::Values(ToastCase{false, false, false, false},
                                         ToastCase{false, true, false, false},
                                         ToastCase{true, false, true, false},
                                         ToastCase{true, true, false, true}));

TEST_F(ServicesTest, WithoutASettingsAssetTheToastShowsNothing) {
    start();
    // Nothing at all may be logged, not even the missing-asset line that GameSetting::Instance()
    // writes in this situation.
    engine::LogCapture log;
    Kestrel::DebugT::Toast::ShowToast("anything");
    EXPECT_EQ(log.text(), "");
    EXPECT_TRUE(device->toasts.empty());
}

// Two runs alive at once, each on assets of its own: each reads and keeps its own settings asset, and the
// toast of each reads its own.
TEST_F(ServicesTest, TwoRuntimesAliveAtOnceEachKeepTheirOwnSettingsAsset) {
    writeSetting({{"isDebuging", false}});
    start();
    const std::filesystem::path otherAssets = folder / "other";
    std::filesystem::create_directories(otherAssets / "Setting");
    std::filesystem::copy(folder / "assets" / "scenes", otherAssets / "scenes");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // second run reads it. The folder must exist by now, as a stream does not create it.
    std::ofstream{otherAssets / "Setting" / "GameSetting.json"} << R"({ "isDebuging": true })";
    engine::SettingsStore otherSettings{folder / "otherPrefs"};

    GameSetting* first = GameSetting::Instance();
    ASSERT_NE(first, nullptr);
    {
        // The newest runtime is the current one, and Instance() answers for it until the block
        // ends; after that the first run is current again with its asset untouched.
        engine::Runtime second{engine::Resources{otherAssets}, otherSettings};
        GameSetting* own = GameSetting::Instance();
        ASSERT_NE(own, nullptr);
        EXPECT_NE(own, first);
        EXPECT_TRUE(own->isDebuging) << "the second run read its own file";
        engine::LogCapture log;
        Kestrel::DebugT::Toast::ShowToast("only the debugging run says this");
        EXPECT_TRUE(log.contains("only the debugging run says this"));
    }
    EXPECT_EQ(GameSetting::Instance(), first);
    EXPECT_FALSE(GameSetting::Instance()->isDebuging);
    engine::LogCapture log;
    Kestrel::DebugT::Toast::ShowToast("the first run stays quiet");
    EXPECT_EQ(log.text(), "");
}

namespace {
// Two readings of one file: each type reads it its own way.
struct AsNumber {
    void read(const json& document, std::string_view) {
        // 1 stands for true and 2 for false, so a reading of false differs from the 0 of an object
        // that has read nothing.
        number = document.value("isDebuging", false) ? 1 : 2;
    }
    int number = 0;
};
struct AsText {
    void read(const json& document, std::string_view) { text = document.dump(); }
    std::string text;
};
} // namespace

TEST_F(ServicesTest, OnePathAskedForAsTwoTypesGivesTwoAssets) {
    writeSetting({{"isDebuging", true}});
    start();
    // Both loads use one path. The kept assets are told apart by type as well as by path, so the
    // second load must not hand back the first one's object as another type.
    AsNumber* number = AssetHolder::load<AsNumber>("Setting/GameSetting");
    AsText* text = AssetHolder::load<AsText>("Setting/GameSetting");
    ASSERT_NE(number, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(static_cast<void*>(number), static_cast<void*>(text));
    EXPECT_EQ(number->number, 1);
    EXPECT_NE(text->text.find("isDebuging"), std::string::npos);
    EXPECT_EQ(AssetHolder::load<AsNumber>("Setting/GameSetting"), number) << "each type's is kept";
}
