#pragma once

#include <optional>
#include <string>

namespace online {

// The game server the menu plays on: in the browser the page's own origin (ws://host/play, wss:// on an
// https page), on the desktop the settings asset's "onlineServer".
std::string defaultServer();

// The address a friend opens to join the room: in the browser this page with ?room=CODE, on the desktop the
// server's own page (http:// for ws://, https:// for wss://) at /?room=CODE.
std::string roomLink(const std::string& server, const std::string& code);

// The room the page was opened for (?room=CODE in the browser's address); nothing on the desktop or when
// the address names none or a malformed one.
std::optional<std::string> roomOfPage();

// Whether the code is a room code: six letters A to Z.
bool isRoomCode(const std::string& code);

} // namespace online
