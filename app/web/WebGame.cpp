// The game in a browser page. The same runtime, stage and frame as the desktop's window loop, driven by the
// browser's animation frames: one call of frame() per animation frame, nothing that waits on the main
// thread. The page (web/index.html) preloads the asset pack at /assets and mounts the player's settings,
// kept in IndexedDB, at /prefs before main runs. Other pages of the game may share that IndexedDB, so the
// store's changes wait in memory: at the end of the frame that made them the page is asked to save, and
// it does so under a lock the pages share, reading IndexedDB's copy into /prefs, calling
// longdraw_save_settings() (which lays this page's changes and adds over that copy) and copying the result
// back.
#include "Bot.h"
#include "GameParts.h"
#include "engine/LoadError.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/Stage.h"
#include "engine/render/DrawingScale.h"
#include "engine/replay/Replays.h"
#include "engine/ui/UiRenderer.h"
#include "game/match/MatchReplays.h"
#include "game/match/MatchState.h"
#include "game/online/OnlineLink.h"
#include "platform/web/WebPlatform.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// clang-format off
EM_JS(void, longdraw_ask_to_save_settings, (), {
    if (Module.longdrawPersist) Module.longdrawPersist();
});

// The page's navigator.languages, comma-separated, into `out` of `room` bytes.
EM_JS(void, longdraw_browser_languages, (char* out, int room), {
    stringToUTF8((navigator.languages || [navigator.language || ""]).join(","), out, room);
});

EM_JS(void, longdraw_report_failure, (const char* text), {
    if (Module.longdrawFailed) Module.longdrawFailed(UTF8ToString(text));
});
// clang-format on

