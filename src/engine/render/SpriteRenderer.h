#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Material.h"

#include <vector>

namespace engine {

class Texture;

// A flat rectangle in its object's local x-y plane, carried by the object's full transform (so a turn of
// 180 degrees about y mirrors it) and drawn by the world renderer while its object is active, the
// component enabled and `visible` set.
// Drawing order, back to front: lower sortingOrder first; within one sortingOrder, farther from the camera
// (along its forward axis, measured at the object's position) first.
class SpriteRenderer : public Component {
public:
    static constexpr std::string_view typeId = "SpriteRenderer";
    std::string_view typeName() const override { return typeId; }
    void fields(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // Null draws the rectangle in plain `color`. Owned by the texture library.
    Texture* texture = nullptr;
    // Width and height in world units, before the object's scale.
    Vec2 size{1};
    // The point of the rectangle at the object's position: (0, 0) its bottom left, (1, 1) its top right.
    Vec2 pivot{0.5f};
    // Multiplies the texture's colours.
    Color color{1};
    int sortingOrder = 0;
    bool visible = true;
    // This renderer's own: changing it changes no other renderer.
    Material material;

    // Every renderer switched on in the current runtime, in the order they were switched on.
    static const std::vector<SpriteRenderer*>& enabledRenderers();
};

} // namespace engine
