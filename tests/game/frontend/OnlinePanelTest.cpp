/*
 * Drives the menu's online panel from both ends: taps, keys and letters on the player's side, and
 * scripted socket events on the server's. A conversation runs in a fixed order: a choice on the
 * panel makes the client open a socket, the test calls `opened()`, then delivers the welcome and
 * the messages after it. The tests then compare the texts on screen, the messages the client sent
 * and the session held in the runtime's state. Frames go through `step`, since a bare `run` would
 * leave out the online pump.
 */
#include "game/frontend/OnlinePanel.h"

#include "FrontendFixture.h"
#include "engine/ui/Button.h"
#include "game/frontend/ModalPanel.h"
#include "game/online/OnlineLink.h"

#include <nlohmann/json.hpp>
#include <string>

using engine::Key;
using nlohmann::json;

namespace {

const std::string welcome = R"({"type":"welcome","playerId":"ffeeddccbbaa99887766554433221100",)"
                            R"("token":"00112233445566778899aabbccddeeff"})";

// The menu's Online panel with the test as the game server, the app's pump before every frame.
class OnlineMenu : public FrontendTest {
protected:
    OnlineMenu() {
        runtime.loadSceneNow("Menu");
        step(2);
    }
    // A derived destructor runs before the bases are torn down, so the runtime and the scripted
    // sockets still exist while the connection closes.
    ~OnlineMenu() override { online::closeOnline(runtime); }

    // Pumping first lets a frame show the effect of a message received just before it.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            online::pumpOnline(runtime);
            run(1);
        }
    }
    void tap(std::string_view object) {
        click(object);
        step(1);
    }
    void press(Key key) {
        // The key is booked for the frame about to run: with the count at 100 it is set for 101,
        // which the `step(1)` below then runs.
        pointer.pressKey(runtime.clock().frameCount() + 1, key);
        step(1);
    }
    // Each letter gets its own frame, so they arrive one after another in order.
    void typeLetters(const std::string& letters) {
        for (char letter : letters) {
            pointer.pressLetter(runtime.clock().frameCount() + 1, letter);
            step(1);
        }
    }
    bool shows(const std::string& text) const {
        // The whole text must match, so "F" is not found inside a longer label.
        for (const auto& [object, shown] : drawers->ui.visibleTexts())
            if (shown == text)
                return true;
        return false;
    }
    // What the client sent the server, by message type, on the newest socket.
    std::vector<std::string> sentTypes() const {
        // Needs a socket to have been made already. The order of sending is kept, and a message
        // that is not JSON or has no type throws, which fails the test.
        std::vector<std::string> types;
        for (const std::string& message : sockets->newest().sent)
            types.push_back(json::parse(message).at("type"));
        return types;
    }
    void serverSays(const std::string& message) {
        sockets->newest().receive(message);
        step(1);
    }
    static std::string matchStart() {
        // The outer list becomes a JSON object because each element is a pair that starts with a
        // string. {"Ana", "Bo"} does not have that shape, so it stays an array.
        return json{{"type", "matchStart"},   {"matchId", "m1"},      {"seed", 5},        {"side", 0},
                    {"names", {"Ana", "Bo"}}, {"health", {100, 100}}, {"turnSeconds", 30}}
            .dump();
    }
    void openPanel() {
        tap("Canvas/OnlineBTN");
        // ASSERT macros need a function returning void, and a failure leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(ModalPanel::named("OnlinePanel")->isOpen());
    }
};

} // namespace

TEST_F(OnlineMenu, ARoomMadeFromTheMenuShowsItsCodeCopiesItsLinkAndStartsTheDuel) {
    openPanel();
    // The name is read back rather than written here because only its start is fixed; `rfind` with
    // position 0 tests for that prefix.
    const std::string name = settings.getString(OnlinePanel::nameKey);
    EXPECT_EQ(name.rfind("Player ", 0), 0u) << "a default name is made and kept";
    EXPECT_TRUE(shows("Playing as " + name));
    tap("Canvas/OnlinePanel/OnlinePanelScreen/OnlineCard/OnlineCreate");
    ASSERT_EQ(sockets->urls.size(), 1u);
    EXPECT_EQ(sockets->urls[0], "ws://127.0.0.1:8765/play") << "the settings asset's server";
    EXPECT_TRUE(shows("Connecting..."));
    sockets->newest().opened();
    serverSays(welcome);
    serverSays(R"({"type":"waiting","code":"QWERTY","link":"?room=QWERTY"})");
    EXPECT_EQ(sentTypes(), (std::vector<std::string>{"hello", "createRoom"}));
    EXPECT_EQ(json::parse(sockets->newest().sent[0]).at("name"), name);
    EXPECT_TRUE(shows("QWERTY")) << "the code, large";
    // The server sent just "?room=QWERTY". The shared link has the socket's host and port in front
    // of it, with http for ws and without /play.
    ASSERT_EQ(device->shares.size(), 1u);
    EXPECT_EQ(device->shares[0].text, "http://127.0.0.1:8765/?room=QWERTY");

    serverSays(matchStart());
    step(3);
    EXPECT_EQ(runtime.activeSceneName(), "Game") << "the same duel as the command line's";
    ASSERT_NE(runtime.state<online::OnlineLink>().session, nullptr);
    EXPECT_EQ(runtime.state<online::OnlineLink>().session->match()->names[1], "Bo");
}

