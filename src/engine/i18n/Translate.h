#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// The texts a player reads, in the current runtime's language (i18n::Translations). The literals are
// found by xgettext under these names (po/CMakeLists.txt): keep the English text a literal at the call.
namespace engine {

// `text` translated; `text` itself outside every runtime or where the catalog lacks it.
std::string tr(std::string_view text);
// The same in a gettext context, for an English text that needs two translations.
std::string trc(std::string_view context, std::string_view text);
// The form of `singular` / `plural` that `count` takes, with "{n}" replaced by the count as the language
// writes numbers.
std::string trn(std::string_view singular, std::string_view plural, long count);
// Marks a literal for the catalog where it is kept untranslated (a table of names) and translated later.
constexpr const char* trLater(const char* text) { return text; }
// The same for a literal in a context.
constexpr const char* trcLater(const char*, const char* text) { return text; }

// `pattern` with each "{name}" replaced by its value: translations move the values where their language
// puts them.
std::string fill(std::string_view pattern,
                 std::initializer_list<std::pair<std::string_view, std::string>> values);

// The letters of a UTF-8 text (its code points), for room reckoned by the letter.
std::size_t letterCount(std::string_view text);

// A whole number as the current language writes it: thousands grouped by its separator (1,250 or 1.250).
std::string formatNumber(long value);
// A number with `decimals` places after the language's decimal mark (1.5 or 1,5); trailing zeros kept.
std::string formatDecimal(double value, int decimals);

} // namespace engine
