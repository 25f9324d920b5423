#include "game/camera/StandOnGround.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "game/camera/CurvedGround.h"

void StandOnGround::fields(engine::Fields& f) {
    f("ground", ground);
    f("figures", figures);
    f("footHeight", footHeight);
}

void StandOnGround::placeFigures() {
    if (!ground || !ground->isActiveAndEnabled())
        return;
    for (const engine::Ref<engine::GameObject>& figure : figures) {
        if (!figure)
            continue;
        const engine::Vec3 at = figure->transform().position();
        const float height = ground->surfaceHeight(at.x) + footHeight;
        // Moving a figure moves its hit zones in the physics world: only when it has moved.
        if (at.y != height)
            figure->transform().setPosition({at.x, height, at.z});
    }
}