namespace {

std::vector<std::string> browserLanguages() {
    char list[512] = {};
    longdraw_browser_languages(list, sizeof list);
    std::vector<std::string> languages;
    for (std::string_view rest = list; !rest.empty();) {
        const std::size_t comma = rest.find(',');
        languages.emplace_back(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    return languages;
}

const std::filesystem::path assetsFolder = "/assets";
const std::filesystem::path settingsFolder = "/prefs";
// The page's recordings, for "Watch again": in memory, gone with the page, so the settings' copies to
// IndexedDB stay small and never meet a recording half written.
const std::filesystem::path replaysFolder = "/replays";
// Frames whose work times are kept for the page's figures.
constexpr std::size_t keptFrameTimes = 600;

// What a page address may ask: "?bot" lets the bot play the human's side, "?seed=N" fixes the random draws,
// "?scene=NAME" starts at that scene of the build list instead of the first, "?ads=simulated" shows the
// simulated test ads (else the settings asset decides, and as shipped a page shows none). The page's tests
// may also hand a settings asset of their own (--settings-asset JSON), which no address can.
struct PageOptions {
    bool bot = false;
    std::optional<bool> simulatedAds;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> scene;
    std::optional<std::string> settingsAsset;
};

PageOptions readArguments(int argc, char** argv) {
    PageOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--bot")
            options.bot = true;
        else if (argument == "--seed" && i + 1 < argc)
            options.seed = std::strtoull(argv[++i], nullptr, 10);
        else if (argument == "--ads" && i + 1 < argc)
            options.simulatedAds = std::string_view{argv[++i]} == "simulated";
        else if (argument == "--scene" && i + 1 < argc)
            options.scene = argv[++i];
        else if (argument == "--settings-asset" && i + 1 < argc)
            options.settingsAsset = argv[++i];
    }
    return options;
}

class WebGame {
public:
    explicit WebGame(const PageOptions& options);
    void frame();
    // The page's view of the game, for its tests and figures.
    std::string state() const;
    std::optional<engine::Vec2> uiPoint(std::string_view name) const;
    // The page's save, inside its lock with /prefs just read from IndexedDB; false if the write failed.
    bool saveSettings();
    engine::SettingsStore& store() { return *settings; }
    // The page's edges a phone covers (env(safe-area-inset-*)), in CSS pixels.
    void setSafeArea(engine::ScreenInsets cssPixels) { safeArea = cssPixels; }
    // What the page may do now: 3 while a match (or its replay) runs, which keeps the screen awake; 2 while
    // a match stands still (paused, behind an ad); 1 out of a match with settings still to save; 0 out of a
    // match with nothing to lose, where a new build may reload the page.
    int activity() const;

private:
    void askToSaveIfChanged();
    // Sizes the canvas's drawing buffer to the drawing scale's share of the page's pixels.
    void fitCanvas();
    // Hands the safe area to the game, in its view's pixels: what of it the letterbox does not cover already.
    void applySafeArea();

    std::unique_ptr<platform::WebPlatform> web;
    std::unique_ptr<engine::SettingsStore> settings;
    std::unique_ptr<engine::Stage> stage;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::StageDrawers> drawers;
    std::unique_ptr<platform::DesktopAdOverlay> ads;
    std::unique_ptr<Bot> bot;
    bool saveAsked = false;
    // After a failed save, when to ask again (ms since the page began): not every frame.
    double retrySaveAt = 0;
    double lastFrameStart = 0;
    engine::DrawingScale drawingScale;
    // The scale the window was last sized for; at 1 SDL keeps it at the page's size by itself.
    float fittedScale = 1;
    std::uint64_t frames = 0;
    std::string shownScene;
    double sceneShownAt = 0;
    double firstFrameAt = 0;
    std::vector<double> frameMs;
    engine::ScreenInsets safeArea;
};

std::unique_ptr<WebGame> game;

WebGame::WebGame(const PageOptions& options) {
    engine::Resources resources{assetsFolder};
    if (options.settingsAsset) {
        nlohmann::json asset = nlohmann::json::parse(*options.settingsAsset, nullptr, false);
        if (!asset.is_object())
            throw engine::LoadError("--settings-asset: not a JSON object");
        resources.replaceData("Setting/GameSetting", std::move(asset));
    }
    const std::optional<nlohmann::json> settingsAsset = resources.load("Setting/GameSetting");
    const platform::DesktopAdOptions adOptions = platform::adOptionsFromSettings(
        settingsAsset ? &*settingsAsset : nullptr, false, options.simulatedAds);
    web = std::make_unique<platform::WebPlatform>(adOptions);
    settings = std::make_unique<engine::SettingsStore>(settingsFolder);
    settings->deferWrites();

    // The canvas fills the page; SDL follows its size from here on.
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    // The page is the display: the window opens on the canvas.
    ::setenv("SDL_VIDEODRIVER", "emscripten", 1);
    engine::DisplayOptions display;
    display.mode = engine::DisplayMode::Window;
    display.width = std::max(1, static_cast<int>(width));
    display.height = std::max(1, static_cast<int>(height));
    stage = std::make_unique<engine::Stage>(display, resources.root() / "art", true);
    GameParts parts = makeGameParts(
        *stage, std::move(resources), *settings, web->services(),
        {.seed = options.seed.value_or(static_cast<std::uint64_t>(emscripten_get_now() * 1000)),
         .bot = options.bot,
         .botClosesAds = options.bot,
         .simulatedAds = adOptions.simulated,
         .replays = replaysFolder,
         .languages = browserLanguages(),
         .focusChanged =
             [this](bool focused) {
                 // A hidden page may be closed without another word: what the player has is saved now.
                 if (!focused)
                     askToSaveIfChanged();
             }},
        [this](engine::Runtime& made, engine::RenderDevice& device, const std::filesystem::path& assets) {
            return web->showAds(made, device, assets);
        });
    runtime = std::move(parts.runtime);
    drawers = std::move(parts.drawers);
    bot = std::move(parts.bot);
    ads = std::move(parts.ads);
    // The page's tests tap the menus and the result panel of matches the bot plays.
    if (bot)
        bot->letThrough(&stage->display().input());
    const std::vector<std::string>& scenes = runtime->buildScenes();
    if (scenes.empty())
        throw engine::LoadError("the build list assets/scenes/build.json names no scene");
    if (options.scene && std::find(scenes.begin(), scenes.end(), *options.scene) == scenes.end())
        throw engine::LoadError("no scene " + *options.scene + " in the build list");
    runtime->loadSceneNow(options.scene.value_or(scenes.front()));
}

void WebGame::frame() {
    const double started = emscripten_get_now();
    const double now = started / 1000;
    const double delta = lastFrameStart > 0 ? now - lastFrameStart : 1.0 / 60;
    if (lastFrameStart > 0)
        drawingScale.frameBegan(delta * 1000);
    lastFrameStart = now;
    engine::Display& display = stage->display();
    const engine::DisplayEvents events = display.pollEvents();
    if (events.focusChanged)
        web->services().device().reportFocus(*events.focusChanged);
    // Art is rasterised for the page's full size only: a lowered drawing scale may soon be raised again.
    if (events.resized && drawingScale.scale() == 1)
        stage->textures().refit();
    fitCanvas();
    applySafeArea();
    online::pumpOnline(*runtime);
    stepGame(*runtime, *ads, display.device(), delta);
    display.device().present();
    if (++frames == 1) {
        firstFrameAt = emscripten_get_now();
        display.firstFrameShown();
    }
    askToSaveIfChanged();
    if (runtime->activeSceneName() != shownScene) {
        shownScene = runtime->activeSceneName();
        sceneShownAt = emscripten_get_now();
    }
    if (frameMs.size() == keptFrameTimes)
        frameMs.erase(frameMs.begin());
    frameMs.push_back(emscripten_get_now() - started);
}

void WebGame::fitCanvas() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window || (drawingScale.scale() == 1 && fittedScale == 1))
        return;
    // SDL draws the window's size in pixels and stretches the canvas over the page, pointer included: a
    // smaller window is a smaller drawing buffer.
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    int smallestWidth = 0;
    int smallestHeight = 0;
    SDL_GetWindowMinimumSize(window, &smallestWidth, &smallestHeight);
    const auto scaled = [this](double side, int smallest) {
        // SDL keeps a window no smaller than its minimum.
        return std::max(smallest, static_cast<int>(side * drawingScale.scale()));
    };
    const int width = scaled(cssWidth, smallestWidth);
    const int height = scaled(cssHeight, smallestHeight);
    int shownWidth = 0;
    int shownHeight = 0;
    SDL_GetWindowSize(window, &shownWidth, &shownHeight);
    if (shownWidth != width || shownHeight != height)
        SDL_SetWindowSize(window, width, height);
    fittedScale = drawingScale.scale();
}

