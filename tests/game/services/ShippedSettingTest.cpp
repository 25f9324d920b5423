/*
 * Reads the settings through GameSetting::Instance() under the game fixture and fails when test
 * ads, debug toasts, the data address or the boot bar's opacity change.
 */
#include "GameFixture.h"
#include "game/services/GameSetting.h"

TEST_F(GameTest, TheShippedSettingsAssetRunsTheTestAdsWithoutDebugToasts) {
    const GameSetting* setting = GameSetting::Instance();
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(setting->isTesting);
    EXPECT_FALSE(setting->isDebuging);
    EXPECT_THAT(setting->DataURL, testing::StartsWith("https://"));
    EXPECT_THAT(setting->DataURL, testing::EndsWith("/apps/com_ridgeway_duelplay_longdraw.json"));
    EXPECT_GT(setting->LoadFillColor.a, 0.0f) << "the boot bar is visible";
}
