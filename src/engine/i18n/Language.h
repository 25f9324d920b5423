#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Runtime;
}

namespace engine::i18n {

// The language every text is written in, shipped without a catalog.
inline constexpr std::string_view sourceLanguage = "en";
// The settings key of the language the player chose; absent while the system's is followed.
inline constexpr const char* languageKey = "Language";

// The languages a folder of compiled catalogs offers (FOLDER/LANGUAGE/longdraw.mo) and English, by name.
std::vector<std::string> shippedLanguages(const std::filesystem::path& catalogs);
// The compiled catalog of a language under that folder.
std::filesystem::path catalogFile(const std::filesystem::path& catalogs, std::string_view language);

// The first of `wanted` that a shipped language answers, the system's locale names or a browser's tags
// ("ru_RU.UTF-8", "pt-BR", "de"): the whole name first, then its language alone ("fr_CA" takes "fr", "pt"
// takes "pt_BR"); "C" and "POSIX" are English. English when none is shipped.
std::string bestLanguage(const std::vector<std::string>& wanted, const std::vector<std::string>& shipped);
// The languages the desktop asks for, as gettext reads them: LANGUAGE's list, then the first set of LC_ALL,
// LC_MESSAGES and LANG.
std::vector<std::string> systemLanguages();

// Makes `language` the runtime's, reading its catalog from the runtime's catalogs folder. A catalog that
// is missing or unreadable is one error line and leaves English.
void useLanguage(Runtime& runtime, const std::string& language);
// The language a run starts in: the stored choice while it is shipped, else the best of `wanted`.
void startLanguage(Runtime& runtime, const std::vector<std::string>& wanted);
// The runtime's language's own name for itself ("Deutsch"), from its catalog.
std::string languageName(Runtime& runtime, const std::string& language);

} // namespace engine::i18n
