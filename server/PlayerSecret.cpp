/*
 * Makes players' secrets, hashes them with OpenSSL and checks a presented one by hashing it the
 * same way and comparing the two hex texts.
 */
#include "PlayerSecret.h"

#include "SystemRandom.h"

#include <array>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <stdexcept>

namespace server {

std::string newPlayerSecret() { return randomHex32() + randomHex32(); }

std::string playerSecretHash(std::string_view secret) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(secret.data(), secret.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int byte = 0; byte < length; ++byte) {
        // High half first, so byte 0x3f becomes "3f".
        text += digits[digest[byte] >> 4];
        text += digits[digest[byte] & 0xf];
    }
    return text;
}

bool secretMatches(std::string_view secret, std::string_view secretHash) {
    const std::string hash = playerSecretHash(secret);
    // CRYPTO_memcmp reads equally many bytes from both sides, so the lengths must agree first.
    return hash.size() == secretHash.size() &&
           CRYPTO_memcmp(hash.data(), secretHash.data(), hash.size()) == 0;
}

} // namespace server
