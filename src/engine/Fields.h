#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"

#include <concepts>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class AudioClip;
class Component;
class GameObject;
class Prefab;
class Texture;

// A field that refers to a component on another object: the loader finds the object by name and takes
// the first component of the wanted type on it.
struct ComponentSlot {
    std::string_view typeName;
    std::function<bool(GameObject&)> assign;
    std::function<const GameObject*()> current;
};

// An enumeration stored by its designer name.
struct EnumSlot {
    std::vector<std::pair<std::string, int>> names;
    std::function<void(int)> set;
    std::function<int()> get;
};

// Fields that name scene objects are handles (Ref), so a component never keeps a pointer to an object
// that may go before it. Templates, textures and sounds live as long as the run, so they are pointers.
using FieldSlot = std::variant<bool*, int*, float*, std::string*, Vec2*, Vec3*, Color*, Ref<GameObject>*,
                               Prefab**, Texture**, AudioClip**, ComponentSlot, EnumSlot, std::vector<float>*,
                               std::vector<Vec3>*, std::vector<Ref<GameObject>>*, std::vector<Prefab*>*,
                               std::vector<Texture*>*, std::vector<AudioClip*>*>;

template <class T>
concept PlainField = std::constructible_from<FieldSlot, T*>;
// Asset pointers are plain fields; ruling them out first spares completing their types here.
template <class T>
concept ComponentType = !PlainField<T*> && std::derived_from<T, Component>;
template <class E>
concept Enumeration = std::is_enum_v<E>;

// Walks the designer fields of one component. A component declares each field once:
//
//     void fields(Fields& f) override {
//         f("speed", speed);
//         f("spawn", spawn);              // a Prefab*
//         f("pivot", pivot);              // a Ref<GameObject>, or a Ref<Text> for a component on it
//         f("skillLevel", skillLevel, {{"easy", easy}, {"hard", hard}});
//     }
//
// The type comes from the member, the default from its initial value. The scene loader fills the fields;
// the same walk writes debug dumps.
class Fields {
public:
    virtual ~Fields() = default;
    virtual void visit(std::string_view name, FieldSlot slot) = 0;

    template <PlainField T> void operator()(std::string_view name, T& value) {
        visit(name, FieldSlot{&value});
    }

    template <ComponentType T> void operator()(std::string_view name, Ref<T>& value) {
        visit(name, ComponentSlot{T::typeId,
                                  [&value](GameObject& object) {
                                      value = findOn<T>(object);
                                      return static_cast<bool>(value);
                                  },
                                  [&value]() -> const GameObject* { return ownerOf(value.get()); }});
    }

    template <Enumeration E>
    void operator()(std::string_view name, E& value, std::initializer_list<std::pair<const char*, E>> names) {
        EnumSlot slot;
        for (const auto& [text, entry] : names)
            slot.names.emplace_back(text, static_cast<int>(entry));
        slot.set = [&value](int entry) { value = static_cast<E>(entry); };
        slot.get = [&value] { return static_cast<int>(value); };
        visit(name, std::move(slot));
    }

private:
    template <class T> static T* findOn(GameObject& object);
    static const GameObject* ownerOf(const Component* component);
};

} // namespace engine

#include "engine/GameObject.h"

template <class T> T* engine::Fields::findOn(GameObject& object) { return object.getComponent<T>(); }
