// A compiled message catalog (.mo) as a file of the assets may hold it: read, then asked for texts and
// for the plural forms of many counts. Anything but a catalog must be refused with an error, never crash.
#include "engine/i18n/Catalog.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const engine::i18n::Catalog catalog =
            engine::i18n::Catalog::parse({reinterpret_cast<const char*>(data), size}, "fuzzed.mo");
        (void)catalog.text("Settings");
        (void)catalog.text("English", "language name");
        for (const unsigned long count : {0ul, 1ul, 2ul, 5ul, 11ul, 21ul, 101ul, 4294967295ul})
            (void)catalog.plural("Reward in {n} second", "Reward in {n} seconds", count);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
