/*
 * Runs the online page, which has two views: one asks for a quick game, a new room or a room's
 * code, the other waits on the session just opened. ask() opens the session and switches to
 * waiting; update() then follows its state each frame, or reads the keyboard into `code` while
 * there is none. Cancel, Close and a failed link end the session and drop `opened`. The session
 * itself lives in the runtime's shared OnlineLink, so ownSession() checks that it is still this
 * panel's.
 */
#include "game/frontend/OnlinePanel.h"

#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/i18n/Translate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/online/OnlineAddress.h"
#include "game/online/OnlineLink.h"
#include "platform/Platform.h"

#include <random>
#include <utility>

namespace {

// Held in the runtime's state rather than in the panel, so the flag outlasts the menu scene.
struct PageRoom {
    bool taken = false;
};

engine::ui::Text* letterOf(engine::GameObject& box) { return box.getComponentInChildren<engine::ui::Text>(); }

// Accepts null, and switches the object only when its state differs from the one wanted.
void showIf(engine::Component* part, bool shown) {
    if (part && part->gameObject().activeSelf() != shown)
        part->gameObject().setActive(shown);
}

// What went wrong, in the player's words: the server was not there, the room was not, or the line broke.
std::string problemText(const online::OnlineSession& session, online::Pairing pairing) {
    const std::string& problem = session.problem();
    // rfind with position 0 matches only at the start of the text, so this is a prefix test.
    if (problem.rfind("Cannot connect", 0) == 0)
        return engine::tr("The game server cannot be reached. Try again later.");
    // A refusal points to a wrong code only when joining; for the other pairings it falls through
    // to the general message.
    if (pairing == online::Pairing::Join && problem.rfind("The game server refused", 0) == 0)
        return engine::tr("No room has that code. Check the letters.");
    return engine::tr("The connection to the game server was lost.");
}

} // namespace

void OnlinePanel::fields(engine::Fields& f) {
    ModalPanel::fields(f);
    f("playerLine", playerLine);
    f("quickButton", quickButton);
    f("createButton", createButton);
    f("joinButton", joinButton);
    f("codeBoxes", codeBoxes);
    f("roomCode", roomCode);
    f("status", status);
    f("cancelButton", cancelButton);
    f("backButton", backButton);
}

std::string OnlinePanel::playerName(engine::SettingsStore& settings) {
    std::string name = settings.getString(nameKey);
    if (name.empty()) {
        // Not the runtime's engine, whose draws belong to the matches.
        std::random_device source;
        // The remainder runs from 0 to 8999, so the number always has four digits, 1000 to 9999.
        // It is stored at once, and later calls return the same name.
        name = "Player " + std::to_string(1000 + source() % 9000);
        settings.setString(nameKey, name);
    }
    return name;
}

void OnlinePanel::start() {
    quickButton->onClick.connect(*this, [this] { ClickToQuick(); });
    createButton->onClick.connect(*this, [this] { ClickToCreate(); });
    joinButton->onClick.connect(*this, [this] { ClickToJoin(); });
    cancelButton->onClick.connect(*this, [this] { ClickToCancel(); });
    backButton->onClick.connect(*this, [this] { Close(); });
    // A click on any letter box acts as the Join button does.
    for (std::size_t index = 0; index < codeBoxes.size(); ++index)
        if (auto* box = codeBoxes[index]->getComponent<engine::ui::Button>())
            box->onClick.connect(*this, [this] { ClickToJoin(); });
    showCode();
    // The page's room once per run, not on every way back to the menu.
    bool& pageRoomTaken = gameObject().runtime().state<PageRoom>().taken;
    // The flag is touched only when the page names a room, as && stops at an empty one; exchange
    // then sets it and lets just the first visit through.
    if (const auto room = online::roomOfPage(); room && !std::exchange(pageRoomTaken, true))
        joinRoom(*room);
}

void OnlinePanel::Open() {
    ModalPanel::Open();
    playerLine->text = engine::fill(engine::tr("Playing as {name}"),
                                    {{"name", playerName(gameObject().runtime().settings())}});
    show(false, {});
}

void OnlinePanel::Close() {
    // Leaves the session before hiding the page, since update() stops following it once the panel
    // is closed.
    if (ownSession())
        ClickToCancel();
    ModalPanel::Close();
}

// Gives the session only while the shared link still holds the one this panel opened. If it was
// closed or replaced elsewhere the result is null, and `opened` is compared but not followed; the
// other methods should reach the session through here.
online::OnlineSession* OnlinePanel::ownSession() const {
    online::OnlineSession* current = gameObject().runtime().state<online::OnlineLink>().session;
    return opened && current == opened ? opened : nullptr;
}

void OnlinePanel::ask(online::Pairing pairing) {
    engine::Runtime& runtime = gameObject().runtime();
    online::SessionRequest request;
    request.url = online::defaultServer();
    request.pairing = pairing;
    asked = pairing;
    // Only a join sends the typed code; a quick game or a new room goes out with an empty one.
    request.code = pairing == online::Pairing::Join ? code : std::string{};
    request.name = playerName(runtime.settings());
    std::string why;
    // An address that does not parse stops here, before any session is opened, and the page stays
    // in its asking view.
    if (!platform::parseSocketUrl(request.url, why)) {
        show(false, engine::tr("The game server's address is not valid."));
        return;
    }
    opened = &online::openOnline(runtime, std::move(request));
    // Reset for each session, so that a new room's link is shared again.
    linkShared = false;
    show(true, engine::tr(online::linkLabel(opened->state())));
}

