/*
 * Fills the settings from a parsed JSON document one key at a time, so a bad value costs only its
 * own field. For each key, read calls readField, which throws BadField on a wrong type; read
 * catches it, logs it and goes on.
 */
#include "game/services/GameSetting.h"

#include "engine/JsonValues.h"
#include "engine/Log.h"

#include <stdexcept>

namespace {

struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T> void readField(const nlohmann::json& document, const char* key, T& field) {
    const auto found = document.find(key);
    // A missing key is no error: the field keeps its value and nothing is logged.
    if (found == document.end())
        return;
    if constexpr (std::is_same_v<T, bool>) {
        // Checked before get, whose own type error is not a BadField and would escape the catch in
        // read.
        if (!found->is_boolean())
            throw BadField(std::string{"expected true or false, found "} + engine::describe(*found));
        field = found->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!found->is_string())
            throw BadField("expected a text, found " + engine::describe(*found));
        field = found->get<std::string>();
    } else {
        // Throwing from the callback skips the assignment, so the old colour stays.
        field = engine::readColor(*found, [](std::string message) { throw BadField(message); });
    }
}

} // namespace

void GameSetting::read(const nlohmann::json& document, std::string_view source) {
    if (!document.is_object()) {
        engine::logError(std::string{source} + ": expected a JSON object, found " +
                         engine::describe(document) + "; using the defaults");
        return;
    }
    const auto field = [&](const char* key, auto& member) {
        try {
            readField(document, key, member);
        } catch (const BadField& error) {
            engine::logError(std::string{source} + ": " + key + ": " + error.what() +
                             "; keeping the default");
        }
    };
    field("isTesting", isTesting);
    field("isDebuging", isDebuging);
    field("DataURL", DataURL);
    field("onlineServer", onlineServer);
    field("LoadFillColor", LoadFillColor);
}
