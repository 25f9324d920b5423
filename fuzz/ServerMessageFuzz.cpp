// A frame as any client may send it to the server: any bytes up to the server's largest message. The reader
// either refuses it in a sentence or gives a message whose every field holds within the protocol's bounds.
#include "ClientMessage.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

namespace {

void check(const server::ClientMessage& message) {
    if (const auto* hello = std::get_if<server::Hello>(&message)) {
        if (!server::isPlayerName(hello->name) || (hello->token && hello->token->size() != 32))
            std::abort();
    } else if (const auto* shot = std::get_if<server::LaunchShot>(&message)) {
        const auto& launch = shot->launch;
        if (!(launch.angle >= 0 && launch.angle <= 90 && launch.power >= 15 && launch.power <= 100))
            std::abort();
    } else if (const auto* join = std::get_if<server::JoinRoom>(&message)) {
        if (join->code.size() != 6)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096)
        return 0;
    const auto read = server::readClientMessage({reinterpret_cast<const char*>(data), size});
    if (read.message)
        check(*read.message);
    else if (read.refusal.empty())
        std::abort();
    return 0;
}
