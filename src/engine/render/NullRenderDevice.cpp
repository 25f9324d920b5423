/*
 * Keeps sizes and no pixels: a texture remembers only its width and height, and the game view is
 * worked out from the output size by Screen::letterbox.
 */
#include "engine/render/NullRenderDevice.h"

#include "engine/Log.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

class NullTexture : public DeviceTexture {
public:
    explicit NullTexture(const Image& image) : w(image.width), h(image.height) {}
    int width() const override { return w; }
    int height() const override { return h; }
    int w;
    int h;
};

} // namespace

PixelRect NullRenderDevice::gameView() const { return Screen::letterbox(size); }

std::unique_ptr<DeviceTexture> NullRenderDevice::createTexture(const Image& image) {
    return std::make_unique<NullTexture>(image);
}

void NullRenderDevice::updateTexture(DeviceTexture& texture, const Image& image) {
    // The cast is unchecked, so the texture must come from this class's createTexture; one of
    // another type would be undefined behaviour.
    auto& own = static_cast<NullTexture&>(texture);
    own.w = image.width;
    own.h = image.height;
}

bool NullRenderDevice::saveScreenshot(const std::filesystem::path& file) {
    logError("no screenshot " + file.string() + ": nothing is drawn without a display");
    return false;
}

} // namespace engine
