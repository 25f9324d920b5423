/*
 * Builds a bar over a playback and lets the viewer steer it. show() creates the objects by name
 * and the frame methods find them again by path, so the names there and the path constants must
 * agree; a missing object is passed over without an error. Each update first checks that the
 * playback still runs, then answers the viewer's input, then draws the progress. Speed and
 * position are read from the run's Replays each time.
 */
#include "game/match/ReplayBar.h"

#include "engine/AssetLibrary.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/i18n/Translate.h"
#include "engine/replay/Replays.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

#include <cmath>
#include <cstdio>

namespace {

using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// The HUD's own colours: its dark ink, and the gold of the bars' fill.
constexpr engine::Color ink{0x2b / 255.0f, 0x22 / 255.0f, 0x38 / 255.0f, 0.7f};
constexpr engine::Color gold{1, 0xe0 / 255.0f, 0x8a / 255.0f, 1};
constexpr engine::Color track{1, 1, 1, 0.3f};
constexpr engine::Color outline{0x2b / 255.0f, 0x22 / 255.0f, 0x38 / 255.0f, 0.69f};

// Index i here goes with speeds[i] below, so both arrays must keep the same order.
constexpr const char* speedButtons[] = {"ReplayBar/Panel/Speed2", "ReplayBar/Panel/Speed4"};
constexpr int speeds[] = {2, 4};
constexpr const char* skipButton = "ReplayBar/Panel/Skip";
constexpr const char* labelPath = "ReplayBar/Panel/Label";
constexpr const char* fillPath = "ReplayBar/Panel/Progress/Fill";

// Drops the fraction and lets minutes pass 60: 125.7 gives "2:05", 3600 gives "60:00".
std::string minutes(double seconds) {
    const int whole = static_cast<int>(std::floor(seconds));
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

// Where a part sits in its parent: pinned at `anchor` (its own point there too), or over all of it.
struct Place {
    engine::Vec2 anchor{0.5f};
    engine::Vec2 position{0};
    engine::Vec2 size{0};
    // When set, `anchor` serves as the pivot only.
    bool whole = false;
};

constexpr Place whole{.whole = true};

engine::GameObject& part(engine::Runtime& runtime, engine::GameObject& parent, const char* name,
                         const Place& place) {
    engine::GameObject& object = runtime.createObject(name);
    object.transform().setParent(&parent.transform(), false);
    auto& rect = object.addComponent<RectTransform>();
    // Anchors at 0 and 1 with a zero sizeDelta stretch the part to its parent's edges; equal
    // anchors pin it, and sizeDelta is then its size.
    rect.anchorMin = place.whole ? engine::Vec2{0} : place.anchor;
    rect.anchorMax = place.whole ? engine::Vec2{1} : place.anchor;
    rect.pivot = place.anchor;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return object;
}

Text& label(engine::GameObject& object, const std::string& text, float size) {
    auto& shown = object.addComponent<Text>();
    shown.text = text;
    shown.fontSize = size;
    shown.font = engine::ui::FontFace::Display;
    shown.outlineColor = outline;
    shown.outlineWidth = 2.5f;
    // Presses are tested in answerViewer(), so no part of the bar catches one meant for the
    // recorded match's UI.
    shown.raycastTarget = false;
    return shown;
}

Image& image(engine::GameObject& object, engine::Color color, engine::Texture* texture = nullptr) {
    auto& shown = object.addComponent<Image>();
    shown.color = color;
    shown.texture = texture;
    shown.raycastTarget = false;
    return shown;
}

} // namespace

void ReplayBar::show(engine::Runtime& runtime) {
    engine::AssetLibrary* art = runtime.assetLibrary();
    // Without an asset library the images get no texture and keep just their colour.
    const auto texture = [art](const char* name) { return art ? art->texture(name) : nullptr; };
    engine::GameObject& canvas = runtime.createObject("ReplayBar");
    // Over the match's own panels, under the notices of the app.
    canvas.addComponent<engine::ui::Canvas>().sortingOrder = 900;
    canvas.addComponent<ReplayBar>();
    engine::GameObject& panel = part(runtime, canvas, "Panel", Place{{0.5f, 0}, {0, 12}, {720, 64}});
    panel.addComponent<engine::ui::SafeArea>();
    image(panel, ink);
    label(part(runtime, panel, "Label", Place{{0, 0.5f}, {18, 5}, {330, 40}}), engine::tr("Replay"), 26)
        .alignment = Text::Alignment::MiddleLeft;
    engine::GameObject& progress = part(runtime, panel, "Progress", Place{{0, 0}, {18, 9}, {330, 8}});
    image(progress, track);
    image(part(runtime, progress, "Fill", whole), gold, texture("bar-fill")).fillAmount = 0;
    // Measured from the panel's right edge, each by its own right side: 2x spans -316 to -236, 4x
    // -228 to -148 and Skip -140 to -10, which leaves gaps of 8.
    const Place buttons[] = {Place{{1, 0.5f}, {-236, 0}, {80, 48}}, Place{{1, 0.5f}, {-148, 0}, {80, 48}},
                             Place{{1, 0.5f}, {-10, 0}, {130, 48}}};
    const char* names[] = {"Speed2", "Speed4", "Skip"};
    const std::string texts[] = {"2x", "4x", engine::tr("Skip")};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& button = part(runtime, panel, names[i], buttons[i]);
        image(button, engine::Color{1}, texture(i == 2 ? "button-orange" : "button-blue"));
        label(part(runtime, button, "Label", whole), texts[i], 26);
    }
}

