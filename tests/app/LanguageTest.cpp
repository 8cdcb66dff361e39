// SPDX-License-Identifier: GPL-3.0-or-later
// The language the editor shows: taken from the locale (LANGUAGE, LC_ALL / LC_MESSAGES) with
// German in the C locale and wherever no catalogue speaks the language, chosen in the options
// screen from any locale, C included, remembered in the settings file and used at the next
// start. Texts arrive in Latin-1 whatever the locale's character set.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EditorStart.h"
#include "app/Settings.h"
#include "data/Translation.h"
#include "screens/OptionsMenu.h"
#include "support/AppHarness.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "ui/UiButton.h"
#include "ui/UiFont.h"
#include "ui/UiMenu.h"

namespace {

// German ids and their English texts; the last has Latin-1 letters in both languages.
const char LOAD_MAP[] = "Karte laden";
const char LOAD_MAP_EN[] = "Load map";
const char TREES[] = "B\xe4ume";
const char TREES_EN[] = "Trees";
const char TOO_LONG[] = "Name zu lang:\n\xe4, \xdf, \xe9 usw. z\xe4hlen doppelt";
const char TOO_LONG_EN[] = "Name too long:\n\xe4, \xdf, \xe9 etc. count twice";

// The locale a message locale that is not C can be: where the system has none, the tests that
// need one are skipped.
bool hasUtf8CLocale() {
    const std::string before = std::setlocale(LC_MESSAGES, nullptr);
    const bool has = std::setlocale(LC_MESSAGES, "C.UTF-8") != nullptr;
    std::setlocale(LC_MESSAGES, before.c_str());
    return has;
}

// Starts the translation in the environment given, then gives the language back to the
// locale's and the environment to what it was.
class LanguageTest : public ::testing::Test {
protected:
    void TearDown() override {
        chooseLanguage(Language::Locale);
        environment.reset();
        startTranslation(Language::Locale);
    }
    void start(const char* locale, const char* list, Language language = Language::Locale,
               const std::string& folder = catalogueFolder()) {
        environment.reset();
        if (list)
            environment = std::make_unique<ScopedEnvironment>(
                std::initializer_list<std::pair<const char*, std::string>>{{"LC_ALL", locale}, {"LANGUAGE", list}});
        else
            environment = std::make_unique<ScopedEnvironment>(
                std::initializer_list<std::pair<const char*, std::string>>{{"LC_ALL", locale}},
                std::initializer_list<const char*>{"LANGUAGE"});
        startTranslation(language, folder);
    }
    std::unique_ptr<ScopedEnvironment> environment;
};

TEST_F(LanguageTest, TheLocaleChoosesTheCatalogueAndGermanIsShownWithoutOne) {
    const bool utf8 = hasUtf8CLocale();
    struct Case {
        const char* locale;
        const char* list;  // LANGUAGE; null: unset
        bool english;
        bool needsUtf8;
    } cases[] = {
        {"C", nullptr, false, false},
        {"C", "en", false, false},  // the C locale ignores LANGUAGE
        {"POSIX", "en", false, false},
        {"de_XX.UTF-8", "en", false, false},  // a locale the system lacks is C
        {"C.UTF-8", nullptr, false, true},
        {"C.UTF-8", "en", true, true},
        {"C.UTF-8", "en_GB:de", true, true},
        {"C.UTF-8", "fr", false, true},      // no catalogue
        {"C.UTF-8", "fr:en", true, true},    // the first language with one
        {"C.UTF-8", "de:en", false, true},   // German has a catalogue of its own, so English never comes
    };
    for (const Case& c : cases) {
        if (c.needsUtf8 && !utf8) continue;
        SCOPED_TRACE(std::string(c.locale) + " LANGUAGE=" + (c.list ? c.list : "(unset)"));
        start(c.locale, c.list);
        EXPECT_STREQ(c.english ? LOAD_MAP_EN : LOAD_MAP, _(LOAD_MAP));
        EXPECT_STREQ(c.english ? TREES_EN : TREES, _(TREES));
        EXPECT_STREQ(c.english ? TOO_LONG_EN : TOO_LONG, _(TOO_LONG));
    }
    if (!utf8) GTEST_SKIP() << "no C.UTF-8 locale: only the C locale's cases ran";
}

// LC_MESSAGES alone (no LANGUAGE) names the catalogue: one under the locale's own name.
TEST_F(LanguageTest, TheMessageLocaleAloneFindsItsCatalogue) {
    if (!hasUtf8CLocale()) GTEST_SKIP() << "no C.UTF-8 locale";
    const TempFolder folder;
    const std::filesystem::path messages = std::filesystem::path(folder.path()) / "C.UTF-8" / "LC_MESSAGES";
    std::filesystem::create_directories(messages);
    std::filesystem::copy_file(catalogueFolder() + "/en/LC_MESSAGES/tervala-mapeditor.mo",
                               messages / "tervala-mapeditor.mo");
    start("C.UTF-8", nullptr, Language::Locale, folder.path());
    EXPECT_STREQ(LOAD_MAP_EN, _(LOAD_MAP));
}

// The choice takes effect at once, from every locale, and Locale goes back to the environment's;
// the program's own locale is not touched.
TEST_F(LanguageTest, AChosenLanguageShowsAtOnceFromEveryLocale) {
    const bool utf8 = hasUtf8CLocale();
    struct Case {
        const char* locale;
        const char* list;
        bool localeIsEnglish;
    } cases[] = {{"C", nullptr, false}, {"POSIX", "en", false}, {"C.UTF-8", "en", true}, {"C.UTF-8", "fr", false}};
    for (const Case& c : cases) {
        if (std::strcmp(c.locale, "C.UTF-8") == 0 && !utf8) continue;
        SCOPED_TRACE(std::string(c.locale) + " LANGUAGE=" + (c.list ? c.list : "(unset)"));
        start(c.locale, c.list);
        const struct Step {
            Language language;
            bool english;
        } steps[] = {{Language::Locale, c.localeIsEnglish},
                     {Language::English, true},
                     {Language::German, false},
                     {Language::English, true},
                     {Language::Locale, c.localeIsEnglish}};
        for (const Step& step : steps) {
            chooseLanguage(step.language);
            // The program's locale stays C: the C library's messages in the log do not change.
            EXPECT_STREQ("C", std::setlocale(LC_MESSAGES, nullptr));
            EXPECT_STREQ("No such file or directory", std::strerror(ENOENT));
            EXPECT_EQ(step.language, chosenLanguage());
            EXPECT_STREQ(step.english ? LOAD_MAP_EN : LOAD_MAP, _(LOAD_MAP)) << "language " << int(step.language);
            EXPECT_STREQ(step.english ? TOO_LONG_EN : TOO_LONG, _(TOO_LONG)) << "language " << int(step.language);
        }
        // The environment is the user's again: LANGUAGE as it was.
        const char* list = std::getenv("LANGUAGE");
        EXPECT_EQ(c.list ? std::string(c.list) : std::string("(unset)"), list ? std::string(list) : "(unset)");
    }
}

// A language chosen at the start (the settings') shows from the first text on.
TEST_F(LanguageTest, TheStartShowsTheLanguageGiven) {
    start("C", nullptr, Language::English);
    EXPECT_STREQ(TREES_EN, _(TREES));
    start("C", "en", Language::German);
    EXPECT_STREQ(TREES, _(TREES));
}

TEST(LanguageSetting, IsReadWrittenAndADamagedOneIgnored) {
    struct Case {
        const char* text;
        Language expected;
        size_t complaints;
        const char* written;  // the language line formatSettings writes; empty: none
    } cases[] = {
        {"", Language::Locale, 0, ""},
        {"language=locale\n", Language::Locale, 0, ""},
        {"language=de\n", Language::German, 0, "language=de\n"},
        {"language = en \n", Language::English, 0, "language=en\n"},
        {"language=fr\n", Language::Locale, 1, ""},
        {"language=EN\n", Language::Locale, 1, ""},
        {"language=\n", Language::Locale, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> complaints;
        const Settings settings = parseSettings(c.text, &complaints);
        EXPECT_EQ(c.expected, settings.language);
        EXPECT_EQ(c.complaints, complaints.size());
        const std::string text = formatSettings(settings);
        const size_t line = text.find("language=");
        EXPECT_EQ(std::string(c.written), line == std::string::npos ? std::string() : text.substr(line));
        EXPECT_EQ(settings, parseSettings(text, nullptr));
    }
}

// The options screen's "Sprache" goes round the three choices; each shows at once, in the
// rebuilt menu, and is written to the settings file, which the next start follows.
TEST(LanguageSetting, TheOptionsChooseItAndTheNextStartUsesIt) {
    if (!AppHarness::gameDataPresent()) GTEST_SKIP() << "stand-in game data missing";
    std::string settingsFile;
    {
        AppHarness h(640, 480);
        EditorStart start;
        settingsFile = start.settingsFile();
        h.app().gameFolder = AppHarness::gameDataDir();
        ASSERT_TRUE(start.start(h)) << start.log();
        optionsMenu(Open);
        const struct Step {
            const char* caption;   // the button before the click
            const char* shown;     // the menu's title and back button after it
            const char* back;
            Language chosen;
        } steps[] = {
            {"Sprache: vom System", "Optionen", "zur\xfc" "ck", Language::German},
            {"Sprache: Deutsch", "Options", "back", Language::English},
            {"Language: English", "Optionen", "zur\xfc" "ck", Language::Locale},  // the C locale's German
            {"Sprache: vom System", "Optionen", "zur\xfc" "ck", Language::German},
            {"Sprache: Deutsch", "Options", "back", Language::English},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.caption);
            UiMenu* shown = nullptr;
            UiButton* language = nullptr;
            for (UiMenu* menu : h.app().menus)
                if (menu && menu->active && !menu->closeRequested) shown = menu;
            ASSERT_NE(nullptr, shown);
            for (UiButton* b : shown->buttons)
                if (b && b->text && std::string(b->text) == step.caption) language = b;
            ASSERT_NE(nullptr, language);
            language->callback(language->clickParam);
            h.step();
            EXPECT_EQ(step.chosen, chosenLanguage());
            EXPECT_EQ(step.chosen, loadSettings(settingsFile).language);
            int titles = 0, backs = 0;
            for (UiMenu* menu : h.app().menus) {
                if (!menu || menu->closeRequested) continue;
                for (UiFont* t : menu->texts) titles += t && t->text && std::string(t->text) == step.shown;
                for (UiButton* b : menu->buttons) backs += b && b->text && std::string(b->text) == step.back;
            }
            EXPECT_EQ(1, titles) << "the menu is not shown in the new language";
            EXPECT_EQ(1, backs);
        }
    }
    EXPECT_EQ(Language::Locale, chosenLanguage()) << "the harness gives the locale's language back";
    AppHarness h(640, 480);
    EditorStart start;
    start.writeSettings("language=en\n");
    h.app().gameFolder = AppHarness::gameDataDir();
    ASSERT_TRUE(start.start(h)) << start.log();
    EXPECT_EQ(Language::English, chosenLanguage());
    EXPECT_STREQ(LOAD_MAP_EN, _(LOAD_MAP));
}

}  // namespace
