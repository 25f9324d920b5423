#pragma once

#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/UiLayout.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class DeviceTexture;
class RenderDevice;
} // namespace engine

namespace engine::ui {

class Button;
class TextRasterizer;
class TextTextureCache;
struct UiElement;

// A text as the renderer draws it this frame. Transient.
struct DrawnText {
    const GameObject* object = nullptr;
    std::string text;
    // Pixels to the em, and the font it is drawn in.
    int pixelSize = 0;
    FontFace face = FontFace::Display;
    // Its object's rectangle and the drawn glyphs' size, game-view pixels; game-view pixels per reference
    // pixel.
    Rect box;
    float unitScale = 1;
    Vec2 size{0};
};

// Lays out and draws the UI of one runtime: world-space labels, then every enabled screen canvas. It joins
// the runtime's drawers when made (after the world renderer, so the UI lies over the world) and its UI
// drawers, whose newest is current(); it leaves both when destroyed, in whatever order drawers go. Clicks are
// not its business: the runtime routes them right after reading input, so no game code runs while a frame is
// drawn. It tells the runtime its device's game-view size when made and every frame. The runtime and the
// device must outlive it. Pointer positions are game-view pixels with the origin at the bottom left, as in
// InputState.
class UiRenderer : public FrameDrawer {
public:
    UiRenderer(Runtime& runtime, RenderDevice& device);
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The newest renderer alive on the current runtime; null when there is none (logic runs without UI).
    static UiRenderer* current();

    void draw() override;

    // Whether the pointer is over a UI element that catches it, as the UI is now.
    // (The focus ring of FocusNavigator is drawn over the UI, around the focused button.)
    bool pointerOverUi() const;
    // Every text that would be drawn now, in drawing order: the name of its object and the text.
    std::vector<std::pair<std::string, std::string>> visibleTexts() const;
    // Every text that would be drawn now, as it would be drawn, in drawing order.
    std::vector<DrawnText> drawnTexts();
    // The centre of a laid-out UI object, found by name or path; empty when it is not shown.
    std::optional<Vec2> centreOf(std::string_view nameOrPath) const;

private:
    Vec2 viewSize() const;
    UiLayout layout() const;
    void drawElement(const UiElement& element, const Button* underPointer);
    void drawImage(const UiElement& element, Color tint);
    void drawText(const UiElement& element);
    // The texture of the element's text and its em in pixels; null when it draws nothing.
    std::pair<const DeviceTexture*, int> textTexture(const UiElement& element);
    void drawFocusRing(const Rect& around);
    void drawQuad(const DeviceTexture* texture, const Rect& rect, Vec2 uvTopLeft, Vec2 uvBottomRight,
                  Color color);

    Runtime& runtime;
    RenderDevice& device;
    std::unique_ptr<TextRasterizer> rasterizer;
    std::unique_ptr<TextTextureCache> textTextures;
    Registration<UiRenderer> asUiDrawer;
};

// Whether the pointer is over UI of the current runtime that catches it, drawn or not.
bool pointerOverUi();

} // namespace engine::ui
