#include "GameRun.h"

#include "FramePacer.h"
#include "GameParts.h"
#include "RunReport.h"
#include "ScreenshotFile.h"
#include "ScreenshotNotice.h"
#include "WindowMemory.h"
#include "engine/LoadError.h"
#include "engine/Log.h"
#include "engine/i18n/Language.h"
#include "engine/i18n/Translate.h"
#include "engine/replay/Replays.h"
#include "engine/ui/TextRasterizer.h"
#include "game/frontend/PlayerSettings.h"
#include "game/match/DailyChallenge.h"
#include "game/match/MatchReplays.h"
#include "game/online/OnlineLink.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

const engine::AppName appName{"longdraw"};

// In the log folder, with the run before in the same name + ".1".
constexpr const char* logFileName = "longdraw.log";

// A headless run gets a surface to draw on only when a screenshot is asked for, and only a
// headless run takes its size from the options.
engine::DisplayOptions displayOptions(const Options& options, bool fullscreen) {
    engine::DisplayOptions chosen;
    chosen.mode = !options.headless    ? engine::DisplayMode::Window
                  : options.screenshot ? engine::DisplayMode::Offscreen
                                       : engine::DisplayMode::None;
    if (options.headless) {
        chosen.width = options.width;
        chosen.height = options.height;
    }
    chosen.fullscreen = fullscreen;
    chosen.drawChangesOnly = !options.headless;
    // Headless frames are drawn by SDL's software renderer unless SDL_RENDER_DRIVER names another: its
    // pixels are the same on every machine, and its memory stays flat over a long run, where that of the
    // offscreen OpenGL driver grows with every frame presented.
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    // An unset variable and "software" both give the software renderer; another value leaves the
    // choice to SDL. A windowed run does not force it.
    chosen.softwareRenderer = options.headless && (!driver || std::string_view{driver} == "software");
    return chosen;
}

// The steady clock does not jump when the system time is set. Its zero point means nothing, so
// only differences between two readings are of use.
double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The CPU seconds of every thread of the run: the benchmarks time frames by it, which a shared machine
// handing the core to others does not stretch, and which counts the work of worker threads too.
double cpuSecondsNow() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void collectTexts(const nlohmann::json& value, std::vector<std::string>& texts) {
    if (value.is_string())
        texts.push_back(value.get<std::string>());
    else if (value.is_structured())
        for (const nlohmann::json& item : value)
            collectTexts(item, texts);
}

// Every text in the file of the scene a run starts on, among them the names of the art it shows. Empty
// when the file cannot be read: loading the scene says why.
std::vector<std::string> textsOfFirstScene(const engine::Resources& resources, const Options& options,
                                           const std::optional<engine::Recording>& replay) {
    std::vector<std::string> texts;
    try {
        const std::string scene =
            replay ? replay->scene
                   : options.scene.value_or(resources.readJson("scenes/build.json").at("scenes").at(0));
        if (const std::optional<nlohmann::json> file = resources.load("scenes/" + scene))
            collectTexts(*file, texts);
    } catch (const std::exception&) {
        texts.clear();
    }
    return texts;
}

// Once a run: every drawer of texts would fall back to another font without a word.
void warnAboutFonts(const engine::Resources& resources) {
    const std::filesystem::path& chosen = resources.font();
    const std::filesystem::path used = engine::ui::TextRasterizer::findFont(resources.root(), chosen);
    if (used.empty())
        return; // the drawers say that no font is found
    if (!chosen.empty() && used != chosen)
        engine::logError(appName.variable("FONT") + ": " + chosen.string() + " is not a file; using " +
                         used.string());
    else if (chosen.empty() && engine::ui::TextRasterizer::findDisplayFont(resources.root()).empty())
        engine::logError("no Quicksand-Bold.ttf found (install fonts-quicksand); titles are drawn in " +
                         used.string());
}

} // namespace

std::filesystem::path gameAssetsFolder(const Options& options, const std::filesystem::path& executable) {
    // An empty path stands for "no --assets given" on the way in and for "nothing found" on the
    // way out.
    const std::filesystem::path found = engine::Resources::locateAssets(
        executable, appName, options.assets.value_or(std::filesystem::path{}));
    if (found.empty())
        throw UsageError(options.assets
                             ? "--assets: no folder " + options.assets->string()
                             : "cannot find the assets folder (use --assets DIR or LONGDRAW_ASSETS)");
    return found;
}

