#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <functional>
#include <string>

namespace engine {
class AudioClip;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

// What a player sees and hears of the match, beside its GameController on the object tagged
// "GameController": the health bars, the distance and the wind, the hunt's clock, the sounds of the end, the
// result panel with its prize and buttons, and the camera's glide to whoever's turn it is. It reads the
// match state and hears the rules through its listeners; the rules never wait on it.
class MatchHud : public engine::Component {
public:
    static constexpr std::string_view typeId = "MatchHud";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    // The wind's strength as the HUD writes it: its size in force units, or "calm".
    static std::string windText(float push);

    engine::AudioClip* tapSfx = nullptr;
    engine::AudioClip* endSfx = nullptr;
    // The jingles of a won and a lost match, played as the match ends, after `endSfx` (a hunt takes the
    // win's).
    engine::AudioClip* winSfx = nullptr;
    engine::AudioClip* loseSfx = nullptr;
    engine::Ref<engine::ui::Image> uiPlayerHealthBar;
    engine::Ref<engine::ui::Image> uiEnemyHealthBar;
    engine::Ref<engine::GameObject> uiEnemyInfoPanel;
    engine::Ref<engine::ui::Text> uiEnemyDistance;
    engine::Ref<engine::GameObject> gameoverManager;
    engine::Ref<engine::ui::Text> uiGameStateLabel;
    engine::Ref<engine::ui::Text> uiYouWon;
    engine::Ref<engine::GameObject> uiBirdhuntStatPanel;
    engine::Ref<engine::ui::Text> uiTimeText;
    engine::Ref<engine::ui::Text> uiBirdsHitText;
    engine::Ref<engine::ui::Text> uiStatBirdHits;
    engine::Ref<engine::ui::Text> uiStatBestScore;
    engine::Ref<engine::ui::Button> PlayButton;
    engine::Ref<engine::ui::Button> MenuButton;
    engine::Ref<engine::ui::Button> RetryButton;
    // Plays the match just ended again from its start; it pays nothing.
    engine::Ref<engine::ui::Button> WatchAgainButton;
    // The prize line with its coin, hidden in a match of two players.
    engine::Ref<engine::GameObject> uiPrizePanel;
    // The names over the health bars, which a match of two players calls "Player 1" and "Player 2".
    engine::Ref<engine::ui::Text> uiPlayerName;
    engine::Ref<engine::ui::Text> uiEnemyName;
    // The wind that pushes the enemy's throws, shown from its aim to its projectile's landing: an arrow
    // along the push and its strength in force units, or "calm".
    engine::Ref<engine::GameObject> uiWindPanel;
    engine::Ref<engine::GameObject> uiWindArrow;
    engine::Ref<engine::ui::Text> uiWindText;
    // The result panel's line naming the level chosen and what it multiplies the prize by; hidden when
    // none was chosen.
    engine::Ref<engine::ui::Text> uiLevelPrizeLine;

    // The last countdown shown, "mm : ss", and its parts.
    std::string remainingTime;
    int seconds = 0;
    int minutes = 0;

    bool canTap = false;

private:
    // The match just ended: its sounds.
    void soundTheEnd();
    // Its prize is out: the result panel.
    void showResult();
    engine::Routine glideToShooter(bool playerNext);
    engine::Routine activateTap();
    engine::Routine animateButton(engine::Ref<engine::GameObject> _btn, std::function<void()> Task);
    void SetClickListners();
    void click(engine::ui::Button* button, std::function<void()> Task);
    void ClickToPlayButton();
    void ClickToMenuButton();
    void ClickToRetryButton();
    void ClickToWatchAgain();

    // Every frame.
    void updateUiHealthBars();
    void updateUiEnemyInfoPanel();
    void updateUiWindPanel();
    void updateHuntClock();

    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> enemy;
    engine::Ref<engine::GameObject> cam;
    bool countdownStopped = false;
};
