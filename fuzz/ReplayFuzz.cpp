// A replay file as a damaged disk or a curious player may leave it: any bytes, read as a whole file and,
// sealed with a checksum that matches, as a recording's body, so the fields are reached too. Reading never
// fails hard nor allocates past what a match may hold, and whatever is read is written and read back the
// same.
#include "engine/Log.h"
#include "engine/replay/Recording.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const engine::ReplayStamp stamp{.format = "longdraw-replay", .version = "1", .build = "b", .data = "d"};

void read(std::string_view text) {
    try {
        engine::Recording read = engine::Recording::parse(text, stamp, "fuzz.json");
        if (read.frames() > engine::Recording::mostFrames)
            std::abort();
        // An older file, read, is written in today's form.
        read.stamp = stamp;
        const std::string again = read.serialise();
        if (engine::Recording::parse(again, stamp, "again.json").serialise() != again)
            std::abort();
    } catch (const engine::ReplayError&) {
        // Refused in a line: what a bad file must get.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::setLogSink([](std::string_view) {}), true);
    (void)quiet;
    const std::string_view text{reinterpret_cast<const char*>(data), size};
    read(text);
    read(engine::Recording::seal(text));
    return 0;
}
