/*
 * Reads one result value as the C++ type a caller wants, whichever engine produced it. The held
 * alternative is tried first, then text is parsed; null matches no branch and throws.
 */
#include "SqlConnection.h"

#include <charconv>
#include <stdexcept>

namespace server {

namespace {

template <typename Number> Number parsed(const std::string& text) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be a number: from_chars stops "12abc" at the "a", so `end` falls short
    // and it throws. Empty text and out-of-range values set `error` instead.
    if (error != std::errc{} || end != text.data() + text.size())
        throw std::runtime_error("the database gave '" + text + "' where a number belongs");
    return number;
}

} // namespace

std::int64_t sqlInteger(const SqlValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return *integer;
    if (const auto* text = std::get_if<std::string>(&value))
        return parsed<std::int64_t>(*text);
    throw std::runtime_error("the database gave no integer where one belongs");
}

// Whole numbers count as reals too, whereas sqlInteger refuses a double.
double sqlReal(const SqlValue& value) {
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return static_cast<double>(*integer);
    if (const auto* text = std::get_if<std::string>(&value))
        return parsed<double>(*text);
    throw std::runtime_error("the database gave no number where one belongs");
}

std::string sqlText(const SqlValue& value) {
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    throw std::runtime_error("the database gave no text where it belongs");
}

} // namespace server