void ReplayBar::update() {
    engine::Replays& replays = gameObject().runtime().replays();
    // The bar leaves with the playback, whether it was stopped or has run out of frames.
    if (!replays.playing() || replays.framesLeft() == 0) {
        gameObject().setActive(false);
        engine::destroy(gameObject());
        return;
    }
    // Input comes before drawing, so a new speed shows on its button in the same frame.
    answerViewer();
    showProgress();
}

void ReplayBar::answerViewer() {
    engine::Runtime& runtime = gameObject().runtime();
    engine::Replays& replays = runtime.replays();
    // The viewer's own input, kept apart from the recorded one.
    const engine::InputState& hands = replays.viewersInput();
    // Choosing the speed already in use goes back to 1: at 4, 4x gives 1 and 2x gives 2.
    const auto toggle = [&replays](int speed) { replays.setSpeed(replays.speed() == speed ? 1 : speed); };
    if (hands.escapePressed)
        replays.skipToEnd();
    if (hands.numberKeyPressed == 1)
        replays.setSpeed(1);
    for (int i = 0; i < 2; ++i)
        if (hands.numberKeyPressed == speeds[i])
            toggle(speeds[i]);
    // Keys are answered by now; the layout is built only for a press.
    if (!hands.pressed)
        return;
    // Laid out over the view the viewer sees, which may not be the recorded one.
    const engine::ui::UiLayout layout{runtime, replays.viewersScreen(),
                                      [](engine::Vec3) { return std::optional<engine::Vec2>{}; }};
    // The pointer stands in when the press carries no position.
    const engine::Vec2 at = hands.pressPosition.value_or(hands.pointer);
    // An object that is missing, or has no place in the layout, counts as not hit.
    const auto hit = [&](const char* path) {
        const engine::GameObject* object = runtime.find(path);
        const engine::ui::UiElement* element = object ? layout.find(*object) : nullptr;
        return element && element->rect().contains(at);
    };
    if (hit(skipButton))
        replays.skipToEnd();
    for (int i = 0; i < 2; ++i)
        if (hit(speedButtons[i]))
            toggle(speeds[i]);
}

void ReplayBar::showProgress() {
    engine::Runtime& runtime = gameObject().runtime();
    const engine::Replays& replays = runtime.replays();
    if (engine::GameObject* text = runtime.find(labelPath))
        text->getComponent<Text>()->text = engine::fill(
            replays.skipping() ? engine::tr("Skipping {played} / {whole}")
                               : engine::tr("Replay {played} / {whole}"),
            {{"played", minutes(replays.secondsPlayed())}, {"whole", minutes(replays.secondsInAll())}});
    // 30 s of 120 fill a quarter; the tiny floor keeps a recording of no length from dividing by
    // zero.
    if (engine::GameObject* fill = runtime.find(fillPath))
        fill->getComponent<Image>()->fillAmount =
            static_cast<float>(replays.secondsPlayed() / std::max(replays.secondsInAll(), 1e-9));
    // At speed 1 neither button matches, so both are blue; without a library the textures stay as
    // they are.
    engine::AssetLibrary* art = runtime.assetLibrary();
    for (int i = 0; i < 2 && art; ++i)
        if (engine::GameObject* button = runtime.find(speedButtons[i]))
            button->getComponent<Image>()->texture =
                art->texture(replays.speed() == speeds[i] ? "button-green" : "button-blue");
}
