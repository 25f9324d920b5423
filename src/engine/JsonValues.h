#pragma once

// Reading designer values out of JSON, with a message that quotes what was found instead.

#include "engine/Math.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

using nlohmann::json;

namespace detail {
// Appends `value` as JSON until `text` is longer than `limit`. Every level adds a character, so it never
// goes deeper than `limit` levels, and a long text or array is cut, not walked.
inline void quoteInto(const json& value, std::string& text, std::size_t limit) {
    const auto scalar = [&text, limit](const json& part) {
        if (part.is_string() && part.get_ref<const std::string&>().size() > limit)
            text += json(part.get_ref<const std::string&>().substr(0, limit))
                        .dump(-1, ' ', false, json::error_handler_t::replace);
        else
            text += part.dump(-1, ' ', false, json::error_handler_t::replace);
    };
    if (!value.is_structured()) {
        scalar(value);
        return;
    }
    text += value.is_array() ? '[' : '{';
    bool first = true;
    for (auto item = value.begin(); item != value.end() && text.size() <= limit; ++item) {
        if (!first)
            text += ',';
        first = false;
        if (value.is_object()) {
            scalar(json(item.key()));
            text += ':';
        }
        quoteInto(*item, text, limit);
    }
    text += value.is_array() ? ']' : '}';
}
} // namespace detail

// A short quote of a JSON value for an error message; it reads no more of the value than it shows.
inline std::string describe(const json& value) {
    constexpr std::size_t shown = 40;
    std::string text;
    detail::quoteInto(value, text, shown);
    return text.size() > shown ? text.substr(0, shown - 3) + "..." : text;
}

// A number as a float that stays finite: a double such as 1e39 would turn into infinity.
inline std::optional<float> readFiniteFloat(const json& value) {
    if (!value.is_number())
        return std::nullopt;
    const double number = value.get<double>();
    if (!(std::abs(number) <= static_cast<double>(std::numeric_limits<float>::max())))
        return std::nullopt;
    return static_cast<float>(number);
}

// A whole number within [min, max], or nothing; 3.0 is no whole number, 2^32 no int.
inline std::optional<int> readWholeNumber(const json& value, int min, int max) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max)
                   ? std::optional<int>{static_cast<int>(value.get<std::uint64_t>())}
                   : std::nullopt;
    if (value.is_number_integer() && value.get<std::int64_t>() >= min && value.get<std::int64_t>() <= max)
        return static_cast<int>(value.get<std::int64_t>());
    return std::nullopt;
}

// An array of N numbers; `fail` is called (and must throw) on anything else.
template <int N>
glm::vec<N, float> readVector(const json& value, const std::function<void(std::string)>& fail) {
    if (!value.is_array() || value.size() != N)
        fail("expected an array of " + std::to_string(N) + " numbers, found " + describe(value));
    glm::vec<N, float> result{0};
    for (int i = 0; i < N; ++i) {
        if (!value[i].is_number())
            fail("expected numbers, found " + describe(value));
        const std::optional<float> part = readFiniteFloat(value[i]);
        if (!part)
            fail("the number " + describe(value[i]) + " is out of range (at most 3.4e38 either way)");
        result[i] = *part;
    }
    return result;
}

// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] with parts 0..1.
inline Color readColor(const json& value, const std::function<void(std::string)>& fail) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
            Color color{0, 0, 0, 1};
            for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
                color[static_cast<int>(i)] =
                    static_cast<float>(std::stoi(text.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
            return color;
        }
    } else if (value.is_array() && value.size() == 3) {
        return Color{readVector<3>(value, fail), 1.0f};
    } else if (value.is_array() && value.size() == 4) {
        return readVector<4>(value, fail);
    }
    fail("expected a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]), found " + describe(value));
    return {};
}

} // namespace engine
