/*
 * Picks the language of a run, loads its catalog and makes the texts follow it. startLanguage()
 * takes the stored setting if that language is shipped, and otherwise has bestLanguage() match the
 * wanted list against the catalogs on disk; either way useLanguage() does the switch. The source
 * language is used without a catalog, as null, and is the fallback when nothing matches or a
 * catalog cannot be read.
 */
#include "engine/i18n/Language.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"
#include "engine/i18n/Translate.h"
#include "engine/i18n/Translations.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace engine::i18n {

namespace {

constexpr const char* catalogName = "longdraw.mo";

// "ru_RU.UTF-8@euro" -> "ru_RU"; "pt-BR" -> "pt_BR".
std::string localeLanguage(std::string name) {
    // Cutting here also makes "C.UTF-8" into "C", which bestLanguage() tests for.
    name = name.substr(0, name.find_first_of(".@"));
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// A name without a region has no '_' and comes back whole.
std::string languageAlone(const std::string& name) { return name.substr(0, name.find('_')); }

bool isFile(const std::filesystem::path& file) {
    // With an error code the check does not throw: a path that cannot be examined counts as no
    // file.
    std::error_code ignored;
    return std::filesystem::is_regular_file(file, ignored);
}

} // namespace

std::filesystem::path catalogFile(const std::filesystem::path& catalogs, std::string_view language) {
    return catalogs / std::string{language} / catalogName;
}

std::vector<std::string> shippedLanguages(const std::filesystem::path& catalogs) {
    // Listed whether or not it has a catalog, so the result is never empty.
    std::vector<std::string> languages{std::string{sourceLanguage}};
    std::error_code ignored;
    // If the folder cannot be opened, the iterator starts at its end and the loop does nothing.
    for (const auto& entry : std::filesystem::directory_iterator{catalogs, ignored})
        if (isFile(entry.path() / catalogName))
            languages.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting also settles which region bestLanguage() finds
    // first.
    std::sort(languages.begin(), languages.end());
    return languages;
}

std::string bestLanguage(const std::vector<std::string>& wanted, const std::vector<std::string>& shipped) {
    const auto has = [&](const std::string& name) {
        return std::find(shipped.begin(), shipped.end(), name) != shipped.end();
    };
    // Each wish is tried in full before the next, first exactly and then for any region of the
    // same language. Wanting pt_PT and then de, with de, en and pt_BR shipped, gives pt_BR.
    for (const std::string& asked : wanted) {
        const std::string name = localeLanguage(asked);
        // These locales ask for untranslated texts, so later wishes are not looked at.
        if (name == "C" || name == "POSIX")
            return std::string{sourceLanguage};
        if (has(name))
            return name;
        const std::string alone = languageAlone(name);
        const auto sameLanguage =
            std::find_if(shipped.begin(), shipped.end(),
                         [&](const std::string& offered) { return languageAlone(offered) == alone; });
        if (!alone.empty() && sameLanguage != shipped.end())
            return *sameLanguage;
    }
    return std::string{sourceLanguage};
}

std::vector<std::string> systemLanguages() {
    std::vector<std::string> wanted;
    const auto variable = [](const char* name) {
        // An unset variable gives null, which a std::string must not be built from.
        const char* value = std::getenv(name);
        return std::string{value ? value : ""};
    };
    std::string list = variable("LANGUAGE");
    // The body sets `colon` before the step reads it. "de_AT:de" yields "de_AT", loses six
    // characters, yields "de" and is then cleared, as npos erases everything. Empty items are
    // passed over.
    for (std::size_t colon; !list.empty(); list.erase(0, colon == std::string::npos ? colon : colon + 1)) {
        colon = list.find(':');
        if (colon != 0)
            wanted.push_back(list.substr(0, colon));
    }
    // The first of these that is set overrides the rest, so the search stops there.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const std::string value = variable(name); !value.empty()) {
            wanted.push_back(value);
            break;
        }
    return wanted;
}

void useLanguage(Runtime& runtime, const std::string& language) {
    Translations& translations = runtime.state<Translations>();
    try {
        // The catalog is read before use() is entered, so a failed read goes to the handler
        // without having changed the translations.
        translations.use(language, language == sourceLanguage
                                       ? nullptr
                                       : std::make_shared<const Catalog>(Catalog::read(
                                             catalogFile(runtime.resources().catalogs(), language))));
    } catch (const std::runtime_error& unread) {
        logError(std::string{"Language: "} + unread.what() + "; the texts are shown in English");
        translations.use(std::string{sourceLanguage}, nullptr);
    }
    // Texts switched off follow when they are switched on again.
    for (ui::Text* text : runtime.texts().all())
        text->followLanguage();
}

void startLanguage(Runtime& runtime, const std::vector<std::string>& wanted) {
    const std::vector<std::string> shipped = shippedLanguages(runtime.resources().catalogs());
    const std::string stored = runtime.settings().getString(languageKey, "");
    // The empty default for a missing setting is not a shipped name, so a first run goes on to the
    // wanted list.
    const bool storedShipped = std::find(shipped.begin(), shipped.end(), stored) != shipped.end();
    useLanguage(runtime, storedShipped ? stored : bestLanguage(wanted, shipped));
}

std::string languageName(Runtime& runtime, const std::string& language) {
    const Translations& translations = runtime.state<Translations>();
    // TRANSLATORS: the name of your language in your language ("Deutsch"), shown on the language button.
    static constexpr const char* english = trcLater("language name", "English");
    // The language in use answers from its loaded catalog; for another one the whole file is read
    // on each call.
    if (language == translations.language())
        return std::string{translations.catalog().text(english, "language name")};
    try {
        return std::string{Catalog::read(catalogFile(runtime.resources().catalogs(), language))
                               .text(english, "language name")};
    } catch (const std::runtime_error&) {
        // Without a readable catalog the language's code serves as its name.
        return language;
    }
}

} // namespace engine::i18n
