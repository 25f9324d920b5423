/*
 * Writes a component's current field values into a JSON object by handing a FieldWriter to the
 * component's fields() walk. For each slot, visit picks the write overload that fits its type.
 * References to objects, components and prefabs come out as names, or as null when unset.
 */
#include "engine/Fields.h"

#include "engine/FieldDump.h"
#include "engine/Prefab.h"

namespace engine {

// The reference behind a ComponentSlot may be unset, so a null component gives a null owner
// instead of being followed.
const GameObject* Fields::ownerOf(const Component* component) {
    return component ? &component->gameObject() : nullptr;
}

namespace {

class FieldWriter : public Fields {
public:
    // Starts as an empty object, so a component without fields dumps as {} and not as null.
    nlohmann::json values = nlohmann::json::object();

    void visit(std::string_view name, FieldSlot slot) override {
        values[std::string{name}] = std::visit([](auto& target) { return write(target); }, slot);
    }

private:
    static nlohmann::json write(bool* value) { return *value; }
    static nlohmann::json write(int* value) { return *value; }
    static nlohmann::json write(float* value) { return *value; }
    static nlohmann::json write(std::string* value) { return *value; }
    template <int N> static nlohmann::json write(glm::vec<N, float>* value) {
        nlohmann::json array = nlohmann::json::array();
        for (int i = 0; i < N; ++i)
            array.push_back((*value)[i]);
        return array;
    }
    static nlohmann::json write(Ref<GameObject>* value) {
        return *value ? nlohmann::json((*value)->name) : nullptr;
    }
    static nlohmann::json write(Prefab** value) { return *value ? nlohmann::json((*value)->name) : nullptr; }
    // Textures and sounds carry their names in the presentation layer; a dump only says whether one is set.
    static nlohmann::json write(Texture** value) { return *value != nullptr; }
    static nlohmann::json write(AudioClip** value) { return *value != nullptr; }
    static nlohmann::json write(ComponentSlot& slot) {
        const GameObject* owner = slot.current();
        return owner ? nlohmann::json(owner->name) : nullptr;
    }
    static nlohmann::json write(EnumSlot& slot) {
        // The first name that carries the current number wins; a number that no name carries is
        // written as it is.
        for (const auto& [text, entry] : slot.names)
            if (entry == slot.get())
                return text;
        return slot.get();
    }
    template <class T> static nlohmann::json write(std::vector<T>* values) {
        nlohmann::json array = nlohmann::json::array();
        // Passing the element's address reuses the overload for its type, so a list of prefabs
        // becomes a list of names, with null for an empty entry.
        for (T& value : *values)
            array.push_back(write(&value));
        return array;
    }
};

} // namespace

nlohmann::json dumpFields(Component& component) {
    FieldWriter writer;
    component.fields(writer);
    return writer.values;
}

} // namespace engine
