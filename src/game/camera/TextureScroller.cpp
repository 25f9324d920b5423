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
    transform().setPosition({cam->transform().position().x / coef, own.y, own.z});
}