void WebGame::applySafeArea() {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    if (cssWidth <= 0 || cssHeight <= 0)
        return;
    const engine::RenderDevice& device = stage->display().device();
    const engine::PixelRect view = device.gameView();
    const engine::PixelRect output = device.output();
    const float across = static_cast<float>(output.width / cssWidth);
    const float down = static_cast<float>(output.height / cssHeight);
    const auto beyond = [](float covered, int margin) {
        return std::max(0.0f, covered - static_cast<float>(margin));
    };
    ads->setDeviceInsets({
        .left = beyond(safeArea.left * across, view.x),
        .right = beyond(safeArea.right * across, output.width - view.x - view.width),
        .top = beyond(safeArea.top * down, view.y),
        .bottom = beyond(safeArea.bottom * down, output.height - view.y - view.height),
    });
}

int WebGame::activity() const {
    if (!match::isMatchScene(runtime->activeSceneName()))
        return settings->hasUnsavedChanges() ? 1 : 0;
    const bool runs =
        !match::state(*runtime).isGamePaused && runtime->clock().timeScale() > 0 && !web->ads().covering();
    return runs ? 3 : 2;
}

void WebGame::askToSaveIfChanged() {
    if (!settings->hasUnsavedChanges() || saveAsked || emscripten_get_now() < retrySaveAt)
        return;
    saveAsked = true;
    longdraw_ask_to_save_settings();
}

bool WebGame::saveSettings() {
    saveAsked = false;
    const bool saved = settings->save();
    if (!saved)
        retrySaveAt = emscripten_get_now() + 1000;
    return saved;
}

