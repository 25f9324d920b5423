#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class AudioClip;
class Runtime;
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui
} // namespace engine

class CameraController;

// The rules of one match, on the object tagged "GameController" of "Game" and "BirdHunt": it resets the
// shared match state at creation, hands out the turns, keeps the HUD up to date, ends the match when a side
// is dead or the hunt's time is up, shows the result with its prize and pays it into "PlayerCoins".
class GameController : public engine::Component {
public:
    static constexpr std::string_view typeId = "GameController";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void awake() override;
    void start() override;
    void update() override;

    enum groundTypes { flat = 0, curved = 1 };

    // Hands out the next turn: odd rounds are the player's, even ones the enemy's; then, 0.9 s later, the
    // camera glides to the one whose turn it is. Started on this controller, at the first turn and when the
    // side just shot at hands the turn on (changeTurns).
    engine::Routine roundTurnManager();
    // Ends the match: 0 the player lost, 1 won, 2 the hunt is over.
    engine::Routine finishTheGame(int res);
    // Declares the duel won at the next end check.
    void GameWin();
    static void addBonusTime(engine::Runtime& runtime);

    // The wind's strength as the HUD writes it: its size in force units, or "calm".
    static std::string windText(float push);

    // The coins a finished match pays: by shots and seconds taken in a duel, by birds in a hunt.
    static int prizeFor(int res, int shots, float seconds, int birds);

    groundTypes groundType = flat;
    engine::Ref<engine::GameObject> flatBg;
    engine::Ref<engine::GameObject> curvedBg;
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
    int availableTime = 60;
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
    // The level the player chose for this duel, read at its creation; none outside the duel.
    std::optional<int> matchLevel;
    engine::Routine firstTurn();
    engine::Routine activateTap();
    engine::Routine animateButton(engine::Ref<engine::GameObject> _btn, std::function<void()> Task);
    void SetClickListners();
    void click(engine::ui::Button* button, std::function<void()> Task);
    void ClickToPlayButton();
    void ClickToMenuButton();
    void ClickToRetryButton();
    void ClickToWatchAgain();
    // What a replay of this match must show again at this turn: health, shots and where both stand.
    void markTurn();
    void glideTo(const engine::GameObject& shooter);

    // The match HUD, every frame before the end check.
    void updateUiHealthBars();
    void updateUiEnemyInfoPanel();
    void manageGameTimer();
    void updateUiWindPanel();

    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> enemy;
    engine::Ref<engine::GameObject> cam;
};