GameRun::GameRun(const Options& chosen, const std::filesystem::path& executable) : options(chosen) {
    outputFifos = std::make_unique<OutputFifos>(options);
    engine::Resources resources{gameAssetsFolder(options, executable)};
    if (const char* font = std::getenv(appName.variable("FONT").c_str()); font && *font)
        resources.setFont(font);
    if (!options.headless || options.screenshot)
        warnAboutFonts(resources);
    if (options.settingsFile)
        resources.replace("Setting/GameSetting", *options.settingsFile);
    const std::uint64_t seed = options.seed.value_or(std::random_device{}());
    if (options.replay)
        try {
            replay = engine::Recording::load(*options.replay, match::replayStamp(resources.root()));
            if (const nlohmann::json closed = replay->notes.value(botClosedAdsNote, nlohmann::json(false));
                !closed.is_boolean())
                throw engine::ReplayError("the replay " + options.replay->string() +
                                          " is damaged (its note " + botClosedAdsNote +
                                          " is not true or false)");
        } catch (const engine::ReplayError& error) {
            throw UsageError(error.what());
        }

    const std::optional<nlohmann::json> settingsAsset = resources.load("Setting/GameSetting");
    // A replay meets the ads the recorded run met, so it spends the same frames behind them; recordings
    // older than the note were all made with the simulated ones.
    const platform::DesktopAdOptions adOptions = platform::DesktopPlatform::adOptions(
        settingsAsset ? &*settingsAsset : nullptr, options.headless,
        replay ? std::optional<bool>{replay->notes.value(simulatedAdsNote, true)} : options.simulatedAds);
    desktop = std::make_unique<platform::DesktopPlatform>(adOptions);
    folders = chooseFolders();
    if (!engine::openLogFile(folders.log() / logFileName))
        engine::logError("cannot write the log file " + (folders.log() / logFileName).string());
    settings = folders.openSettings();
    engine::DisplayOptions shown =
        displayOptions(options, options.fullscreen.value_or(settings->getInt(fullscreenKey) != 0));
    shown.icon = resources.root() / "art" / "app-icon.svg";
    if (!options.headless)
        shown.place = storedWindowPlace(*settings);
    try {
        stage = std::make_unique<engine::Stage>(shown, resources.root() / "art", !options.headless,
                                                textsOfFirstScene(resources, options, replay));
    } catch (const std::runtime_error& error) {
        throw UsageError(std::string{"cannot open the display: "} + error.what() +
                         (options.headless ? "" : "; --headless runs without one"));
    }
    GameParts parts = makeGameParts(
        *stage, std::move(resources), *settings, desktop->services(),
        {.seed = seed,
         .bot = options.bot,
         .botClosesAds = options.bot || (replay && replay->notes.value(botClosedAdsNote, false)),
         .simulatedAds = adOptions.simulated,
         .replays = folders.data() / "replays",
         .handOver =
             [this](engine::InputSource* hand) {
                 if (options.clicks.empty())
                     return hand;
                 clicks = std::make_unique<ScriptedClicks>(options.clicks, hand);
                 return static_cast<engine::InputSource*>(clicks.get());
             },
         .languages = engine::i18n::systemLanguages(),
         .focusChanged =
             [this](bool focused) {
                 // Going to the background may be the last the app hears before it is killed.
                 if (!focused)
                     settings->save();
             }},
        [this](engine::Runtime& made, engine::RenderDevice& device, const std::filesystem::path& assets) {
            return desktop->showAds(made, device, assets);
        });
    runtime = std::move(parts.runtime);
    if (options.today)
        runtime->state<match::FixedToday>().day = *options.today;
    drawers = std::move(parts.drawers);
    bot = std::move(parts.bot);
    ads = std::move(parts.ads);

    if (!options.scene && runtime->buildScenes().empty())
        throw engine::LoadError("the build list assets/scenes/build.json names no scene");
    const std::string firstScene =
        replay ? replay->scene : options.scene.value_or(runtime->buildScenes().front());
    if (replay)
        runtime->replays().watch(*replay);
    // The first scene's creation hooks read the --pref values; the file gets them, and whatever those
    // hooks store, only once the scene stands, so a run that cannot start leaves the saved values alone.
    settings->deferWrites();
    for (const auto& [key, value] : options.prefs) {
        if (const int* number = std::get_if<int>(&value))
            settings->setInt(key, *number);
        else
            settings->setString(key, std::get<std::string>(value));
    }
    runtime->loadSceneNow(firstScene);
    if (options.online)
        online = std::make_unique<OnlineRun>(options, *runtime);
    // A key the disk cannot take is named at exit, when the save tries it again.
    settings->resumeWrites();
    applySoundSettings(*runtime);
    fullscreenStored = settings->getInt(fullscreenKey) != 0;
}

