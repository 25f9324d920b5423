/*
 * Turns JSON text into a document, or throws a LoadError that says where reading stopped. The
 * parser sends its events to a builder, which puts each value into the innermost open container;
 * an event that returns false ends the parse. What the builder noted by then decides the message:
 * its own depth limit, a number out of range, or malformed text.
 */
#include "engine/DataJson.h"

#include "engine/LoadError.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace engine {

namespace {

using nlohmann::json;

// Builds the document from the parser's events on a stack of its own, so depth costs no call stack, and
// keeps the path to where it is for the message when the parser stops.
class DocumentBuilder {
public:
    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(json::number_integer_t value) { return put(value); }
    bool number_unsigned(json::number_unsigned_t value) { return put(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return put(value); }
    bool string(json::string_t& value) { return put(std::move(value)); }
    bool binary(json::binary_t& value) { return put(json::binary(std::move(value))); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    // The key waits here for its value and stays afterwards, so where() can name the field being
    // read.
    bool key(json::string_t& name) {
        levels.back().key = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string& lastToken, const json::exception& error) {
        stop = Stop{position, lastToken, error.id, error.what()};
        return false;
    }

    // Holds copies, since the parser's token and exception are gone once sax_parse returns.
    struct Stop {
        std::size_t position = 0;
        std::string token;
        int id = 0;
        std::string what;
    };
    std::optional<Stop> stop;
    bool tooDeep = false;
    json root;

    // Where the parser is: the innermost object with a text "name" and the innermost key.
    std::string where() const {
        std::string field;
        std::string object;
        // Walks outwards, so field and object may come from different levels: in
        // {"name":"Door","pos":{"x":1e999}} the field is "x" and the object "Door". A name that
        // comes after the fault is not known yet.
        for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
            if (!level->node->is_object())
                continue;
            if (field.empty() && !level->key.empty())
                field = level->key;
            const auto name = level->node->find("name");
            if (name != level->node->end() && name->is_string()) {
                object = name->get<std::string>();
                break;
            }
        }
        std::string text;
        if (!object.empty())
            text += ": object \"" + object + "\"";
        if (!field.empty())
            text += ": field \"" + field + "\"";
        return text;
    }

private:
    struct Level {
        json* node;
        std::string key;
    };

    // The returned pointer stays good while its container is open: only the innermost container
    // takes values, so no array moves an element that is still being filled. A repeated key
    // overwrites, so {"a":1,"a":2} keeps 2.
    json* insert(json value) {
        if (levels.empty()) {
            root = std::move(value);
            return &root;
        }
        Level& level = levels.back();
        if (level.node->is_array()) {
            level.node->push_back(std::move(value));
            return &level.node->back();
        }
        json& slot = (*level.node)[level.key];
        slot = std::move(value);
        return &slot;
    }
    bool put(json value) {
        insert(std::move(value));
        return true;
    }
    bool open(json container) {
        // Checked before inserting: with a limit of 2, "[[" passes and the third "[" is refused.
        if (levels.size() >= static_cast<std::size_t>(maxDataJsonDepth)) {
            tooDeep = true;
            return false;
        }
        json* made = insert(std::move(container));
        levels.push_back({made, {}});
        return true;
    }
    bool close() {
        levels.pop_back();
        return true;
    }

    std::vector<Level> levels;
};

std::size_t lineAt(std::string_view text, std::size_t position) {
    position = std::min(position, text.size());
    return 1 + static_cast<std::size_t>(
                   std::count(text.begin(), text.begin() + static_cast<long>(position), '\n'));
}

} // namespace

json parseDataJson(std::string_view text, const std::string& file) {
    DocumentBuilder builder;
    if (json::sax_parse(text, &builder))
        return std::move(builder.root);
    // Must come before `stop` is read: the depth limit ends the parse without a parse_error event,
    // so `stop` is empty and value() would throw.
    if (builder.tooDeep)
        throw LoadError(file + builder.where() + ": nests deeper than " + std::to_string(maxDataJsonDepth) +
                        " levels");
    const DocumentBuilder::Stop& stop = builder.stop.value();
    // 406: the text is a well-formed number that no double holds.
    if (stop.id == 406) {
        // The position is where the token ends; stepping back over it gives its start, so position
        // 12 with "1e999" gives 7.
        const std::size_t start = stop.position >= stop.token.size() ? stop.position - stop.token.size() : 0;
        throw LoadError(file + builder.where() + ": the number " + stop.token.substr(0, 40) +
                        " is out of range (line " + std::to_string(lineAt(text, start)) + ")");
    }
    throw LoadError(file + ": not valid JSON (" + stop.what + ")");
}

} // namespace engine
