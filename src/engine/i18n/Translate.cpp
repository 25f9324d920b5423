/*
 * Looks texts up in the current runtime's catalog and writes numbers by that language's marks.
 * tr() and trc() share one lookup, which hands back the English text when there is no runtime. The
 * number functions fetch their separators through trc(), so they follow a change of language, and
 * trn() joins both halves: it picks a plural form, then fills in the formatted count.
 */
#include "engine/i18n/Translate.h"

#include "engine/Runtime.h"
#include "engine/i18n/Translations.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// The pointer is borrowed from the runtime's Translations, whose next use() may free the catalog,
// so use it at once and don't keep it.
const i18n::Catalog* catalog() {
    Runtime* runtime = Runtime::currentOrNull();
    return runtime ? &runtime->state<i18n::Translations>().catalog() : nullptr;
}

std::string translated(std::string_view text, std::string_view context) {
    const i18n::Catalog* texts = catalog();
    return std::string{texts ? texts->text(text, context) : text};
}

// Digits with a separator between each group of three from the right.
std::string grouped(const std::string& digits, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // In "1250", three digits remain at i = 1, which gives 1,250; the test on i keeps "125"
        // from starting with a separator.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

} // namespace

std::string tr(std::string_view text) { return translated(text, {}); }

std::string trc(std::string_view context, std::string_view text) { return translated(text, context); }

std::string trn(std::string_view singular, std::string_view plural, long count) {
    const i18n::Catalog* texts = catalog();
    // The form goes by magnitude, so -1 takes the singular while the text still shows the minus
    // sign.
    const unsigned long n = static_cast<unsigned long>(std::labs(count));
    const std::string_view form = texts ? texts->plural(singular, plural, n) : (n == 1 ? singular : plural);
    return fill(form, {{"n", formatNumber(count)}});
}

// Only the pattern is scanned, so braces inside an inserted value stay as they are. A name not in
// `values` is copied through, braces included.
std::string fill(std::string_view pattern,
                 std::initializer_list<std::pair<std::string_view, std::string>> values) {
    std::string out;
    for (std::size_t at = 0; at < pattern.size();) {
        bool replaced = false;
        if (pattern[at] == '{')
            for (const auto& [name, value] : values)
                if (pattern.substr(at + 1, name.size()) == name &&
                    pattern.substr(at + 1 + name.size(), 1) == "}") {
                    out += value;
                    at += name.size() + 2;
                    replaced = true;
                    break;
                }
        if (!replaced)
            out += pattern[at++];
    }
    return out;
}

std::size_t letterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts a two-byte letter
        // once.
        return (static_cast<unsigned char>(byte) & 0xc0) != 0x80;
    }));
}

std::string formatNumber(long value) {
    // TRANSLATORS: the mark between groups of three digits, as in 1,250 (a dot, a space or nothing).
    const std::string separator = trc("thousands separator", ",");
    const std::string digits = std::to_string(std::labs(value));
    return (value < 0 ? "-" : "") + grouped(digits, separator);
}

std::string formatDecimal(double value, int decimals) {
    // TRANSLATORS: the mark before the decimals, as in 1.5 (a comma in many languages).
    const std::string mark = trc("decimal mark", ".");
    const double scale = std::pow(10.0, decimals);
    // Rounding before the split lets a carry reach the whole part: 1.96 to one decimal is 20,
    // hence 2 and 0.
    const long whole = std::lround(std::abs(value) * scale);
    const long integral = whole / static_cast<long>(scale);
    // The sign is added here because -0.5 has a whole part of 0; -0.04 to one decimal rounds to 0
    // and gets none.
    std::string out = (value < 0 && whole != 0 ? "-" : "") + formatNumber(integral);
    if (decimals > 0) {
        const std::string fraction = std::to_string(whole % static_cast<long>(scale));
        // Pads on the left: 1.05 to two decimals leaves 5, written "05".
        out += mark + std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    return out;
}

} // namespace engine
