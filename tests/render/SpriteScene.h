#pragma once

#include "TestFolder.h"
#include "engine/AssetLibrary.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/render/Display.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/WorldRenderer.h"

#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

inline const std::filesystem::path fixtures{LONGDRAW_TEST_FIXTURES};

// The fixture art as the runtime's asset library: textures only.
class FixtureArt : public engine::AssetLibrary {
public:
    explicit FixtureArt(engine::TextureLibrary& textures) : textures(textures) {}
    engine::Texture* texture(std::string_view name) override { return textures.texture(name); }
    engine::AudioClip* sound(std::string_view) override { return nullptr; }

private:
    engine::TextureLibrary& textures;
};

// A headless runtime on the fixture assets drawing one scene onto a device, as the app wires them.
class SpriteScene {
public:
    SpriteScene(engine::RenderDevice& device, const std::string& scene)
        : folder(testFolder()), settings(folder / "prefs"), runtime(engine::Resources{fixtures}, settings),
          textures(device, fixtures / "art"), art(textures), world(runtime, device) {
        runtime.setAssetLibrary(&art);
        runtime.loadSceneNow(scene);
    }

    // One frame, and what it drew as read back from the screenshot's PNG.
    engine::Image shoot(engine::RenderDevice& device) {
        runtime.frame(1.0 / 60);
        const auto file = folder / "shot.png";
        EXPECT_TRUE(device.saveScreenshot(file));
        device.present();
        return readPng(file);
    }

    static engine::Image readPng(const std::filesystem::path& file) {
        engine::Image image;
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded)
            return image;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        image.width = rgba->w;
        image.height = rgba->h;
        image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                        static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                        static_cast<std::size_t>(rgba->w) * 4);
        SDL_FreeSurface(rgba);
        return image;
    }

    std::filesystem::path folder;
    engine::SettingsStore settings;
    engine::Runtime runtime;
    engine::TextureLibrary textures;
    FixtureArt art;
    engine::WorldRenderer world;
};

// "#rrggbb" of the pixel at (x, y), device pixels from the top left.
inline std::string pixelAt(const engine::Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return "outside";
    const std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", p[0], p[1], p[2]);
    return text;
}

// Whether the pixel is `expected` ("#rrggbb") give or take rounding in the renderer.
inline bool looksLike(const std::string& actual, const std::string& expected) {
    if (actual.size() != 7 || expected.size() != 7)
        return actual == expected;
    for (std::size_t i = 1; i < 7; i += 2)
        if (std::abs(std::stoi(actual.substr(i, 2), nullptr, 16) -
                     std::stoi(expected.substr(i, 2), nullptr, 16)) > 2)
            return false;
    return true;
}
