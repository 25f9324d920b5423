#include "SpriteScene.h"
#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Screen.h"

#include <span>

using engine::Display;
using engine::DisplayMode;
using engine::Vec2;

namespace {

struct Probe {
    const char* what;
    int x;
    int y;
    const char* colour;
};

void expectPixels(const engine::Image& shot, std::span<const Probe> probes) {
    for (const Probe& probe : probes) {
        const std::string actual = pixelAt(shot, probe.x, probe.y);
        EXPECT_TRUE(looksLike(actual, probe.colour)) << probe.what << ": (" << probe.x << ", " << probe.y
                                                     << ") is " << actual << ", not " << probe.colour;
    }
}

// The Sprites fixture at 640x360: 36 pixels per world unit, the world's origin at pixel (320, 180).
constexpr Probe spritesAt640[] = {
    {"background of the tagged camera, not of the first one", 320, 340, "#203040"},
    {"art placed from its pivot at the bottom left", 113, 63, "#ff0000"},
    {"left half of a texture", 194, 72, "#0000ff"},
    {"right half of a texture", 230, 72, "#ffff00"},
    {"turned 180 about y: the right half on the left", 338, 72, "#ffff00"},
    {"turned 180 about y: the left half on the right", 374, 72, "#0000ff"},
    {"sheet cell chosen by offset (0.5, 0) and scale 0.5", 500, 72, "#ff00ff"},
    {"the same cell near the sprite's bottom left", 489, 83, "#ff00ff"},
    {"the same cell near the sprite's top right", 511, 61, "#ff00ff"},
    {"white top-right cell tinted orange", 500, 180, "#ff8000"},
    {"scrolled by 0.75: the texture's last quarter first", 113, 180, "#ffff00"},
    {"scrolled: then the texture again from its start", 140, 180, "#0000ff"},
    {"scrolled: then up to three quarters of it", 167, 180, "#ffff00"},
    {"higher sorting order on top, though farthest", 320, 180, "#ff00ff"},
    {"nearer drawn over farther", 334, 180, "#0000ff"},
    {"farther where nothing nearer covers it", 347, 180, "#00ff00"},
    {"a hidden renderer draws nothing", 428, 180, "#203040"},
    {"the pointer's target", 536, 288, "#ffffff"},
};

std::unique_ptr<Display> offscreen(int width, int height) {
    return Display::open(
        {.mode = DisplayMode::Offscreen, .width = width, .height = height, .softwareRenderer = true});
}

} // namespace

TEST(WorldRenderer, DrawsSpritesBackToFrontWithTheirMaterialsAndFewBatches) {
    auto display = offscreen(640, 360);
    SpriteScene scene{display->device(), "Sprites"};
    expectPixels(scene.shoot(display->device()), spritesAt640);

    const auto& stats = scene.world.lastFrame();
    EXPECT_EQ(stats.culled, 1) << "FarAway is off screen";
    EXPECT_EQ(stats.drawn, 10);
    // Plain colours at the back (Far, then Near and Target at one depth), all the art on one page, and the
    // ordered sprite on top: three, though the scene lists plain and textured sprites in turn.
    EXPECT_EQ(stats.batches, 3);
}

TEST(WorldRenderer, DrawsTheSameThroughOpenGlFrameAfterFrame) {
    // Kept for the whole process: closing the OpenGL driver unloads it, and LeakSanitizer then reports what
    // the driver allocated as lost.
    static Display* const display =
        Display::open({.mode = DisplayMode::Offscreen, .width = 640, .height = 360}).release();
    // Mesa's software OpenGL is enough; falling back to SDL's own software renderer would test nothing.
    ASSERT_NE(display->rendererName(), "software")
        << "no OpenGL through EGL (install libegl-mesa0 and libgl1-mesa-dri)";
    SpriteScene scene{display->device(), "Sprites"};
    expectPixels(scene.shoot(display->device()), spritesAt640);
    expectPixels(scene.shoot(display->device()), spritesAt640);
}

