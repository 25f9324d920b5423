/*
 * Shows the stored settings on the panel's controls and writes the player's changes back. The
 * settings store is the one source: each change is stored first, applied where it needs to be, and
 * then drawn by show(), which reads everything again. While the panel is open, update() lets
 * steer() handle each slider's keys and pointer, then calls show() once more, so a change made
 * elsewhere appears too. The two sliders share `dragging`, so one press moves one bar.
 */
#include "game/frontend/SettingsPanel.h"

#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/i18n/Language.h"
#include "engine/i18n/Translate.h"
#include "engine/i18n/Translations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/frontend/PlayerSettings.h"

#include <algorithm>
#include <cmath>

namespace {

void setLabel(engine::ui::Button* button, const std::string& text) {
    // The text is looked for among the button's children; a missing button or a button without
    // text is passed over.
    if (auto* label = button ? button->gameObject().getComponentInChildren<engine::ui::Text>() : nullptr)
        label->text = text;
}

} // namespace

void SettingsPanel::fields(engine::Fields& f) {
    ModalPanel::fields(f);
    f("musicSlider", musicSlider);
    f("musicValue", musicValue);
    f("effectsSlider", effectsSlider);
    f("effectsValue", effectsValue);
    f("muteButton", muteButton);
    f("fullscreenButton", fullscreenButton);
    f("doneButton", doneButton);
    f("languageButton", languageButton);
}

void SettingsPanel::start() {
    // Each control is optional: a scene that leaves one out gets no handler for it.
    if (muteButton.get())
        muteButton->onClick.connect(*this, [this] { ToggleMute(); });
    if (fullscreenButton.get())
        fullscreenButton->onClick.connect(*this, [this] { ToggleFullscreen(); });
    if (languageButton.get())
        languageButton->onClick.connect(*this, [this] { NextLanguage(); });
    if (doneButton.get())
        doneButton->onClick.connect(*this, [this] { Close(); });
}

void SettingsPanel::Open() {
    ModalPanel::Open();
    // A drag cut short by closing the panel must not go on when it opens again.
    dragging = Bar::None;
    show();
}

// Controls are set from the store alone, never from one another, so it can run each frame and
// after any change with the same result.
void SettingsPanel::show() {
    engine::Runtime& runtime = gameObject().runtime();
    const int music = storedVolume(runtime, musicVolumeKey);
    const int effects = storedVolume(runtime, effectsVolumeKey);
    if (musicSlider.get())
        musicSlider->setValue(static_cast<float>(music));
    if (musicValue.get())
        musicValue->text = std::to_string(music);
    if (effectsSlider.get())
        effectsSlider->setValue(static_cast<float>(effects));
    if (effectsValue.get())
        effectsValue->text = std::to_string(effects);
    setLabel(muteButton.get(),
             runtime.settings().getInt(soundMutedKey) ? engine::tr("Sound: off") : engine::tr("Sound: on"));
    setLabel(fullscreenButton.get(), runtime.settings().getInt(fullscreenKey)
                                         ? engine::tr("Fullscreen: on")
                                         : engine::tr("Fullscreen: off"));
    const std::string& language = runtime.state<engine::i18n::Translations>().language();
    setLabel(languageButton.get(),
             engine::fill(engine::tr("Language: {language}"),
                          {{"language", engine::i18n::languageName(runtime, language)}}));
}

void SettingsPanel::setVolume(const char* key, int percent) {
    engine::Runtime& runtime = gameObject().runtime();
    // Callers may pass a value out of range: stepping up from 100 asks for 110 and stores 100.
    runtime.settings().setInt(key, std::clamp(percent, 0, fullVolume));
    applySoundSettings(runtime);
    show();
}

void SettingsPanel::ToggleMute() {
    engine::Runtime& runtime = gameObject().runtime();
    runtime.settings().setInt(soundMutedKey, runtime.settings().getInt(soundMutedKey) ? 0 : 1);
    applySoundSettings(runtime);
    show();
}

void SettingsPanel::ToggleFullscreen() {
    engine::SettingsStore& store = gameObject().runtime().settings();
    // Only the store is written here; the window itself is not touched.
    store.setInt(fullscreenKey, store.getInt(fullscreenKey) ? 0 : 1);
    show();
}

void SettingsPanel::NextLanguage() {
    engine::Runtime& runtime = gameObject().runtime();
    const std::vector<std::string> shipped = engine::i18n::shippedLanguages(runtime.resources().catalogs());
    const auto now =
        std::find(shipped.begin(), shipped.end(), runtime.state<engine::i18n::Translations>().language());
    // Goes round the list: the last language is followed by the first, and a current language that
    // is not in the list also leads to the first. The list must hold at least one entry.
    const std::string& next = now == shipped.end() || now + 1 == shipped.end() ? shipped.front() : *(now + 1);
    runtime.settings().setString(engine::i18n::languageKey, next);
    // Has to come before show(), which translates the labels anew.
    engine::i18n::useLanguage(runtime, next);
    show();
}

void SettingsPanel::update() {
    if (!isOpen())
        return;
    // The release is looked for before the sliders are steered, so a bar let go this frame no
    // longer follows the pointer.
    if (!engine::Input::getMouseButton(0))
        dragging = Bar::None;
    steer(Bar::Music, musicSlider.get(), musicVolumeKey);
    steer(Bar::Effects, effectsSlider.get(), effectsVolumeKey);
    // F11 may have changed the window meanwhile.
    show();
}

void SettingsPanel::steer(Bar which, engine::ui::Slider* slider, const char* key) {
    if (!slider)
        return;
    const int now = static_cast<int>(std::lround(slider->value()));
    const auto* button = slider->gameObject().getComponent<engine::ui::Button>();
    if (button && button->hasFocus()) {
        // Both keys in one frame cancel out to 0.
        const int step = (engine::Input::getKeyDown(engine::Key::Right) ? volumeStep : 0) -
                         (engine::Input::getKeyDown(engine::Key::Left) ? volumeStep : 0);
        // Integer division drops the result to a whole step: from 47, Right gives 57 and then 50,
        // Left gives 37 and then 30.
        if (step)
            setVolume(key, (now + step) / volumeStep * volumeStep);
    }
    const engine::ui::UiLayout layout = engine::ui::UiLayout::of(gameObject().runtime());
    const engine::ui::UiElement* element = layout.find(slider->gameObject());
    if (!element)
        return;
    const engine::ui::Rect bar = element->rect();
    const engine::Vec2 pointer = engine::Input::mousePosition();
    // The press must begin on this slider's own button; after that the pointer may leave the bar
    // and still drag it.
    if (engine::Input::getMouseButtonDown(0) && layout.buttonAt(pointer) == button)
        dragging = which;
    // A bar with no width would make the division below fail.
    if (dragging != which || bar.size().x <= 0)
        return;
    // For a bar that starts at x 200 and is 400 wide, a pointer at 300 gives 0.25, so 25 percent.
    // Beyond either end it stays at 0 or 100.
    const float share = std::clamp((pointer.x - bar.min.x) / bar.size().x, 0.0f, 1.0f);
    const int wanted = static_cast<int>(std::lround(share * fullVolume));
    // A pointer held still stores nothing again.
    if (wanted != now)
        setVolume(key, wanted);
}
