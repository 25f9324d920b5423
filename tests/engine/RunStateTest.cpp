/*
 * Checks that state reached through static calls, such as the lists of enabled renderers, the
 * screen size, the volume and the random source, belongs to one runtime and not to the process.
 * Those calls go to the newest runtime alive, so creating or destroying one changes what they
 * answer. The settings store is declared first because it has to outlive the runtimes using it.
 */
#include "TestComponents.h"
#include "TestFolder.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

std::unique_ptr<engine::Runtime> makeRuntime(engine::SettingsStore& settings) {
    return std::make_unique<engine::Runtime>(engine::Resources{LONGDRAW_TEST_FIXTURES}, settings);
}

// A camera, a sprite, a canvas with a text: one of everything a run keeps a list of.
void populate(engine::Runtime& runtime) {
    runtime.createObject("camera").addComponent<engine::Camera>();
    runtime.createObject("sprite").addComponent<engine::SpriteRenderer>();
    engine::GameObject& canvas = runtime.createObject("canvas");
    canvas.addComponent<engine::ui::Canvas>();
    engine::GameObject& label = runtime.createObject("label");
    label.transform().setParent(&canvas.transform());
    label.addComponent<engine::ui::Text>().text = "mine";
}

} // namespace

TEST(CurrentRuntime, IsTheNewestAliveWhateverOrderRuntimesGoIn) {
    // Runtimes are numbered by age, 0 being the oldest. With {1, 2, 0} the current one is 2 after
    // the first step, then 0, skipping the dead 1, and after the last step there is none.
    struct Case {
        const char* what;
        std::vector<int> goingOrder;
    } cases[] = {
        {"oldest first", {0, 1, 2}},
        {"newest first", {2, 1, 0}},
        {"middle first", {1, 2, 0}},
        {"middle, then oldest", {1, 0, 2}},
    };
    engine::SettingsStore settings{testFolder()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<engine::Runtime>> alive;
        for (int i = 0; i < 3; ++i)
            alive.push_back(makeRuntime(settings));
        for (const int going : c.goingOrder) {
            alive[static_cast<std::size_t>(going)].reset();
            engine::Runtime* newest = nullptr;
            // The vector is in order of creation, so the last entry not yet reset is the newest.
            for (const auto& runtime : alive)
                if (runtime)
                    newest = runtime.get();
            if (newest)
                EXPECT_EQ(&engine::Runtime::current(), newest);
            else
                EXPECT_THROW(engine::Runtime::current(), std::logic_error) << "no dead runtime comes back";
        }
    }
}

TEST(RunState, TwoRuntimesNeverSeeEachOthersObjectsAndOneGoneLeavesNothing) {
    engine::SettingsStore settings{testFolder()};
    auto first = makeRuntime(settings);
    populate(*first);
    first->setScreenSize({640, 360});
    engine::AudioListener::setVolume(0.25f);
    engine::Random::seed(5);
    const float firstDraw = engine::Random::value();

    auto second = makeRuntime(settings);
    // From here the static calls answer for second, which must show defaults although first still
    // has its objects, its 640 x 360 screen and its volume of 0.25.
    EXPECT_TRUE(engine::SpriteRenderer::enabledRenderers().empty());
    EXPECT_TRUE(engine::ui::Text::enabledTexts().empty());
    EXPECT_TRUE(engine::ui::Canvas::enabledCanvases().empty());
    EXPECT_EQ(engine::Camera::main(), nullptr);
    EXPECT_EQ(engine::Screen::size(), (engine::Vec2{1280, 720}));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    engine::Random::seed(5);
    EXPECT_EQ(engine::Random::value(), firstDraw) << "each run its own random source";

    // The older one goes first, taking every list with it; the newer one is untouched.
    populate(*second);
    first.reset();
    // One, not two or none: the lists of the older runtime are gone and those of the newer one
    // were left alone.
    EXPECT_EQ(engine::SpriteRenderer::enabledRenderers().size(), 1u);
    ASSERT_EQ(engine::ui::Text::enabledTexts().size(), 1u);
    EXPECT_EQ(engine::ui::Text::enabledTexts().front()->text, "mine");
    EXPECT_NE(engine::Camera::main(), nullptr);
    // A frame visits the remaining objects, so a leftover pointer into the dead runtime could show
    // here.
    second->frame(1.0 / 60);
}