void OnlinePanel::joinRoom(const std::string& room) {
    code = room;
    cursor = 5;
    showCode();
    // Open() must come before ask(): it ends by showing the asking view, which would otherwise
    // cover the waiting one.
    Open();
    ask(online::Pairing::Join);
}

void OnlinePanel::ClickToJoin() {
    if (ownSession())
        return;
    if (!online::isRoomCode(code)) {
        show(false, engine::tr("Type the room's six letters."));
        return;
    }
    ask(online::Pairing::Join);
}

void OnlinePanel::ClickToCancel() {
    if (online::OnlineSession* session = ownSession()) {
        // The session is told to leave while it still exists; closeOnline() comes after.
        session->leave();
        online::closeOnline(gameObject().runtime());
    }
    // Done even without a session, so Cancel always ends in the asking view.
    opened = nullptr;
    show(false, {});
}

void OnlinePanel::update() {
    if (!isOpen())
        return;
    online::OnlineSession* session = ownSession();
    if (!session) {
        type();
        return;
    }
    if (session->state() == online::LinkState::Failed) {
        // Worded before closeOnline(), because the text is read from the session being closed.
        const std::string message = problemText(*session, asked);
        online::closeOnline(gameObject().runtime());
        opened = nullptr;
        show(false, message);
        return;
    }
    const std::string& room = session->roomCode();
    // The code stays set frame after frame, so the flag limits sharing to the first frame that has
    // it.
    if (!room.empty() && !linkShared) {
        linkShared = true;
        const std::string link = online::roomLink(online::defaultServer(), room);
        platform::Platform::current().device().shareText(engine::tr("Long Draw room"), link,
                                                         engine::tr("Share"));
    }
    if (roomCode)
        roomCode->text = room;
    const std::string waiting = engine::tr(online::linkLabel(session->state()));
    status->text =
        room.empty() ? waiting : waiting + " - " + engine::tr("the link is copied: send it to a friend");
}

void OnlinePanel::type() {
    // Enter while no ring showed is the typist's: the keys' walk only brings the ring up with it.
    const bool ringBefore = std::exchange(ringWasShown, gameObject().runtime().focusNavigator().ringShown());
    int focused = -1;
    for (std::size_t index = 0; index < codeBoxes.size(); ++index)
        if (auto* box = codeBoxes[index]->getComponent<engine::ui::Button>(); box && box->hasFocus())
            focused = static_cast<int>(index);
    // The cursor follows a focused box; with none focused it stays where typing left it.
    if (focused >= 0)
        cursor = focused;
    bool changed = false;
    if (const char letter = engine::Input::letterPressed()) {
        code[static_cast<std::size_t>(cursor)] = letter;
        // Stops at the last of the six boxes, so a seventh letter replaces the sixth. Indexing by
        // cursor relies on `code` holding six characters, with a space for an empty box.
        cursor = std::min(cursor + 1, 5);
        changed = true;
    } else if (engine::Input::getKeyDown(engine::Key::Erase)) {
        // A filled box is cleared in place; an empty one passes the erasing to the box before it.
        // With "ABC" typed and the cursor on the empty fourth box, Erase moves to the third and
        // clears the C.
        if (code[static_cast<std::size_t>(cursor)] == ' ' && cursor > 0)
            --cursor;
        code[static_cast<std::size_t>(cursor)] = ' ';
        changed = true;
    } else if (focused >= 0 &&
               (engine::Input::getKeyDown(engine::Key::Up) || engine::Input::getKeyDown(engine::Key::Down))) {
        // Up steps on through the alphabet, Down back; an empty box starts at A (or Z).
        char& box = code[static_cast<std::size_t>(focused)];
        const bool up = engine::Input::getKeyDown(engine::Key::Up);
        // Adding 25 modulo 26 is one step back without going negative: Down on A gives (0 + 25) %
        // 26 = 25, which is Z, and Up on Z gives 26 % 26 = 0, which is A.
        box = box == ' ' ? (up ? 'A' : 'Z') : static_cast<char>('A' + (box - 'A' + (up ? 1 : 25)) % 26);
        changed = true;
    } else if (focused < 0 && engine::Input::getKeyDown(engine::Key::Submit) && !ringBefore) {
        ClickToJoin();
        return;
    }
    if (changed)
        showCode();
}

void OnlinePanel::showCode() {
    // Bounded by both lengths, so a scene with fewer boxes than letters shows just the first ones.
    for (std::size_t index = 0; index < codeBoxes.size() && index < code.size(); ++index)
        if (engine::ui::Text* letter = letterOf(*codeBoxes[index]))
            letter->text = std::string(1, code[index]);
}

// Switches between the two views: `waiting` shows Cancel and the room's code, otherwise the
// choices, the boxes and Back. The message stays in the asking view until the next call; while
// waiting, update() rewrites it.
void OnlinePanel::show(bool waiting, const std::string& message) {
    showIf(quickButton.get(), !waiting);
    showIf(createButton.get(), !waiting);
    showIf(joinButton.get(), !waiting);
    for (const auto& box : codeBoxes)
        if (box->activeSelf() == waiting)
            box->setActive(!waiting);
    showIf(backButton.get(), !waiting);
    showIf(cancelButton.get(), waiting);
    showIf(roomCode.get(), waiting);
    // Clears the last room's code so it does not show while a new session has none yet.
    if (roomCode)
        roomCode->text.clear();
    status->text = message;
}
