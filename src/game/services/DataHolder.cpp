#include "game/services/DataHolder.h"

#include <nlohmann/json.hpp>

namespace Kestrel {

namespace {

using nlohmann::json;

bool readText(const json& document, const char* key, std::string& field, std::string& why) {
    const auto found = document.find(key);
    if (found == document.end())
        return true;
    if (!found->is_string()) {
        why = std::string{"the configuration's \""} + key + "\" is not a text";
        return false;
    }
    field = found->get<std::string>();
    return true;
}

bool readNumber(const json& document, const char* key, std::int32_t& field, std::string& why) {
    const auto found = document.find(key);
    if (found == document.end())
        return true;
    const bool fits = (found->is_number_integer() && found->get<std::int64_t>() >= INT32_MIN &&
                       found->get<std::int64_t>() <= INT32_MAX) ||
                      (found->is_number_unsigned() && found->get<std::uint64_t>() <= INT32_MAX);
    if (!fits) {
        why = std::string{"the configuration's \""} + key + "\" is not a whole number in range";
        return false;
    }
    field = found->get<std::int32_t>();
    return true;
}

} // namespace

std::optional<DataHolder> DataHolder::read(std::string_view text, std::string& why) {
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        why = "the configuration is not JSON";
        return std::nullopt;
    }
    if (!document.is_object()) {
        why = "the configuration is not one JSON object";
        return std::nullopt;
    }
    DataHolder record;
    const bool read = readText(document, "About_Us", record.About_Us, why) &&
                      readText(document, "Admob_App_Id", record.Admob_App_Id, why) &&
                      readText(document, "Contact_Us", record.Contact_Us, why) &&
                      readText(document, "gB", record.gB, why) && readText(document, "gI", record.gI, why) &&
                      readText(document, "gN", record.gN, why) && readText(document, "gO", record.gO, why) &&
                      readText(document, "gR", record.gR, why) && readText(document, "mA", record.mA, why) &&
                      readText(document, "pP", record.pP, why) &&
                      readNumber(document, "sC", record.sC, why) &&
                      readText(document, "tC", record.tC, why) && readNumber(document, "v", record.v, why);
    if (!read)
        return std::nullopt;
    return record;
}

} // namespace Kestrel
