/*
 * Lays the runtime's UI out afresh for each frame and turns it into quads for the device, in
 * layout order so that later elements cover earlier ones. An element gives its image first and
 * then its text, whose pixels come from the texture cache and go through the same quad function.
 * The queries about the pointer and the texts make a layout of their own, so they answer for the
 * UI as it is when asked, not as last drawn.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/ui/TextTextureCache.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::ui {

// The cache keeps a reference to the rasterizer, so the rasterizer is made first and, as the
// earlier member, destroyed last. The screen size is set here already so that a layout asked for
// before the first frame has it.
UiRenderer::UiRenderer(Runtime& runtime, RenderDevice& device)
    : FrameDrawer(runtime), runtime(runtime), device(device),
      rasterizer(std::make_unique<TextRasterizer>(runtime.resources().root(), runtime.resources().font())),
      textTextures(std::make_unique<TextTextureCache>(device, *rasterizer)),
      asUiDrawer(runtime.uiDrawers(), *this) {
    runtime.setScreenSize(viewSize());
}

// Defined here because the owned rasterizer and texture cache are only complete types in this
// file.
UiRenderer::~UiRenderer() = default;

UiRenderer* UiRenderer::current() { return Runtime::current().uiDrawer(); }

Vec2 UiRenderer::viewSize() const {
    const PixelRect view = device.gameView();
    return {view.width, view.height};
}

UiLayout UiRenderer::layout() const { return UiLayout::of(runtime); }

void UiRenderer::draw() {
    // Comes before the early return, so the runtime learns of a resize even while the device shows
    // nothing.
    runtime.setScreenSize(viewSize());
    if (device.showsNothing())
        return;
    const UiLayout now = layout();
    // Looked up once for the whole frame; every button's tint is then judged against the same
    // pointer target.
    const Button* underPointer = now.buttonAt(runtime.input().pointer);
    for (const UiElement& element : now.elements())
        drawElement(element, underPointer);
    // A second pass after all elements, so that nothing drawn later can cover the ring.
    if (runtime.focusNavigator().ringShown())
        for (const UiElement& element : now.elements())
            if (const Button* button = element.object->getComponent<Button>(); button && button->hasFocus())
                drawFocusRing(element.rect());
    // Must follow the drawing: textures asked for in this frame are kept and the others dropped. A
    // frame that returned early does not sweep, so it costs no textures.
    textTextures->sweep();
}

// The ring is 6% of the button's height, at least 3 pixels: a height of 100 gives 6, while 40
// gives 2.4, rounded to 2 and raised to 3.
void UiRenderer::drawFocusRing(const Rect& around) {
    // A light ring with a dark edge shows on every colour of button and backdrop.
    const float width = std::max(3.0f, std::round(around.size().y * 0.06f));
    // Builds a frame from four strips. The lower and upper ones span the full outer width and the
    // side ones only the inner height, so no corner is drawn twice, which would show with a
    // translucent colour.
    const auto ring = [this](const Rect& inner, float thickness, Color color) {
        const Rect outer{inner.min - Vec2{thickness}, inner.max + Vec2{thickness}};
        drawQuad(nullptr, {outer.min, {outer.max.x, inner.min.y}}, {0, 0}, {1, 1}, color);
        drawQuad(nullptr, {{outer.min.x, inner.max.y}, outer.max}, {0, 0}, {1, 1}, color);
        drawQuad(nullptr, {{outer.min.x, inner.min.y}, {inner.min.x, inner.max.y}}, {0, 0}, {1, 1}, color);
        drawQuad(nullptr, {{inner.max.x, inner.min.y}, {outer.max.x, inner.max.y}}, {0, 0}, {1, 1}, color);
    };
    // Leaves a gap of 2 pixels between the button and the ring. The dark edge then begins where
    // the light ring ends, so a 6 pixel ring reaches 10 pixels out in all.
    const Rect inner{around.min - Vec2{2}, around.max + Vec2{2}};
    ring(inner, width, Color{1, 0.85f, 0.2f, 1});
    ring({inner.min - Vec2{width}, inner.max + Vec2{width}}, 2, Color{0.1f, 0.1f, 0.1f, 0.9f});
}

void UiRenderer::drawElement(const UiElement& element, const Button* underPointer) {
    if (element.inWorld) {
        drawText(element);
        return;
    }
    // White leaves the image's colour as it is, which is what an object without an enabled button
    // gets. For an enabled one, being unable to take clicks wins over being pressed. The text is
    // never tinted.
    Color tint{1};
    if (const Button* button = element.object->getComponent<Button>(); button && button->enabled())
        tint = !button->canTakeClicks() ? button->disabledColor
               : runtime.pointerRouter().showsPressed(*button, underPointer, runtime.input())
                   ? button->pressedColor
                   : button->normalColor;
    drawImage(element, tint);
    drawText(element);
}

void UiRenderer::drawImage(const UiElement& element, Color tint) {
    const Image* image = element.object->getComponent<Image>();
    if (!image || !image->enabled())
        return;
    Color color = image->color * tint;
    color.a *= element.alpha;
    const float fill = std::clamp(image->drawnFill(), 0.0f, 1.0f);
    // Null has two meanings here: an image without a texture is drawn as a plain coloured
    // rectangle, but one whose texture has no device texture is skipped rather than shown as a
    // blank block.
    const DeviceTexture* page = image->texture ? image->texture->deviceTexture() : nullptr;
    if (color.a <= 0 || fill <= 0 || (image->texture && !page))
        return;
    // The fill keeps the part of the rectangle, and of the picture, nearest the origin.
    Rect rect = element.rect();
    // Rectangle and picture are cut alike, so the picture is cropped and not squeezed. At a width
    // of 200 and a fill of 0.25 the cut is 150: from the left, u runs from 0 to 0.25 over the
    // first 50 pixels; otherwise from 0.75 to 1 over the last 50.
    const float cut = rect.size().x * (1 - fill);
    float uLeft = 0;
    float uRight = 1;
    if (image->fillOrigin == Image::FillOrigin::Left) {
        rect.max.x -= cut;
        uRight = fill;
    } else {
        rect.min.x += cut;
        uLeft = 1 - fill;
    }
    // Page coordinates have v = 1 at the top edge, unlike text textures, whose top is v = 0.
    if (page)
        drawQuad(page, rect, image->texture->pageUv({uLeft, 1}), image->texture->pageUv({uRight, 0}), color);
    else
        drawQuad(nullptr, rect, {uLeft, 0}, {uRight, 1}, color);
}

// Shared by drawing and drawnTexts, so both agree on what is shown. Asking also marks the texture
// as used, and the pointer is good only until a sweep drops it. A fully transparent text gives
// null, and with it go its shadow and outline.
std::pair<const DeviceTexture*, int> UiRenderer::textTexture(const UiElement& element) {
    const Text* text = element.object->getComponent<Text>();
    if (!text || !text->enabled() || text->text.empty() || text->color.a * element.alpha <= 0)
        return {nullptr, 0};
    const int pixelSize = text->pixelSize(element.unitScale, device.pixelsPerPoint());
    if (pixelSize <= 0)
        return {nullptr, 0};
    return {textTextures->texture(text->text, pixelSize, text->horizontalAlignment(), text->font), pixelSize};
}

void UiRenderer::drawText(const UiElement& element) {
    const auto [texture, pixelSize] = textTexture(element);
    if (!texture)
        return;
    const Text* text = element.object->getComponent<Text>();
    Color color = text->color;
    color.a *= element.alpha;
    const int align = text->horizontalAlignment();
    // Placed in layout space, so a scaled button grows its label with it.
    const Rect box = element.layout;
    const Vec2 size{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    const Vec2 slack = box.size() - size;
    // Turns alignments of -1, 0 and 1 into shares 0, 0.5 and 1 of the free space. An 80 pixel text
    // centred in a box of 200 starts at 60; one of 260 has a slack of -60, starts at -30 and so
    // overhangs both sides equally.
    const Vec2 place{static_cast<float>(align + 1) * 0.5f,
                     static_cast<float>(text->verticalAlignment() + 1) * 0.5f};
    // Whole pixels keep unscaled glyphs sharp.
    const Vec2 min = glm::round(box.min + slack * place);
    // A copy of the element with its layout replaced for each quad, so shadow, outline and text
    // all get the element's own scale and offset.
    UiElement quad = element;
    const auto under = [&](const DeviceTexture* art, Vec2 at, Color tint) {
        tint.a *= element.alpha;
        if (!art || tint.a <= 0)
            return;
        quad.layout = {at, at + Vec2{static_cast<float>(art->width()), static_cast<float>(art->height())}};
        drawQuad(art, quad.rect(), {0, 0}, {1, 1}, tint);
    };
    // Shadow, outline and text are drawn in this order, each over the one before.
    if (text->shadowColor.a > 0)
        under(texture, min + glm::round(text->shadowOffset * element.unitScale), text->shadowColor);
    // A width of 1.5 at a unit scale of 2 gives a ring of 3 pixels. That texture is 6 larger each
    // way, so moving it by 3 centres it on the text. A width that rounds to 0 draws no outline.
    if (const int ring = static_cast<int>(std::lround(text->outlineWidth * element.unitScale));
        text->outlineColor.a > 0 && ring > 0)
        under(textTextures->texture(text->text, pixelSize, align, text->font, ring),
              min - Vec2{static_cast<float>(ring)}, text->outlineColor);
    quad.layout = {min, min + size};
    drawQuad(texture, quad.rect(), {0, 0}, {1, 1}, color);
}

// In a view 720 high that starts 40 below the device's top, a rectangle from y 100 to 150 gets its
// top at 40 + 720 - 150 = 610 and its bottom at 660.
void UiRenderer::drawQuad(const DeviceTexture* texture, const Rect& rect, Vec2 uvTopLeft, Vec2 uvBottomRight,
                          Color color) {
    const PixelRect view = device.gameView();
    // Game-view pixels (origin bottom left, y up) to device pixels (origin top left, y down).
    const float left = view.x + rect.min.x;
    const float right = view.x + rect.max.x;
    const float top = view.y + view.height - rect.max.y;
    const float bottom = view.y + view.height - rect.min.y;
    const std::array<Vertex, 4> corners{{
        {{left, top}, color, uvTopLeft},
        {{right, top}, color, {uvBottomRight.x, uvTopLeft.y}},
        {{right, bottom}, color, uvBottomRight},
        {{left, bottom}, color, {uvTopLeft.x, uvBottomRight.y}},
    }};
    // Two triangles that share the diagonal from top left to bottom right.
    static constexpr std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    device.drawTriangles(texture, corners, indices);
}

bool UiRenderer::pointerOverUi() const { return layout().catcherAt(runtime.input().pointer) != nullptr; }

// Tests the texts itself instead of calling textTexture, so nothing is rasterized and the cache
// stays untouched.
std::vector<std::pair<std::string, std::string>> UiRenderer::visibleTexts() const {
    std::vector<std::pair<std::string, std::string>> texts;
    const UiLayout now = layout();
    for (const UiElement& element : now.elements()) {
        const Text* text = element.object->getComponent<Text>();
        if (text && text->enabled() && !text->text.empty() && text->color.a * element.alpha > 0)
            texts.emplace_back(element.object->name, text->text);
    }
    return texts;
}

// May rasterize texts and marks their textures as used until the next sweep. The size takes the
// absolute scale, since a mirrored element has a negative one: 80 pixels at -1.5 are 120 wide.
std::vector<DrawnText> UiRenderer::drawnTexts() {
    std::vector<DrawnText> drawn;
    const UiLayout now = layout();
    for (const UiElement& element : now.elements()) {
        const auto [texture, pixelSize] = textTexture(element);
        if (!texture)
            continue;
        const Text& text = *element.object->getComponent<Text>();
        const Vec2 size{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
        drawn.push_back({element.object, text.text, pixelSize, rasterizer->faceFor(text.text, text.font),
                         element.rect(), element.unitScale, size * glm::abs(element.scale)});
    }
    return drawn;
}

std::optional<Vec2> UiRenderer::centreOf(std::string_view nameOrPath) const {
    const GameObject* object = runtime.find(nameOrPath);
    if (!object)
        return std::nullopt;
    const UiLayout now = layout();
    const UiElement* element = now.find(*object);
    if (!element)
        return std::nullopt;
    return element->rect().centre();
}

// Needs no renderer, only the runtime's own screen size and input, so it also works where none was
// made.
bool pointerOverUi() {
    const Runtime& runtime = Runtime::current();
    return UiLayout::of(runtime).catcherAt(runtime.input().pointer) != nullptr;
}

} // namespace engine::ui