// Serves the help text, so a missing folder or a bad build list shortens the result instead of
// throwing.
std::vector<std::string> GameRun::sceneNames(const Options& options,
                                             const std::filesystem::path& executable) {
    const std::filesystem::path root = engine::Resources::locateAssets(
        executable, appName, options.assets.value_or(std::filesystem::path{}));
    std::vector<std::string> names;
    if (root.empty())
        return names;
    try {
        const nlohmann::json build = engine::Resources{root}.readJson("scenes/build.json");
        // Names read before a bad entry stay in the list; the folder scan below adds the rest.
        for (const nlohmann::json& name : build.at("scenes"))
            names.push_back(name.get<std::string>());
    } catch (const std::exception&) {
        // --help still lists what lies in the folder.
    }
    std::vector<std::string> others;
    std::error_code unreadable;
    // With the error code, a scenes folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(root / "scenes", unreadable)) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".json" && name != "build" &&
            std::ranges::find(names, name) == names.end())
            others.push_back(name);
    }
    // Directory order is unspecified, so the extra scenes are sorted. The build list keeps its own
    // order, since its first name is the scene a run starts on by default.
    std::ranges::sort(others);
    names.insert(names.end(), others.begin(), others.end());
    return names;
}

RunFolders GameRun::chooseFolders() {
    if (!options.prefsFolder) {
        if (!options.headless)
            return RunFolders::desktop(appName);
        try {
            ownFolder = std::make_unique<TemporaryFolder>(appName.name + "-run");
        } catch (const std::runtime_error& error) {
            throw UsageError(error.what());
        }
        return RunFolders::inOne(ownFolder->path());
    }
    const std::filesystem::path& folder = *options.prefsFolder;
    if (folder.empty())
        throw UsageError("--prefs: the folder name is empty");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder))
        throw UsageError("--prefs: " + folder.string() + " cannot be used as a folder" +
                         (error ? " (" + error.message() + ")" : ""));
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        throw UsageError("--prefs: cannot write in " + folder.string());
    return RunFolders::inOne(folder);
}

bool GameRun::finished(std::uint64_t frames, double seconds) const {
    // A click that missed leaves the script lost: the run ends there, saved and reported as any other.
    if (quitRequested || runtime->quitRequested() || (clicks && clicks->missed()))
        return true;
    if (online && options.headless && online->over())
        return true;
    if (options.frames && frames >= *options.frames)
        return true;
    // A replay opened from its file ends the run with its last recorded frame, unless told to run on.
    if (replay && !options.frames && !options.seconds && runtime->replays().framesLeft() == 0)
        return true;
    // Half a frame of slack, so 1 s at 1/60 s is 60 frames however the sum rounds.
    return options.seconds && seconds + options.frameDelta / 2 >= *options.seconds;
}

bool GameRun::lastFrameAhead(std::uint64_t frames, double seconds) const {
    if (replay && options.headless && !options.frames && !options.seconds &&
        runtime->replays().framesLeft() == 1)
        return true;
    return finished(frames, seconds);
}

// Headless time advances by the same step whatever the machine's speed. In a window it is the time
// between frame starts, where a lastFrameStart of 0 means there is no earlier frame to measure
// from.
double GameRun::nextDelta() {
    if (options.headless)
        return options.frameDelta;
    const double now = secondsNow();
    const double delta = lastFrameStart > 0 ? now - lastFrameStart : options.frameDelta;
    lastFrameStart = now;
    return delta;
}

bool GameRun::step(double delta) { return stepGame(*runtime, *ads, stage->display().device(), delta); }

void GameRun::handle(const engine::DisplayEvents& events) {
    if (events.quitRequested)
        quitRequested = true;
    if (events.focusChanged)
        desktop->services().device().reportFocus(*events.focusChanged);
    if (events.toggleFullscreen) {
        stage->display().setFullscreen(!stage->display().fullscreen());
        // Stores what the display reports after the switch, not what was asked for. Updating
        // fullscreenStored with it keeps the comparison below from taking this for a change from
        // the panel.
        settings->setInt(fullscreenKey, stage->display().fullscreen() ? 1 : 0);
        fullscreenStored = stage->display().fullscreen();
    }
    if (events.resized)
        stage->textures().refit();
    // The settings panel changes the stored choice; the window follows.
    const bool stored = settings->getInt(fullscreenKey) != 0;
    if (stored != fullscreenStored) {
        fullscreenStored = stored;
        stage->display().setFullscreen(stored);
    }
}

bool GameRun::saveScreenshot(const std::filesystem::path& file, bool announce) {
    if (!stage->display().device().saveScreenshot(file))
        return false;
    engine::log("Screenshot saved: " + file.string());
    if (announce)
        ScreenshotNotice::show(
            *runtime, engine::fill(engine::tr("Screenshot saved: {file}"), {{"file", file.string()}}));
    return true;
}

