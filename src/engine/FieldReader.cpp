/*
 * Turns one component's JSON description into field values by acting as the visitor of the
 * component's own fields() walk. readFields builds a FieldReader, lets the component hand it its
 * fields, then rejects the keys that no field claimed. Plain values are checked and stored during
 * the walk, while names of objects, components, prefabs, textures and sounds are queued on the
 * SceneLoader and looked up later. The queued work writes through pointers into the component, so
 * the component has to stay where it is until that work has run.
 */
#include "engine/FieldReader.h"

#include "engine/AssetLibrary.h"
#include "engine/Fields.h"
#include "engine/JsonValues.h"
#include "engine/LoadError.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"

#include <limits>
#include <optional>
#include <set>

namespace engine {

namespace {

// Fills one component's fields from its JSON description; references wait in the loader's pending list.
class FieldReader : public Fields {
public:
    FieldReader(SceneLoader& loader, GameObject& object, const json& description)
        : loader(loader), object(object), description(description) {}

    void visit(std::string_view name, FieldSlot slot) override {
        const auto found = description.find(std::string{name});
        // A field absent from the JSON keeps the value its member already has.
        if (found == description.end())
            return;
        // The key is noted for rejectUnknown and the name for fail before any read can report a
        // problem.
        used.insert(std::string{name});
        field = std::string{name};
        std::visit([this, &found](auto& target) { read(target, *found); }, slot);
    }

    // Fields calls this right after visiting the field, whether or not the JSON has it, so the
    // check queues behind the field's own lookup and also covers a field left out. The lambda
    // holds the loader and the object but not the reader, which is a local of readFields and gone
    // by the time it runs.
    void require(std::string_view name, std::function<std::optional<std::string>()> problem) override {
        loader.resolveLater([this_loader = &loader, obj = &object, field = std::string{name}, problem] {
            if (const auto found = problem())
                this_loader->fail(obj, field, *found);
        });
    }

    // Must run after the walk, since used is complete only then. The key "type" is let through
    // because no field claims it.
    void rejectUnknown(const std::string& typeName) const {
        for (const auto& [key, value] : description.items())
            if (key != "type" && !used.contains(key))
                loader.fail(&object, key, "no such field on " + typeName);
    }

private:
    // The read overloads use the value straight after a failed check, as with *number, so this
    // must not return to them.
    [[noreturn]] void fail(const std::string& problem) const { loader.fail(&object, field, problem); }
    std::function<void(std::string)> failer() const {
        return [this](const std::string& problem) { fail(problem); };
    }

