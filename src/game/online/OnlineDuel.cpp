/*
 * Drains the session's events into a queue each frame and plays them in order on the scene's two
 * figures, stopping at a shot until it has landed or its time is up. A local release travels the
 * other way: the relay set in awake passes it to the session, and the figure throws only when the
 * shot comes back as an event. Rounds, wind and health live in the match state and figures that
 * the ordinary match code also uses, so the server's values are written over them. The busy flag
 * kept here feeds online::awaitingServer.
 */
#include "game/online/OnlineDuel.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/i18n/Translate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/match/GameController.h"
#include "game/match/Launch.h"
#include "game/match/MatchState.h"
#include "game/online/OnlineLink.h"
#include "game/shooters/EnemyController.h"
#include "game/shooters/PlayerController.h"

namespace {

// The result panel's parts that this duel words or leaves out.
constexpr const char* resultSentence = "Canvas/ResultPanel/Card/Title/Sentence";
constexpr std::array<const char*, 2> localReplays{"Canvas/ResultPanel/Card/RetryButton",
                                                  "Canvas/ResultPanel/Card/WatchAgainButton"};
constexpr const char* rematchButton = "Canvas/ResultPanel/Card/RematchButton";
constexpr const char* menuButton = "Canvas/ResultPanel/Card/MenuButton";

// Returns a reference, so callers can write the health as well as read it. The second player's
// health is kept in its EnemyController, and any other figure's in the PlayerController itself.
int& healthOf(PlayerController& figure) {
    auto* right = figure.getComponent<EnemyController>();
    return figure.secondPlayer && right ? right->enemyCurrentHealth : figure.playerCurrentHealth;
}

} // namespace

void OnlineDuel::awake() {
    engine::Runtime& runtime = gameObject().runtime();
    session = runtime.state<online::OnlineLink>().session;
    match::MatchState& shared = match::state(runtime);
    shared.refereed = session && session->match();
    // A null session marks the component as idle from here on: update returns at once and
    // onDestroy leaves the relay alone.
    if (!shared.refereed) {
        session = nullptr;
        setEnabled(false);
        return;
    }
    ownSide = session->match()->side;
    // The relay holds this component's pointer, so onDestroy has to clear it before the component
    // is gone.
    runtime.state<match::LaunchRelay>().send = [this](int side, const match::Launch& launch) {
        send(side, launch);
    };
}

void OnlineDuel::onDestroy() {
    engine::Runtime& runtime = gameObject().runtime();
    if (session)
        runtime.state<match::LaunchRelay>().send = nullptr;
    // Left set, the flag would make awaitingServer take a duel that is gone for one still at work.
    runtime.state<online::OnlineLink>().busyHere = false;
}

PlayerController* OnlineDuel::figure(int side) const {
    engine::GameObject* holder = gameObject().runtime().findWithTag(side == 0 ? "Player" : "enemy");
    return holder ? holder->getComponent<PlayerController>() : nullptr;
}

void OnlineDuel::update() {
    if (!session)
        return;
    for (online::MatchEvent& event : session->takeEvents())
        pending.push_back(std::move(event));
    match::MatchState& shared = match::state(*this);
    // Once its launch is sent, this player's own figure counts as remote too, until a Turn or
    // Timeout clears launchSent.
    for (int side = 0; side < 2; ++side)
        if (PlayerController* shooter = figure(side))
            shooter->remote = side != ownSide || launchSent;
    if (flying) {
        airborne += engine::Time::deltaTime();
        // A changed count means the shot has landed. The time limit keeps a shot that never
        // registers a landing from holding up the queue for good.
        if (shared.lastShot.count == shotsBefore && airborne < longestFlight)
            return;
        // The server's state is taken before later events are played, so the next turn starts from
        // its health and positions.
        adopt(flying->health, &flying->positions);
        flying.reset();
    }
    // The camera's opening comes first; the server's clock runs meanwhile.
    while (shared.gameIsStarted && !flying && !pending.empty()) {
        const online::MatchEvent event = std::move(pending.front());
        pending.pop_front();
        // Playing a Shot sets flying, which ends the loop: with Shot and Turn queued, the Turn
        // waits for a later frame, after the landing.
        std::visit([this](const auto& message) { play(message); }, event);
    }
    const bool ownTurn = !shared.gameIsFinished && shared.round > 0 && (shared.enemysTurn ? 1 : 0) == ownSide;
    // An unsent launch on the player's own turn counts as busy, since the server is then waiting
    // for this side. With the launch sent and nothing queued or flying, the flag drops.
    gameObject().runtime().state<online::OnlineLink>().busyHere =
        flying || !pending.empty() || !shared.gameIsStarted || (ownTurn && !launchSent);
    if (shared.gameIsFinished)
        showResult();
}

void OnlineDuel::send(int side, const match::Launch& launch) {
    // One launch per turn: a second release before the next Turn or Timeout is dropped.
    if (side != ownSide || launchSent)
        return;
    launchSent = true;
    session->launch(launch.weapon, launch.angle, launch.power);
}