std::string WebGame::state() const {
    nlohmann::json texts = nlohmann::json::array();
    for (const auto& [object, text] : drawers->ui.visibleTexts())
        texts.push_back({{"object", object}, {"text", text}});
    return nlohmann::json{
        {"scene", runtime->activeSceneName()},
        {"sceneShownAt", sceneShownAt},
        {"sceneSeconds", runtime->clock().timeSinceLevelLoad()},
        {"firstFrameAt", firstFrameAt},
        {"frames", frames},
        {"frameMs", frameMs},
        {"settings", settings->values()},
        {"unsavedSettings", settings->hasUnsavedChanges()},
        {"texts", texts},
        {"renderer", stage->display().rendererName()},
        {"drawingScale", drawingScale.scale()},
        {"insets",
         {{"left", runtime->screenInsets().left},
          {"right", runtime->screenInsets().right},
          {"top", runtime->screenInsets().top},
          {"bottom", runtime->screenInsets().bottom}}},
        {"replay",
         {{"playing", runtime->replays().playing()},
          {"framesLeft", runtime->replays().framesLeft()},
          {"recording", runtime->replays().recording()}}},
    }
        .dump();
}

std::optional<engine::Vec2> WebGame::uiPoint(std::string_view name) const {
    // "#ad-close" is the close button of the ad covering the game.
    const std::optional<engine::Vec2> centre =
        name == "#ad-close" ? ads->closeButton() : drawers->ui.centreOf(name);
    if (!centre)
        return std::nullopt;
    // From the pointer's game-view pixels (y up) to a share of the canvas (y down).
    const engine::RenderDevice& device = stage->display().device();
    const engine::PixelRect view = device.gameView();
    const engine::PixelRect output = device.output();
    return engine::Vec2{(static_cast<float>(view.x) + centre->x) / static_cast<float>(output.width),
                        (static_cast<float>(view.y + view.height) - centre->y) /
                            static_cast<float>(output.height)};
}

void frameOnce() {
    try {
        game->frame();
    } catch (const std::exception& error) {
        // Nothing is left to run: the page says why.
        emscripten_cancel_main_loop();
        engine::logError(error.what());
        longdraw_report_failure(error.what());
    }
}

} // namespace

extern "C" {

// The game as the page's tests see it, as JSON: the scene, its visible texts, the settings, the work time
// of the last frames and when the first frame and the scene's first frame were drawn (ms since the page
// began).
EMSCRIPTEN_KEEPALIVE const char* longdraw_state() {
    static std::string text;
    text = game ? game->state() : "null";
    return text.c_str();
}

// Where the UI object of that name (or "#ad-close") is on the canvas, as JSON shares of its width and
// height; null when off screen.
EMSCRIPTEN_KEEPALIVE const char* longdraw_ui_point(const char* name) {
    static std::string text;
    const std::optional<engine::Vec2> point = game ? game->uiPoint(name) : std::nullopt;
    text = point ? nlohmann::json{{"x", point->x}, {"y", point->y}}.dump() : "null";
    return text.c_str();
}

// Called by the page inside its settings lock, once /prefs holds what IndexedDB holds: writes this page's
// changes over it. 1 when written.
EMSCRIPTEN_KEEPALIVE int longdraw_save_settings() { return game && game->saveSettings() ? 1 : 0; }

// What the page may do now (WebGame::activity): keep the screen awake at 3, reload for a new build at 0.
EMSCRIPTEN_KEEPALIVE int longdraw_activity() { return game ? game->activity() : 2; }

// The page's edges a phone covers, in CSS pixels; the game keeps what the player reads or presses clear.
EMSCRIPTEN_KEEPALIVE void longdraw_set_safe_area(double left, double top, double right, double bottom) {
    if (game)
        game->setSafeArea({.left = static_cast<float>(left),
                           .right = static_cast<float>(right),
                           .top = static_cast<float>(top),
                           .bottom = static_cast<float>(bottom)});
}

// For the page's tests: adds to an integer of the store, as a prize does.
EMSCRIPTEN_KEEPALIVE int longdraw_add_int(const char* key, int amount) {
    return game ? game->store().addInt(key, amount) : 0;
}

} // extern "C"

int main(int argc, char** argv) {
    try {
        game = std::make_unique<WebGame>(readArguments(argc, argv));
    } catch (const std::exception& error) {
        engine::logError(error.what());
        longdraw_report_failure(error.what());
        return 1;
    }
    emscripten_set_main_loop(frameOnce, 0, false);
    return 0;
}