    void read(bool* target, const json& value) {
        if (!value.is_boolean())
            fail("expected true or false, found " + describe(value));
        *target = value.get<bool>();
    }
    void read(int* target, const json& value) {
        const auto number =
            readWholeNumber(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (!number)
            fail("expected a whole number from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
                 std::to_string(std::numeric_limits<int>::max()) + ", found " + describe(value));
        *target = *number;
    }
    void read(float* target, const json& value) {
        if (!value.is_number())
            fail("expected a number, found " + describe(value));
        // A JSON number can fit a double and still be too large for a float: 1e39 gets past the
        // check above and is refused below.
        const std::optional<float> number = readFiniteFloat(value);
        if (!number)
            fail("the number " + describe(value) + " is out of range (at most 3.4e38 either way)");
        *target = *number;
    }
    void read(std::string* target, const json& value) {
        if (!value.is_string())
            fail("expected a text, found " + describe(value));
        *target = value.get<std::string>();
    }
    void read(Vec2* target, const json& value) { *target = readVector<2>(value, failer()); }
    void read(Vec3* target, const json& value) { *target = readVector<3>(value, failer()); }
    void read(Color* target, const json& value) { *target = readColor(value, failer()); }

    void read(EnumSlot& slot, const json& value) {
        // Collects the names passed over on the way, for the message. With the names easy and
        // hard, the value "medium" matches neither and the text ends in "(one of: easy, hard)".
        std::string known;
        for (const auto& [text, entry] : slot.names) {
            if (value.is_string() && value.get<std::string>() == text) {
                slot.set(entry);
                return;
            }
            known += (known.empty() ? "" : ", ") + text;
        }
        fail("unknown value " + describe(value) + " (one of: " + known + ")");
    }

    // A reference: a name now, a pointer once every object exists. Null clears it.
    template <class Resolve> void defer(const json& value, Resolve resolve) {
        if (value.is_null())
            return;
        if (!value.is_string())
            fail("expected a name, found " + describe(value));
        // The field name is copied because the next visit overwrites it, and the text is copied so
        // that the queued lookup does not depend on the JSON value.
        loader.resolveLater([this_loader = &loader, obj = &object, name = field,
                             text = value.get<std::string>(), resolve]() mutable {
            if (const auto problem = resolve(text))
                this_loader->fail(obj, name, *problem);
        });
    }

    using Problem = std::optional<std::string>;

    void read(Ref<GameObject>* target, const json& value) {
        defer(value, [target, &loader = loader](const std::string& name) -> Problem {
            *target = loader.findByName(name);
            return *target ? Problem{} : Problem{"no object named \"" + name + "\""};
        });
    }
    void read(ComponentSlot& slot, const json& value) {
        // The slot lives only as long as this visit, so its assign function and type name are
        // copied into the lambda. assign returns false when the named object lacks the wanted
        // component, which gives the second message.
        defer(value,
              [assign = slot.assign, type = std::string{slot.typeName},
               &loader = loader](const std::string& name) -> Problem {
                  GameObject* target = loader.findByName(name);
                  if (!target)
                      return "no object named \"" + name + "\"";
                  if (!assign(*target))
                      return "object \"" + name + "\" has no " + type;
                  return {};
              });
    }
    void read(Prefab** target, const json& value) {
        defer(value, [target, &loader = loader](const std::string& name) -> Problem {
            // A LoadError from the template becomes plain problem text here, so that defer reports
            // it under the object and field that named the template.
            try {
                *target = const_cast<Prefab*>(&loader.runtime().prefab(name));
                // What the template itself names is checked now too, not at its first copy.
                loader.runtime().checkTemplate(**target);
            } catch (const LoadError& error) {
                return std::string{error.what()};
            }
            return {};
        });
    }
    void read(Texture** target, const json& value) {
        defer(value, [target, &loader = loader](const std::string& name) -> Problem {
            // Without an asset library the result is null, so the name is reported as not found.
            AssetLibrary* library = loader.runtime().assetLibrary();
            *target = library ? library->texture(name) : nullptr;
            return *target ? Problem{} : Problem{"no texture named \"" + name + "\""};
        });
    }
    void read(AudioClip** target, const json& value) {
        defer(value, [target, &loader = loader](const std::string& name) -> Problem {
            AssetLibrary* library = loader.runtime().assetLibrary();
            *target = library ? library->sound(name) : nullptr;
            return *target ? Problem{} : Problem{"no sound named \"" + name + "\""};
        });
    }

    template <class T> void read(std::vector<T>* target, const json& value) {
        if (!value.is_array())
            fail("expected an array, found " + describe(value));
        // Replaces any default entries, and makes every slot before the first element is read,
        // because a queued lookup keeps the address of its element. For a list of references,
        // ["a", null, "b"] gives three slots, the middle one left null.
        target->assign(value.size(), T{});
        for (std::size_t i = 0; i < value.size(); ++i)
            readElement(target, i, value[i]);
    }
    void readElement(std::vector<float>* target, std::size_t i, const json& value) {
        read(&(*target)[i], value);
    }
    void readElement(std::vector<Vec3>* target, std::size_t i, const json& value) {
        read(&(*target)[i], value);
    }
    // Reference elements are filled by index once resolved; the vector is not resized after this.
    template <class T> void readElement(std::vector<T*>* target, std::size_t i, const json& value) {
        read(&(*target)[i], value);
    }
    void readElement(std::vector<Ref<GameObject>>* target, std::size_t i, const json& value) {
        read(&(*target)[i], value);
    }

    SceneLoader& loader;
    GameObject& object;
    const json& description;
    // The description keys that a visited field has claimed.
    std::set<std::string, std::less<>> used;
    std::string field;
};

} // namespace

void readFields(SceneLoader& loader, GameObject& object, Component& component, const json& description) {
    FieldReader reader{loader, object, description};
    component.fields(reader);
    reader.rejectUnknown(std::string{component.typeName()});
}

} // namespace engine
