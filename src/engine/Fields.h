#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"

#include <array>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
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

// Marks a designer field that the component cannot do without: a reference that must name something, a
// list that must hold at least one entry, each naming something. A scene or template that leaves one
// unset is refused at load, naming the file, the object and the field.
struct Required {};
inline constexpr Required required{};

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
//         f("arrow", arrow, required);    // a load error when the scene leaves it unset
//         f("skillLevel", skillLevel, {{"easy", easy}, {"hard", hard}});
//     }
//
// The type comes from the member, the default from its initial value. The scene loader fills the fields;
// the same walk writes debug dumps.
class Fields {
public:
    virtual ~Fields() = default;
    virtual void visit(std::string_view name, FieldSlot slot) = 0;
    // Asks, once every reference is resolved, whether a required field is set: a problem, or nothing.
    virtual void require(std::string_view, std::function<std::optional<std::string>()>) {}

    template <class T> void operator()(std::string_view name, T& value, Required) {
        (*this)(name, value);
        require(name, [&value] { return unset(value); });
    }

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
        enumeration(name, value, names);
    }

    // The same with the names kept in a table of the class, for others to read too.
    template <Enumeration E, std::size_t N>
    void operator()(std::string_view name, E& value,
                    const std::array<std::pair<std::string_view, E>, N>& names) {
        enumeration(name, value, names);
    }

private:
    template <class E, class Names> void enumeration(std::string_view name, E& value, const Names& names) {
        EnumSlot slot;
        for (const auto& [text, entry] : names)
            slot.names.emplace_back(std::string{text}, static_cast<int>(entry));
        slot.set = [&value](int entry) { value = static_cast<E>(entry); };
        slot.get = [&value] { return static_cast<int>(value); };
        visit(name, std::move(slot));
    }

    template <class T> static std::optional<std::string> unset(const T* value) {
        return value ? std::nullopt : std::optional<std::string>{"is required but names nothing"};
    }
    template <class T> static std::optional<std::string> unset(const Ref<T>& value) {
        return value ? std::nullopt : std::optional<std::string>{"is required but names nothing"};
    }
    template <class T> static std::optional<std::string> unset(const std::vector<T>& values) {
        if (values.empty())
            return "is required but lists nothing";
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!values[i])
                return "entry " + std::to_string(i) + " names nothing";
        return std::nullopt;
    }

    template <class T> static T* findOn(GameObject& object);
    static const GameObject* ownerOf(const Component* component);
};

} // namespace engine

#include "engine/GameObject.h"

template <class T> T* engine::Fields::findOn(GameObject& object) { return object.getComponent<T>(); }
