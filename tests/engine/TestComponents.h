/*
 * Supplies a component that tests attach to game objects to record which hooks the engine calls
 * and to exercise field binding. Each hook override goes through note(), which appends the owner's
 * name and the hook to one shared journal, so calls on several objects form a single sequence. The
 * journal keeps its lines until a caller clears them, whatever happens to the objects.
 */
#pragma once

#include "engine/Collision.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

#include <string>
#include <vector>

// Every hook a Probe sees, as "name:hook", in order.
inline std::vector<std::string>& journal() {
    // An inline function's local static is one object for the whole program, so every source file
    // including this header shares the list.
    static std::vector<std::string> lines;
    return lines;
}

class Probe : public engine::Component {
public:
    static constexpr std::string_view typeId = "Probe";
    std::string_view typeName() const override { return typeId; }

    enum class Mode { calm, wild };

    int count = 3;
    float speed = 1.5f;
    std::string label = "none";
    engine::Vec3 offset{0};
    engine::Color tint{1, 1, 1, 1};
    engine::Ref<engine::GameObject> target;
    engine::Prefab* spawn = nullptr;
    engine::Ref<Probe> peer;
    Mode mode = Mode::calm;
    std::vector<engine::Ref<engine::GameObject>> group;

    void fields(engine::Fields& f) override {
        f("count", count);
        f("speed", speed);
        f("label", label);
        f("offset", offset);
        f("tint", tint);
        f("target", target);
        f("spawn", spawn);
        f("peer", peer);
        // A value added to Mode needs its pair here to have a name.
        f("mode", mode, {{"calm", Mode::calm}, {"wild", Mode::wild}});
        f("group", group);
    }

    void note(const std::string& what) const { journal().push_back(gameObject().name + ":" + what); }

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onCollisionEnter(const engine::Collision& collision) override {
        // When "A" receives a collision whose gameObject is "B", the line reads "A:hit B".
        note("hit " + collision.gameObject->name);
        contacts.push_back(collision.contacts);
    }

    // Holds one inner list per onCollisionEnter call, in call order; fields() leaves it out.
    std::vector<std::vector<engine::ContactPoint>> contacts;
};
