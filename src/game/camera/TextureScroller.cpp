/*
 * Each update sets the object's x to the camera's x divided by `coef`: a camera at 12 with `coef`
 * 1.2 gives 10.
 */
#include "game/camera/TextureScroller.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"

void TextureScroller::fields(engine::Fields& f) {
    f("coef", coef);
    f("cam", cam);
}

void TextureScroller::update() {
    if (!cam)
        return;
    const engine::Vec3 own = transform().position();
    const float x = cam->transform().position().x / coef;
    if (own.x != x)
        transform().setPosition({x, own.y, own.z});
}