// The message is used for its health alone, so the figures stay where the scene put them.
void OnlineDuel::play(const online::MatchStart& resumed) { adopt(resumed.health, nullptr); }

void OnlineDuel::play(const online::Turn& turn) {
    match::MatchState& shared = match::state(*this);
    shared.fakeWindPower = turn.wind;
    launchSent = false;
    // The usual case: this side's own hand-over already gave the turn to the right figure, and
    // only the wind and launchSent needed setting. Round 0 means no turn has been dealt yet, so it
    // goes on.
    if ((shared.enemysTurn ? 1 : 0) == turn.side && shared.round > 0)
        return;
    // The server's turn holds where this side's own hand-over went another way (a reconnection).
    engine::log("Online: the turn goes to side " + std::to_string(turn.side) + " as the server says");
    // Odd rounds are side 0's.
    const int round = turn.round % 2 == (turn.side == 0 ? 1 : 0) ? turn.round : turn.round + 1;
    // Stored one short because the hand-over started below moves the round on. Side 1 with round 3
    // is raised to 4 and stored as 3; side 0 with round 3 is stored as 2.
    shared.round = round - 1;
    if (engine::GameObject* holder = gameObject().runtime().findWithTag("GameController"))
        if (auto* controller = holder->getComponent<GameController>())
            controller->startRoutine(controller->roundTurnManager());
}

void OnlineDuel::play(const online::Shot& shot) {
    PlayerController* shooter = figure(shot.side);
    if (!shooter)
        return;
    match::MatchState& shared = match::state(*this);
    shared.fakeWindPower = shot.wind;
    // Taken before the throw, so that update can tell this landing from earlier ones.
    shotsBefore = shared.lastShot.count;
    airborne = 0;
    flying = shot;
    shooter->throwLaunch({shot.weapon, shot.angle, shot.power});
}

void OnlineDuel::play(const online::Timeout& timeout) {
    engine::log("Online: side " + std::to_string(timeout.side) + " ran out of time");
    launchSent = false;
    // Nothing is thrown; the turn passes through the same routine that DuelReferee::pass starts.
    if (engine::GameObject* holder = gameObject().runtime().findWithTag("GameController"))
        if (auto* controller = holder->getComponent<GameController>())
            controller->startRoutine(controller->roundTurnManager());
}

void OnlineDuel::play(const online::MatchEnd& end) {
    // A forfeit ends a match nobody has lost on the field: the side that left falls.
    if (PlayerController* loser = figure(1 - end.winner); loser && healthOf(*loser) > 0)
        healthOf(*loser) = 0;
}

// Null positions leave both figures where they stand.
void OnlineDuel::adopt(const std::array<int, 2>& health, const std::array<online::Point, 2>* positions) {
    match::MatchState& shared = match::state(*this);
    for (int side = 0; side < 2; ++side) {
        PlayerController* shooter = figure(side);
        if (!shooter)
            continue;
        healthOf(*shooter) = health[side];
        if (positions) {
            const engine::Vec3 at = shooter->transform().position();
            // The server's points have only x and y, so the figure keeps its own depth.
            shooter->transform().setPosition({(*positions)[side][0], (*positions)[side][1], at.z});
        }
    }
    // Whatever this side's own physics made of the shot, the server's health decides who still stands.
    if (health[0] > 0)
        shared.isPlayerDead = false;
    // These flags are cleared here and never set: health {0, 40} lowers isEnemyDead and leaves
    // isPlayerDead as it was.
    if (health[1] > 0)
        shared.isEnemyDead = false;
}

// Called every frame once the match is finished. It returns until the server's result has arrived,
// then keeps the sentence and hidden buttons as they should be, while resultWired lets the click
// handlers be connected only once.
void OnlineDuel::showResult() {
    const auto& result = session->result();
    if (!result || !session->match())
        return;
    engine::Runtime& runtime = gameObject().runtime();
    const std::string sentence =
        result->winner == ownSide
            ? engine::tr("You won!")
            : engine::fill(engine::tr("{name} wins"), {{"name", session->match()->names[result->winner]}});
    if (engine::GameObject* holder = runtime.find(resultSentence))
        if (auto* text = holder->getComponent<engine::ui::Text>(); text && text->text != sentence)
            text->text = sentence;
    for (const char* button : localReplays)
        if (engine::GameObject* holder = runtime.find(button); holder && holder->activeSelf())
            holder->setActive(false);
    if (resultWired)
        return;
    resultWired = true;
    // Rematch asks the server, which starts the next match (sides swapped) once both have asked; the menu
    // leaves the room, so the other player is not left waiting.
    if (engine::GameObject* holder = runtime.find(rematchButton)) {
        holder->setActive(true);
        if (auto* button = holder->getComponent<engine::ui::Button>())
            button->onClick.connect(*this, [this, holder] {
                session->rematch();
                if (auto* label = holder->getComponentInChildren<engine::ui::Text>())
                    label->text = engine::tr("Waiting for an opponent");
            });
    }
    if (engine::GameObject* holder = runtime.find(menuButton))
        if (auto* button = holder->getComponent<engine::ui::Button>())
            button->onClick.connect(*this, [this] { session->leave(); });
}
