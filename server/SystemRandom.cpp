#include "SystemRandom.h"

#include <array>
#include <openssl/rand.h>
#include <stdexcept>

namespace server {
namespace {

template <std::size_t count> std::array<unsigned char, count> randomBytes() {
    std::array<unsigned char, count> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("the system's random source failed");
    return bytes;
}

} // namespace

std::string randomRoomCode() {
    constexpr int letters = 26;
    // Bytes at or above 234 (9 times 26) are drawn again, so that every letter is as likely.
    constexpr int fairLimit = 256 / letters * letters;
    std::string code;
    while (code.size() < 6)
        for (const unsigned char byte : randomBytes<16>())
            if (byte < fairLimit && code.size() < 6)
                code += static_cast<char>('A' + byte % letters);
    return code;
}

std::string randomHex32() {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : randomBytes<16>()) {
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return text;
}

std::uint32_t randomSeed() {
    const auto bytes = randomBytes<4>();
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

} // namespace server