int GameRun::play() {
    // The start-up benchmark times a run to this line.
    const char* mark = std::getenv(appName.variable("MARK_FIRST_FRAME").c_str());
    const bool markFirstFrame = mark && *mark;
    std::uint64_t frames = 0;
    std::uint64_t framesDrawn = 0;
    double seconds = 0;
    bool allDone = true;
    bool presentedOnce = false;
    // Nobody sees a headless run's frames but the one it saves: the others are not drawn. A run timed to
    // its first frame draws each, as a window does, so the saved frame's encoding is not in the timing.
    const bool drawOnlyTheLast = options.headless && options.screenshot && !markFirstFrame;
    FramePacer pacer{stage->display().refreshRate(), stage->display().vsyncAsked()};
    // The duel and replay benchmarks time the frames alone, start-up and scene load left out.
    const char* timing = std::getenv(appName.variable("TIME_FRAMES").c_str());
    const double firstFrameStart = secondsNow();
    const double firstFrameCpu = cpuSecondsNow();
    while (!finished(frames, seconds)) {
        const double frameStart = secondsNow();
        engine::Display& display = stage->display();
        const engine::DisplayEvents events = display.pollEvents();
        handle(events);
        if (display.minimised()) {
            // Nothing drawn would be seen: sleep until the window comes back instead of spinning.
            display.waitForEvents(0.25);
            lastFrameStart = 0;
            continue;
        }
        const double delta = nextDelta();
        if (drawOnlyTheLast)
            display.device().setFramesSeen(lastFrameAhead(frames + 1, seconds + delta));
        if (clicks)
            clicks->setRunSeconds(seconds + delta);
        if (online)
            online->beforeFrame(delta);
        else
            online::pumpOnline(*runtime);
        if (!step(delta) && clicks)
            clicks->frameCovered();
        ++frames;
        seconds += delta;
        const bool last = finished(frames, seconds);
        if (last && options.screenshot) {
            if (display.device().showsNothing()) {
                // The frame asked to quit: it is drawn as it left the game.
                display.device().setFramesSeen(true);
                runtime->redraw();
            }
            allDone = saveScreenshot(*options.screenshot, false);
        } else if (events.screenshotRequested) {
            std::error_code ignored;
            if (const auto file = reserveScreenshotFile(folders.screenshots(), std::time(nullptr));
                file && !saveScreenshot(*file, true))
                std::filesystem::remove(*file, ignored);
        }
        const bool skipped = drawOnlyTheLast && display.device().showsNothing();
        framesDrawn += !display.device().showsNothing();
        display.device().present();
        if (!skipped && !presentedOnce) {
            if (markFirstFrame)
                engine::log("first frame presented");
            display.firstFrameShown();
        }
        presentedOnce = presentedOnce || !skipped;
        if (options.headless &&
            (desktop->services().http().awaitingReply() || (online && online->awaitingServer()))) {
            // A reply from outside comes in the wall clock's time: while one is awaited a headless run keeps
            // to real time, so it meets the reply at the moment of the game a player would.
            std::this_thread::sleep_for(std::chrono::duration<double>(delta - (secondsNow() - frameStart)));
        } else if (!options.headless) {
            // A replay keeps to its recorded frames' pace, also through a pause it recorded.
            const bool still = runtime->clock().timeScale() == 0 && !runtime->replays().playing();
            const double rest = pacer.sleepAfter(secondsNow() - frameStart, still);
            if (still && rest > 0)
                display.waitForEvents(rest);
            else
                std::this_thread::sleep_for(std::chrono::duration<double>(rest));
        }
    }
    if (timing && *timing)
        engine::log("frames timed: " + std::to_string(frames) + " in " +
                    std::to_string(secondsNow() - firstFrameStart) + " s, cpu " +
                    std::to_string(cpuSecondsNow() - firstFrameCpu) + " s");
    runtime->replays().finish();
    if (replay && runtime->replays().divergence()) {
        engine::logError("The replay " + options.replay->string() + " did not play as it was recorded");
        allDone = false;
    }
    if (const std::optional<engine::ScreenRect> place = stage->display().windowPlace())
        storeWindowPlace(*settings, *place);
    if (clicks && clicks->missed()) {
        engine::logError("--click: " + *clicks->missed());
        allDone = false;
    } else if (clicks && clicks->unplayed()) {
        engine::logError("--click: the run ended before \"" + clicks->unplayed()->objectName + "\" was due");
        allDone = false;
    }
    if (!settings->save()) {
        std::string keys;
        for (const std::string& key : settings->unsavedKeys())
            keys += (keys.empty() ? "" : ", ") + key;
        engine::logError("The settings of this run were not saved" + (keys.empty() ? "" : " (" + keys + ")"));
        allDone = false;
    }
    RunFacts facts{frames, framesDrawn, drawers->ui.visibleTexts(), nullptr};
    if (online) {
        facts.online = online->report();
        // A session that gave up has said why.
        if (!online->succeeded() && !online->failed())
            engine::logError("The online match was not played to its end");
        allDone = allDone && online->succeeded();
    }
    if (options.report && !writeRunReport(*options.report, *runtime, facts))
        allDone = false;
    return allDone ? 0 : 1;
}
