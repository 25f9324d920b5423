#pragma once

#include "engine/Ref.h"
#include "game/frontend/ModalPanel.h"
#include "game/online/OnlineSession.h"

#include <string>
#include <vector>

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

// The menu's Online panel: quick match, a private room (its code shown large once the server has made it,
// and its link copied), and joining a room by its code, typed into six letter boxes with the keyboard
// (letters, Backspace, Enter) or stepped with a controller (Up and Down change the focused letter, Left and
// Right move, A joins). While the server is asked it shows how that stands and offers Cancel; an
// unreachable server or a wrong code is said in words, and the player may try again. The session it opens
// is the runtime's (online::openOnline), which loads the duel when the server starts the match.
class OnlinePanel : public ModalPanel {
public:
    static constexpr std::string_view typeId = "OnlinePanel";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;
    void update() override;
    void Open() override;
    void Close() override;

    // The settings key of the name the other player sees.
    static constexpr const char* nameKey = "OnlinePlayerName";
    // The stored name, or a new "Player 1234" stored from now on.
    static std::string playerName(engine::SettingsStore& settings);

    engine::Ref<engine::ui::Text> playerLine;
    engine::Ref<engine::ui::Button> quickButton;
    engine::Ref<engine::ui::Button> createButton;
    engine::Ref<engine::ui::Button> joinButton;
    std::vector<engine::Ref<engine::GameObject>> codeBoxes;
    engine::Ref<engine::ui::Text> roomCode;
    engine::Ref<engine::ui::Text> status;
    engine::Ref<engine::ui::Button> cancelButton;
    engine::Ref<engine::ui::Button> backButton;

    void ClickToQuick() { ask(online::Pairing::Quick); }
    void ClickToCreate() { ask(online::Pairing::CreateRoom); }
    // Joins the room typed, once all six letters are there.
    void ClickToJoin();
    void ClickToCancel();
    // The room code typed so far, letters A to Z with spaces where none is yet.
    const std::string& typedCode() const { return code; }
    // Starts on joining `room` at once (a page opened with ?room=CODE).
    void joinRoom(const std::string& room);

private:
    void ask(online::Pairing pairing);
    void type();
    void showCode();
    // Shows the choices or the wait; the status line says `message`.
    void show(bool waiting, const std::string& message);
    // The session this panel opened, while it is the runtime's.
    online::OnlineSession* ownSession() const;

    std::string code = std::string(6, ' ');
    int cursor = 0;
    online::OnlineSession* opened = nullptr;
    online::Pairing asked = online::Pairing::Quick;
    bool linkShared = false;
    bool ringWasShown = false;
};
