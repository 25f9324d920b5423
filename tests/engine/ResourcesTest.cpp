/*
 * Checks how data assets are found under a root folder, by path without the extension or by
 * folder, and how a replacement file takes the place of one asset under its old path.
 */
#include "engine/Resources.h"

#include "engine/LoadError.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

TEST(Resources, LoadsDataAssetsByPathAndByFolderWithReplacements) {
    engine::Resources resources{LONGDRAW_TEST_FIXTURES};
    const auto setting = resources.load("Setting/GameSetting");
    ASSERT_TRUE(setting);
    EXPECT_EQ((*setting)["IsTesting"], true);
    EXPECT_FALSE(resources.load("Setting/Missing"));
    EXPECT_TRUE(resources.loadAll("Nowhere").empty());

    const fs::path replacement = fs::temp_directory_path() / "longdraw-tests-replacement.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // replace() reads it.
    std::ofstream{replacement} << R"({ "DataURL": "https://example.org/config.json" })";
    resources.replace("Setting/GameSetting", replacement);
    const auto all = resources.loadAll("Setting");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].first, "Setting/GameSetting");
    EXPECT_EQ(all[0].second["DataURL"], "https://example.org/config.json");
    EXPECT_EQ(all[1].first, "Setting/Other");

    // A broken replacement is refused by replace() itself, not at a later load.
    std::ofstream{replacement} << "{ torn";
    EXPECT_THROW(resources.replace("Setting/GameSetting", replacement), engine::LoadError);
    EXPECT_THROW(resources.replace("Setting/GameSetting", "/no/such/file.json"), engine::LoadError);
    fs::remove(replacement);
}
