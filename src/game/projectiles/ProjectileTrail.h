#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {
class Prefab;
}

// A fading trail behind a flying projectile: `count` puffs (copies of `puff`, made before the first frame
// as objects of their own, so the flying body keeps no children) sit where the projectile was over the
// last `count` × `spacing` seconds, the older the smaller and fainter. Once the projectile comes to rest the
// trail fades out where it is; the puffs go with the projectile.
class ProjectileTrail : public engine::Component {
public:
    static constexpr std::string_view typeId = "ProjectileTrail";
    std::string_view typeName() const override { return typeId; }
    void fields(engine::Fields& f) override;
    void start() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

    engine::Prefab* puff = nullptr;
    int count = 10;
    // Seconds of flight between two puffs.
    float spacing = 0.03f;
    // Seconds a trail takes to fade once the projectile has stopped.
    float fadeSeconds = 0.3f;

private:
    void show(float fade);

    std::vector<engine::Ref<engine::GameObject>> puffs;
    // The newest point first.
    std::vector<engine::Vec3> points;
    float sinceLast = 0;
    float stoppedFor = 0;
    engine::Color puffColor{1};
    engine::Vec2 puffSize{0};
};
