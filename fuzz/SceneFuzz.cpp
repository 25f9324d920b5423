// Scenes and templates as a designer's editor, a bad merge or a curious player may leave them: any bytes.
// The input is a scene file, then, after each NUL byte, a template named Fuzz1, Fuzz2 ... beside the shipped
// ones, so scenes may place them and templates may place each other. Reading never fails hard: every
// fault is a LoadError whose message is one line, and a scene that loads has its objects.
#include "engine/AssetLibrary.h"
#include "engine/LoadError.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/SettingsStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "game/GameComponents.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every name is some art and some sound: the reader is under test here, not the art folder.
class AnyAsset : public engine::AssetLibrary {
public:
    engine::Texture* texture(std::string_view) override { return &art; }
    engine::AudioClip* sound(std::string_view) override { return &clip; }

private:
    engine::Texture art{"any"};
    engine::AudioClip clip{"any", 44100, 1, std::vector<float>(1, 0.0f)};
};

struct Place {
    fs::path root;
    std::unique_ptr<engine::SettingsStore> settings;
};

// An assets folder of this process's own: the shipped templates, and room for the input's.
Place& place() {
    static Place made = [] {
        Place p;
        p.root = fs::temp_directory_path() / ("longdraw-fuzz-scene-" + std::to_string(::getpid()));
        fs::remove_all(p.root);
        fs::create_directories(p.root / "scenes");
        fs::copy(fs::path{LONGDRAW_ASSETS} / "prefabs", p.root / "prefabs");
        engine::setLogSink([](std::string_view) {});
        p.settings = std::make_unique<engine::SettingsStore>(p.root / "prefs");
        std::atexit([] { fs::remove_all(place().root); });
        return p;
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Place& here = place();
    const std::string_view input{reinterpret_cast<const char*>(data), size};
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\0', start);
        parts.push_back(input.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos || parts.size() == 8)
            break;
        start = end + 1;
    }
    for (int i = 1; fs::exists(here.root / "prefabs" / ("Fuzz" + std::to_string(i) + ".json")); ++i)
        fs::remove(here.root / "prefabs" / ("Fuzz" + std::to_string(i) + ".json"));
    std::ofstream{here.root / "scenes" / "Fuzz.json", std::ios::binary} << parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i)
        std::ofstream{here.root / "prefabs" / ("Fuzz" + std::to_string(i) + ".json"), std::ios::binary}
            << parts[i];

    engine::Runtime runtime{engine::Resources{here.root}, *here.settings};
    registerGameComponents(runtime.components());
    AnyAsset assets;
    runtime.setAssetLibrary(&assets);
    // Read and built, never woken: the reader is under test, not the components' hooks.
    engine::SceneLoader loader{runtime, (here.root / "scenes" / "Fuzz.json").string()};
    try {
        loader.addScene(runtime.resources().readJson("scenes/Fuzz.json"));
        loader.resolve();
    } catch (const engine::LoadError& error) {
        const std::string_view message = error.what();
        if (message.empty() || message.find('\n') != std::string_view::npos)
            std::abort();
    }
    return 0;
}
