#include "GameFixture.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"

namespace {

class Menu : public GameTest {};

std::string coinLabel(const engine::Runtime& runtime) {
    return runtime.find("Canvas/CoinPanel/CoinLabel")->getComponent<engine::ui::Text>()->text;
}

} // namespace

TEST_F(Menu, TheMenuShowsTheStoredCoinTotal) {
    runtime.loadSceneNow("Menu");
    EXPECT_EQ(coinLabel(runtime), "Coins: 0") << "a first start has no coins yet";

    settings.setInt("PlayerCoins", 1250);
    runtime.loadSceneNow("Menu");
    EXPECT_EQ(coinLabel(runtime), "Coins: 1250");
}

TEST_F(Menu, TheMenuUndoesTheTimeScaleAndPhysicsStepAPausedMatchLeftBehind) {
    engine::Time::setTimeScale(0);
    engine::Time::setFixedDeltaTime(0.02f);
    runtime.loadSceneNow("Menu");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.002f);
}
