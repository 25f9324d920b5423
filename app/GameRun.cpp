#include "GameRun.h"

#include "RunReport.h"
#include "engine/LoadError.h"
#include "engine/Random.h"
#include "game/GameComponents.h"

#include <random>

namespace {

std::filesystem::path assetsFolder(const Options& options, const std::filesystem::path& executable) {
    const std::filesystem::path found =
        engine::Resources::locateAssets(executable, options.assets.value_or(std::filesystem::path{}));
    if (found.empty())
        throw UsageError(options.assets
                             ? "--assets: no folder " + options.assets->string()
                             : "cannot find the assets folder (use --assets DIR or LONGDRAW_ASSETS)");
    return found;
}

} // namespace

GameRun::GameRun(const Options& chosen, const std::filesystem::path& executable) : options(chosen) {
    engine::Resources resources{assetsFolder(options, executable)};
    if (options.settingsFile)
        resources.replace("Setting/GameSetting", *options.settingsFile);
    engine::Random::seed(options.seed.value_or(std::random_device{}()));

    settings = std::make_unique<engine::SettingsStore>(
        options.prefsFolder.value_or(engine::SettingsStore::defaultFolder()));
    runtime = std::make_unique<engine::Runtime>(std::move(resources), *settings);
    registerGameComponents(runtime->components());
    if (!options.scene && runtime->buildScenes().empty())
        throw engine::LoadError("the build list assets/scenes/build.json names no scene");
    const std::string firstScene = options.scene.value_or(runtime->buildScenes().front());
    // Read once before the store changes, so a bad scene name leaves the saved values alone.
    runtime->resources().readJson(std::filesystem::path{"scenes"} / (firstScene + ".json"));
    for (const auto& [key, value] : options.prefs) {
        if (const int* number = std::get_if<int>(&value))
            settings->setInt(key, *number);
        else
            settings->setString(key, std::get<std::string>(value));
    }
    runtime->loadSceneNow(firstScene);
}

bool GameRun::finished(std::uint64_t frames, double seconds) const {
    if (options.frames && frames >= *options.frames)
        return true;
    // Half a frame of slack, so 1 s at 1/60 s is 60 frames however the sum rounds.
    return options.seconds && seconds + options.frameDelta / 2 >= *options.seconds;
}

int GameRun::play() {
    std::uint64_t frames = 0;
    double seconds = 0;
    while (!finished(frames, seconds)) {
        runtime->frame(options.frameDelta);
        ++frames;
        seconds += options.frameDelta;
    }
    settings->save();
    RunFacts facts{frames, {}};
    if (options.report && !writeRunReport(*options.report, *runtime, facts))
        return 1;
    return 0;
}
