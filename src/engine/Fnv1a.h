#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// FNV-1a, 64 bits: tells data that changed from data that did not (a file cut short or edited by hand, a
// quad drawn again); no defence against anyone who means to collide it.
class Fnv1a {
public:
    void add(const void* data, std::size_t size) {
        for (const auto* byte = static_cast<const unsigned char*>(data); size > 0; ++byte, --size) {
            hash ^= *byte;
            hash *= prime;
        }
    }
    void add(std::string_view text) { add(text.data(), text.size()); }
    std::uint64_t value() const { return hash; }

private:
    static constexpr std::uint64_t prime = 1099511628211ull;
    std::uint64_t hash = 14695981039346656037ull;
};

} // namespace engine
