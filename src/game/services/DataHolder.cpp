/*
 * Turns configuration text into a record in one pass: the text is parsed, then each known key is
 * looked up and copied into its field by a reader for that field's type. Text that is not a JSON
 * object ends the read with no record. A value of the wrong type only adds a note to a shared
 * list, which becomes one message at the end, so a caller can get a record and a non-empty `why`
 * together.
 */
#include "game/services/DataHolder.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace Kestrel {

namespace {

using nlohmann::json;

// A field of the wrong type is read as absent, so one bad value never costs the whole record; `ignored`
// collects its key for the message.
void readText(const json& document, const char* key, std::string& field, std::vector<std::string>& ignored) {
    const auto found = document.find(key);
    if (found == document.end())
        return;
    // A key present with a JSON null lands in the else branch and is noted, unlike a missing key,
    // which returns above without a note.
    if (found->is_string())
        field = found->get<std::string>();
    else
        ignored.push_back(std::string{"\""} + key + "\" is not a text");
}

// A whole number of 32 bits, written as an integer or as a float without a fraction (3.0 is 3).
std::optional<std::int32_t> wholeNumber(const json& value) {
    // Tested before is_number_integer, which is also true for unsigned values: read as int64,
    // 18446744073709551615 would wrap to -1 and pass the range test there.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= INT32_MAX
                   ? std::optional{static_cast<std::int32_t>(value.get<std::uint64_t>())}
                   : std::nullopt;
    if (value.is_number_integer())
        return value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX
                   ? std::optional{static_cast<std::int32_t>(value.get<std::int64_t>())}
                   : std::nullopt;
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The range is checked before the cast because converting a double that does not fit is
        // undefined; NaN fails the comparisons and gives no number. 3.5 fails here, since trunc
        // makes it 3.
        if (number >= INT32_MIN && number <= INT32_MAX && std::trunc(number) == number)
            return static_cast<std::int32_t>(number);
    }
    return std::nullopt;
}

void readNumber(const json& document, const char* key, std::int32_t& field,
                std::vector<std::string>& ignored) {
    const auto found = document.find(key);
    if (found == document.end())
        return;
    if (const auto number = wholeNumber(*found))
        field = *number;
    else
        ignored.push_back(std::string{"\""} + key + "\" is not a whole number in range");
}

} // namespace

std::optional<DataHolder> DataHolder::read(std::string_view text, std::string& why) {
    why.clear();
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // test catches.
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
    std::vector<std::string> ignored;
    readText(document, "About_Us", record.About_Us, ignored);
    readText(document, "Admob_App_Id", record.Admob_App_Id, ignored);
    readText(document, "Contact_Us", record.Contact_Us, ignored);
    readText(document, "gB", record.gB, ignored);
    readText(document, "gI", record.gI, ignored);
    readText(document, "gN", record.gN, ignored);
    readText(document, "gO", record.gO, ignored);
    readText(document, "gR", record.gR, ignored);
    readText(document, "mA", record.mA, ignored);
    readText(document, "pP", record.pP, ignored);
    readNumber(document, "sC", record.sC, ignored);
    readText(document, "tC", record.tC, ignored);
    readNumber(document, "v", record.v, ignored);
    if (!ignored.empty()) {
        why = "the configuration's ";
        // With bad values under gB and v this gives: the configuration's "gB" is not a text, "v"
        // is not a whole number in range; they are read as absent.
        for (std::size_t i = 0; i < ignored.size(); ++i)
            why += (i ? ", " : "") + ignored[i];
        why += ignored.size() == 1 ? "; it is read as absent" : "; they are read as absent";
    }
    return record;
}

} // namespace Kestrel
