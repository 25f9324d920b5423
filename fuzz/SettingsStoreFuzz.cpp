// The settings store's file as a crash, a full disk or a curious player may leave it: any bytes. Loading
// never fails hard, whatever was loaded survives a save and a reload, and a bad file is moved aside,
// never lost.
#include "engine/Log.h"
#include "engine/SettingsStore.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unistd.h>

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path made = [] {
        const auto path =
            std::filesystem::temp_directory_path() / ("longdraw-fuzz-store-" + std::to_string(getpid()));
        engine::setLogSink([](std::string_view) {});
        return path;
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::filesystem::remove_all(folder());
    std::filesystem::create_directories(folder());
    {
        std::ofstream out{folder() / "prefs.json", std::ios::binary};
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    nlohmann::json loaded;
    {
        engine::SettingsStore store{folder()};
        loaded = store.values();
        if (!loaded.is_object())
            std::abort();
        store.setInt("PlayerCoins", store.getInt("PlayerCoins") + 1);
        if (!store.save())
            std::abort();
        loaded = store.values();
    }
    engine::SettingsStore reloaded{folder()};
    if (reloaded.values() != loaded)
        std::abort();
    return 0;
}