TEST(WorldRenderer, ABackdropFarLargerThanTheViewKeepsItsPictureInSoftware) {
    auto display = offscreen(640, 360);
    SpriteScene scene{display->device(), "Backdrop"};
    // Four colours on a sprite of 7200x3600 pixels centred on the view (the software rasteriser used to
    // drop whole triangles of it): each corner of the view shows its own quarter.
    constexpr Probe corners[] = {
        {"top left", 5, 5, "#00ffff"},
        {"top right", 634, 5, "#ffffff"},
        {"bottom left", 5, 354, "#00ff00"},
        {"bottom right", 634, 354, "#ff00ff"},
        {"left of the centre", 300, 170, "#00ffff"},
        {"right of the centre", 340, 190, "#ff00ff"},
    };
    expectPixels(scene.shoot(display->device()), corners);
}

TEST(WorldRenderer, LetterboxesTheGameViewInASquareOutput) {
    auto display = offscreen(1000, 1000);
    SpriteScene scene{display->device(), "Sprites"};
    // The game view is 1000x750 from y = 125 (4:3, the narrowest): the camera's 16:9 box fits its width,
    // 56.25 pixels per world unit, and the view shows more above and below.
    constexpr Probe square[] = {
        {"bar above", 500, 100, "#000000"},
        {"bar below", 500, 900, "#000000"},
        {"top of the game view", 500, 225, "#203040"},
        {"bottom of the game view", 500, 775, "#203040"},
        {"art at the same place of the view", 176, 316, "#ff0000"},
    };
    expectPixels(scene.shoot(display->device()), square);
    EXPECT_EQ(engine::Screen::size(), Vec2(1000, 750));
}

TEST(Screen, TheGameViewFillsOutputsFrom4By3ToUltrawideAndIsCentredBetweenBarsBeyond) {
    struct Case {
        Vec2 output;
        engine::PixelRect view;
    };
    const Case cases[] = {
        {{1280, 720}, {0, 0, 1280, 720}},    {{2340, 1080}, {0, 0, 2340, 1080}},
        {{1024, 768}, {0, 0, 1024, 768}},    {{2520, 1080}, {0, 0, 2520, 1080}},
        {{2560, 1080}, {0, 0, 2560, 1080}},  {{3440, 1440}, {0, 0, 3440, 1440}},
        {{1000, 1000}, {0, 125, 1000, 750}}, {{2000, 500}, {400, 0, 1200, 500}},
    };
    for (const Case& c : cases) {
        const engine::PixelRect view = engine::Screen::letterbox(c.output);
        EXPECT_EQ((glm::vec4{view.x, view.y, view.width, view.height}),
                  (glm::vec4{c.view.x, c.view.y, c.view.width, c.view.height}))
            << c.output.x << "x" << c.output.y;
    }
}

TEST(Camera, ThePointerRayHitsTheColliderDrawnUnderIt) {
    engine::NullRenderDevice device{{640, 360}};
    SpriteScene scene{device, "Sprites"};
    scene.runtime.frame(1.0 / 60);
    const engine::Camera* camera = engine::Camera::main(scene.runtime);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject().name, "Main Camera");

    // Target is drawn at device pixel (536, 288): game-view pixel (536, 72) with the origin at the bottom
    // left.
    const engine::Vec3 target = camera->worldToScreenPoint({6, -3, 0});
    EXPECT_NEAR(target.x, 536, 1e-3);
    EXPECT_NEAR(target.y, 72, 1e-3);
    EXPECT_NEAR(target.z, 10, 1e-3) << "world units in front of the camera";

    struct Case {
        Vec2 pointer;
        const char* hit;
    };
    const Case cases[] = {
        {{536, 72}, "Target"}, {{553, 89}, "Target"}, {{500, 72}, nullptr}, {{536, 100}, nullptr}};
    for (const Case& c : cases) {
        const auto hit = scene.runtime.physics().raycast(camera->screenPointToRay(c.pointer));
        EXPECT_EQ(hit ? hit->gameObject->name : "nothing", c.hit ? c.hit : "nothing")
            << "pointer at " << c.pointer.x << ", " << c.pointer.y;
    }
}
