// A game server's messages as the network may deliver them: any bytes. Reading never fails hard, and a
// message that was read holds only what the protocol allows.
#include "game/online/OnlineMessages.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

// Aborts in every build, where an assert would vanish under NDEBUG, so the fuzzer sees a broken
// rule as a crash.
void require(bool holds) {
    if (!holds)
        std::abort();
}

bool side(int value) { return value == 0 || value == 1; }
bool finite(online::Point point) { return std::isfinite(point[0]) && std::isfinite(point[1]); }

// Looks at whichever kind of message was read. The lambda is compiled once for each kind, and `if
// constexpr` drops the other branches, which name fields that kind need not have. A kind with no
// branch here passes unchecked.
void check(const online::ServerMessage& message) {
    std::visit(
        [](const auto& read) {
            using Read = std::decay_t<decltype(read)>;
            if constexpr (std::is_same_v<Read, online::Welcome>) {
                require(online::validHexId(read.playerId) && online::validHexId(read.token));
            } else if constexpr (std::is_same_v<Read, online::Waiting>) {
                // The code may be empty; one that is present must have the form of a room code.
                require(read.code.empty() || online::validRoomCode(read.code));
            } else if constexpr (std::is_same_v<Read, online::MatchStart>) {
                require(side(read.side) && online::validPlayerName(read.names[0]) &&
                        online::validPlayerName(read.names[1]) && read.health[0] >= 0 &&
                        read.health[1] >= 0 && read.turnSeconds >= 1);
            } else if constexpr (std::is_same_v<Read, online::Turn>) {
                require(side(read.side) && std::isfinite(read.wind) && read.seconds >= 0);
            } else if constexpr (std::is_same_v<Read, online::Shot>) {
                // The ranges are written as what must hold, so a NaN angle or power, for which
                // these comparisons are false, aborts too.
                require(side(read.side) && read.angle >= 0 && read.angle <= 90 && read.power >= 15 &&
                        read.power <= 100 && finite(read.landing) && finite(read.positions[0]) &&
                        finite(read.positions[1]) && read.damage >= 0);
            } else if constexpr (std::is_same_v<Read, online::Timeout>) {
                require(side(read.side));
            } else if constexpr (std::is_same_v<Read, online::MatchEnd>) {
                require(side(read.winner));
            }
        },
        message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    std::string why;
    // A refusal must come with its reason: no message and an empty `why` aborts as well.
    if (const std::optional<online::ServerMessage> message = online::readServerMessage(text, why))
        check(*message);
    else
        require(!why.empty());
    return 0;
}