TEST_F(OnlineMenu, ACodeTypedWithTheKeysJoinsAndAWrongOneIsSaidSo) {
    openPanel();
    // Erase takes back the X, leaving ABC, and DEF then fills the six places.
    typeLetters("ABCX");
    press(Key::Erase);
    typeLetters("DEF");
    EXPECT_EQ(ModalPanel::named("OnlinePanel")->getComponent<OnlinePanel>()->typedCode(), "ABCDEF");
    EXPECT_TRUE(shows("F")) << "each letter in its box";
    press(Key::Submit);
    ASSERT_EQ(sockets->sockets.size(), 1u) << "Enter joins";
    sockets->newest().opened();
    serverSays(welcome);
    ASSERT_EQ(sentTypes(), (std::vector<std::string>{"hello", "join"}));
    EXPECT_EQ(json::parse(sockets->newest().sent[1]).at("code"), "ABCDEF");
    serverSays(R"({"type":"error","message":"no room has that code"})");
    step(1);
    EXPECT_TRUE(shows("No room has that code. Check the letters."));
    EXPECT_TRUE(drawers->ui.centreOf("Canvas/OnlinePanel/OnlinePanelScreen/OnlineCard/OnlineJoin"))
        << "the player may try again";
}

TEST_F(OnlineMenu, AControllerStepsTheLettersAndAnUnreachableServerIsSaidSo) {
    openPanel();
    const engine::ui::Button* firstBox =
        runtime.find("Canvas/OnlinePanel/OnlinePanelScreen/OnlineCard/OnlineCodeBox0")
            ->getComponent<engine::ui::Button>();
    press(Key::Next); // shows the ring
    // The bound ends the walk if the box never takes focus, and the assertion after it reports
    // that.
    for (int i = 0; i < 8 && !firstBox->hasFocus(); ++i)
        press(Key::Next);
    ASSERT_TRUE(firstBox->hasFocus());
    // From an empty box the first Up gives A and the second B. Right moves to the second box,
    // where Down from empty wraps to Z. The other four stay blank and read as spaces.
    press(Key::Up);
    press(Key::Up);
    press(Key::Right);
    press(Key::Down);
    const OnlinePanel* panel = ModalPanel::named("OnlinePanel")->getComponent<OnlinePanel>();
    EXPECT_EQ(panel->typedCode(), "BZ    ") << "Up and Down step the focused letter; Right moves on";
    // Two letters are not a full code, so Submit must explain this without opening a socket.
    press(Key::Submit);
    EXPECT_TRUE(shows("Type the room's six letters."));
    EXPECT_TRUE(sockets->sockets.empty());

    tap("Canvas/OnlinePanel/OnlinePanelScreen/OnlineCard/OnlineQuick");
    // The socket closes without ever having opened, which is how a refused connection looks to the
    // client.
    sockets->newest().closedBy("connection refused");
    step(2);
    EXPECT_TRUE(shows("The game server cannot be reached. Try again later."));
    EXPECT_EQ(runtime.state<online::OnlineLink>().session, nullptr);
}

TEST_F(OnlineMenu, CancelWhileWaitingLeavesAndBringsTheChoicesBack) {
    openPanel();
    tap("Canvas/OnlinePanel/OnlinePanelScreen/OnlineCard/OnlineQuick");
    sockets->newest().opened();
    serverSays(welcome);
    serverSays(R"({"type":"waiting"})");
    EXPECT_TRUE(shows("Waiting for an opponent"));
    tap("Canvas/OnlinePanel/OnlinePanelScreen/OnlineCard/OnlineCancel");
    // The sent messages can still be read after the session is gone, because the scripted socket
    // keeps its record.
    EXPECT_EQ(sentTypes(), (std::vector<std::string>{"hello", "quick", "leave"}));
    EXPECT_EQ(runtime.state<online::OnlineLink>().session, nullptr);
    EXPECT_TRUE(drawers->ui.centreOf("Canvas/OnlinePanel/OnlinePanelScreen/OnlineCard/OnlineQuick"));
}
