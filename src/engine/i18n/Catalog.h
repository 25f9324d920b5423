#pragma once

#include "engine/i18n/PluralRule.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::i18n {

// The translated texts of one language, read from a compiled GNU gettext catalog (a .mo file). A text the
// catalog lacks is shown as written, so an empty catalog is English. Read-only once made: one catalog may
// serve any number of runtimes.
class Catalog {
public:
    Catalog() = default;
    // The catalog in a .mo file's bytes; `name` names it in errors. Throws std::runtime_error for a file
    // that is not a catalog (wrong magic number, tables or strings out of the file, a bad plural rule).
    static Catalog parse(std::string_view bytes, const std::string& name);
    // The same from a file; throws std::runtime_error when it cannot be read.
    static Catalog read(const std::filesystem::path& file);

    // The translation of `text`, in `context` when it is not empty (gettext's msgctxt), else `text`.
    std::string_view text(std::string_view text, std::string_view context = {}) const;
    // The form of `singular` / `plural` that `count` takes, translated; English's forms without a
    // translation.
    std::string_view plural(std::string_view singular, std::string_view plural, unsigned long count,
                            std::string_view context = {}) const;

    std::size_t size() const { return translations.size(); }
    const PluralRule& pluralRule() const { return rule; }

private:
    // Keyed by context, '\4' and text, as a .mo file keys them; each holds its forms.
    std::unordered_map<std::string, std::vector<std::string>> translations;
    PluralRule rule;
};

} // namespace engine::i18n
