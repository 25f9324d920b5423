/*
 * Checks how a language is chosen, stored and put on screen, over the shipped catalogs. Wanted
 * names, given or read from the locale variables, are matched against the shipped languages, the
 * chosen catalog becomes current, and a plural rule picks the form for a count. The current
 * language is shared state: tr and trn take no language argument, so it has to be set before a
 * text is asked for. Bad catalogs and bad rules are fed in directly to see them refused.
 */
#include "LanguageFixture.h"
#include "engine/SettingsStore.h"
#include "engine/i18n/Translate.h"
#include "engine/i18n/Translations.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <optional>

namespace {

struct Plural {
    const char* language;
    long count;
    const char* shown;
};

struct Asked {
    std::vector<std::string> wanted;
    const char* chosen;
};

} // namespace

class PluralForms : public LanguageTest, public testing::WithParamInterface<Plural> {};

// Russian has three forms (1, 21: one; 2-4, 22: few; 5-20, 11-14: many), French counts 0 as one.
TEST_P(PluralForms, ACountTakesItsLanguagesForm) {
    engine::i18n::useLanguage(runtime, GetParam().language);
    EXPECT_EQ(engine::trn("Reward in {n} second", "Reward in {n} seconds", GetParam().count),
              GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PluralForms,
    testing::Values(Plural{"en", 1, "Reward in 1 second"}, Plural{"en", 0, "Reward in 0 seconds"},
                    Plural{"fr", 0, "Récompense dans 0 seconde"},
                    Plural{"fr", 2, "Récompense dans 2 secondes"}, Plural{"ru", 1, "Награда через 1 секунду"},
                    Plural{"ru", 3, "Награда через 3 секунды"}, Plural{"ru", 5, "Награда через 5 секунд"},
                    Plural{"ru", 11, "Награда через 11 секунд"}, Plural{"ru", 12, "Награда через 12 секунд"},
                    Plural{"ru", 21, "Награда через 21 секунду"},
                    Plural{"ru", 22, "Награда через 22 секунды"},
                    Plural{"ru", 111, "Награда через 111 секунд"},
                    Plural{"ru", 1001, "Награда через 1\u00a0001 секунду"},
                    Plural{"de", 1250, "Belohnung in 1.250 Sekunden"}));

class LanguageChoice : public LanguageTest, public testing::WithParamInterface<Asked> {};

TEST_P(LanguageChoice, TheFirstShippedLanguageAskedForIsChosenElseEnglish) {
    const std::vector<std::string> shipped = engine::i18n::shippedLanguages(LONGDRAW_CATALOGS);
    // The list is compared whole and in order, so shipping another catalog means changing it here.
    EXPECT_EQ(shipped, (std::vector<std::string>{"de", "en", "es", "fr", "pt_BR", "ru"}));
    EXPECT_EQ(engine::i18n::bestLanguage(GetParam().wanted, shipped), GetParam().chosen);
}

// Encoding and modifier are ignored, and pt-PT settles for the Portuguese there is, pt_BR. A wish
// without a catalog is passed over, as ja_JP before es_MX, but C counts as English and ends the
// search even with de behind it. An empty list gives English.
INSTANTIATE_TEST_SUITE_P(Asked, LanguageChoice,
                         testing::Values(Asked{{"ru_RU.UTF-8"}, "ru"}, Asked{{"pt_BR.UTF-8@latin"}, "pt_BR"},
                                         Asked{{"pt-PT"}, "pt_BR"}, Asked{{"fr-CA", "en-US"}, "fr"},
                                         Asked{{"ja_JP.UTF-8", "es_MX"}, "es"},
                                         Asked{{"C.UTF-8", "de"}, "en"}, Asked{{"ja_JP"}, "en"},
                                         Asked{{}, "en"}));

// LANGUAGE's list goes first, then the first set of LC_ALL, LC_MESSAGES and LANG, as gettext reads them.
TEST_F(LanguageTest, TheDesktopsLanguageComesFromItsLocaleVariables) {
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // Copies are kept because the pointers from getenv may go stale once the variables are
    // changed. An empty optional marks one that was unset and must be unset again.
    std::vector<std::optional<std::string>> before;
    for (const char* name : names)
        before.push_back(std::getenv(name) ? std::optional<std::string>{std::getenv(name)} : std::nullopt);
    // Sets or, for null, unsets all four variables each time, so nothing from the desktop or the
    // call before leaks in.
    const auto asked = [](const char* language, const char* all, const char* messages, const char* lang) {
        for (const auto& [name, value] : {std::pair{"LANGUAGE", language}, std::pair{"LC_ALL", all},
                                          std::pair{"LC_MESSAGES", messages}, std::pair{"LANG", lang}})
            value ? ::setenv(name, value, 1) : ::unsetenv(name);
        return engine::i18n::systemLanguages();
    };
    EXPECT_EQ(asked(nullptr, nullptr, nullptr, "ru_RU.UTF-8"), std::vector<std::string>{"ru_RU.UTF-8"});
    // LANGUAGE splits at the colon, and es_ES comes from LC_MESSAGES, which goes before LANG when
    // LC_ALL is unset.
    EXPECT_EQ(asked("de:fr", nullptr, "es_ES", "ru_RU"), (std::vector<std::string>{"de", "fr", "es_ES"}));
    EXPECT_EQ(asked(nullptr, "pt_BR", "es_ES", "ru_RU"), std::vector<std::string>{"pt_BR"});
    EXPECT_TRUE(asked(nullptr, nullptr, nullptr, nullptr).empty());
    // The environment belongs to the whole process, so it is put back for later tests. The checks
    // above are EXPECT, which carry on after a failure, so this loop is still reached.
    for (std::size_t i = 0; i < before.size(); ++i)
        before[i] ? ::setenv(names[i], before[i]->c_str(), 1) : ::unsetenv(names[i]);
}

// A run started on a Russian desktop shows the menu in Russian, numbers grouped as Russian groups them.
TEST_F(LanguageTest, ARunStartedInALanguageShowsTheMenuInIt) {
    settings.setInt("PlayerCoins", 12500);
    engine::i18n::startLanguage(runtime, {"ru_RU.UTF-8"});
    runtime.loadSceneNow("Menu");
    run(2);
    EXPECT_EQ(textOf("Canvas/ComputerBTN/ComputerBTNLabel"), "Дуэль");
    EXPECT_EQ(textOf("Canvas/CoinPanel/CoinLabel"), "Монеты: 12\u00a0500");
    EXPECT_EQ(textOf("Canvas/DifficultyRow/HardLevel/HardLevelLabel"), "Трудно")
        << "named in English, shown in Russian";
}

// The language button steps through the shipped languages: the panel and the menu behind it change at once,
// the choice is stored and the next run starts in it whatever the system asks for.
TEST_F(LanguageTest, TheSettingsPanelsLanguageButtonChangesTheShownTextsAtOnceAndIsKept) {
    engine::i18n::startLanguage(runtime, {"en_GB.UTF-8"});
    runtime.loadSceneNow("Menu");
    run(2);
    click("SettingsButton");
    run(30);
    const char* label = "Canvas/SettingsPanel/SettingsPanelScreen/SettingsCard/SettingsLanguage/Label";
    EXPECT_EQ(textOf(label), "Language: English");
    click("SettingsLanguage");
    EXPECT_EQ(textOf(label), "Idioma: Español");
    EXPECT_EQ(textOf("Canvas/SettingsPanel/SettingsPanelScreen/SettingsCard/Title/Label"), "Ajustes");
    EXPECT_EQ(textOf("Canvas/ComputerBTN/ComputerBTNLabel"), "Duelo") << "the menu behind the panel follows";
    EXPECT_EQ(textOf("Canvas/CoinPanel/CoinLabel"), "Monedas: 0");
    // The first click went from en to es, and fr, pt_BR and ru are the next three in the shipped
    // order.
    for (int step = 0; step < 3; ++step)
        click("SettingsLanguage");
    EXPECT_EQ(textOf(label), "Язык: Русский");
    EXPECT_EQ(settings.getString(engine::i18n::languageKey), "ru");

    // Plays the next run on the same settings: a German system asks, and the stored ru answers.
    engine::i18n::startLanguage(runtime, {"de_DE.UTF-8"});
    runtime.loadSceneNow("Menu");
    run(2);
    EXPECT_EQ(textOf("Canvas/QuitButton/QuitButtonLabel"), "Выход")
        << "the stored choice outranks the system";
}

// A catalog that is not one is a line on the log and English, never a stop.
TEST_F(LanguageTest, AnUnreadableCatalogLeavesEnglish) {
    EXPECT_THROW(engine::i18n::Catalog::parse("not a catalog at all", "bad.mo"), std::runtime_error);
    // The length is given because the bytes hold zeros, at which a plain C string would end.
    EXPECT_THROW(
        engine::i18n::Catalog::parse(std::string_view{"\xde\x12\x04\x95\x00\x00\x00\x00\x05", 9}, "cut.mo"),
        std::runtime_error);
    // No xx catalog is shipped: the call must return normally, leave en as the language and let tr
    // hand back its own argument.
    engine::i18n::useLanguage(runtime, "xx");
    EXPECT_EQ(runtime.state<engine::i18n::Translations>().language(), "en");
    EXPECT_EQ(engine::tr("Settings"), "Settings");
}

// The plural rules of a catalog's header as gettext writes them, and headers that are not one: refused with
// a reason, however deeply they nest.
TEST(PluralRule, ReadsGettextsRulesAndRefusesWhatIsNotOne) {
    struct Rule {
        const char* header;
        std::vector<std::pair<unsigned long, int>> forms;
    };
    // Each pair is a count and the form it gets. Under the first three-form rule 22 takes form 1,
    // since 22 % 10 is 2 and 22 % 100 is at least 20, while 12 meets neither bound on n % 100 and
    // takes 2. Dividing by zero must give form 0 and not stop the program.
    const Rule rules[] = {
        {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}}},
        {"nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}}},
        {"nplurals=1; plural=0;", {{0, 0}, {7, 0}}},
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : "
         "2);",
         {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {11, 2}, {12, 2}, {14, 2}, {21, 0}, {22, 1}, {25, 2}, {111, 2}}},
        // Polish: a form of "few" that 12 to 14 never take.
        {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         {{1, 0}, {3, 1}, {13, 2}, {23, 1}, {0, 2}}},
        {"nplurals=2; plural=!(n == 1);", {{1, 0}, {3, 1}}},
        {"nplurals=2; plural=n / 0;", {{5, 0}}},
    };
    for (const Rule& rule : rules) {
        const engine::i18n::PluralRule parsed = engine::i18n::PluralRule::parse(rule.header);
        for (const auto& [n, form] : rule.forms)
            EXPECT_EQ(parsed.formFor(n), form) << rule.header << " for " << n;
    }
    // A parser that recursed for each bracket without a limit could run out of stack on 100000 of
    // them.
    const std::string deep =
        "nplurals=2; plural=" + std::string(100000, '(') + "n" + std::string(100000, ')') + ";";
    // In turn: no nplurals, a missing operand, an open bracket, a ? without its colon, nplurals of
    // 9, a lone ! between operands, and two rules nested too deeply. Those last two are why the
    // failure message is cut to 40 characters.
    for (const std::string& bad :
         {std::string{"plural=n != 1;"}, std::string{"nplurals=2; plural=n +;"},
          std::string{"nplurals=2; plural=(n;"}, std::string{"nplurals=2; plural=n ? 1;"},
          std::string{"nplurals=9; plural=n;"}, std::string{"nplurals=2; plural=n ! 1;"},
          std::string{"nplurals=2; plural=" + std::string(100000, '!') + "n;"}, deep})
        EXPECT_THROW(engine::i18n::PluralRule::parse(bad), std::invalid_argument) << bad.substr(0, 40);
}
