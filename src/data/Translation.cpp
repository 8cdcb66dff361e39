// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/Translation.h"

#include <libintl.h>
#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "data/FilePath.h"

namespace {

Language chosen = Language::Locale;
// The environment's choice at the start, given back when the locale's language is chosen.
std::string startMessageLocale = "C";
bool startLanguageSet = false;
std::string startLanguage;
// The shown texts' own message locale, used only while a text is looked up: the program's
// locale stays C, so the C library's messages in the log (strerror) keep their exact form.
locale_t messages = locale_t(0);

bool isCLocale(const std::string& name) { return name == "C" || name == "POSIX"; }

void restoreLanguageList() {
    if (startLanguageSet)
        setenv("LANGUAGE", startLanguage.c_str(), 1);
    else
        unsetenv("LANGUAGE");
}

// The message locale the environment names, by setlocale's rule; C when the system lacks it.
std::string environmentMessageLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        const locale_t probe = newlocale(LC_MESSAGES_MASK, value, locale_t(0));
        if (!probe) return "C";
        freelocale(probe);
        return value;
    }
    return "C";
}

bool useMessageLocale(const char* name) {
    const locale_t made = newlocale(LC_MESSAGES_MASK, name, locale_t(0));
    if (!made) return false;
    if (messages) freelocale(messages);
    messages = made;
    return true;
}

// glibc reads no catalogue at all in the C locale and ignores LANGUAGE there; a language chosen
// in the editor must show from a C locale too, so the messages take a locale that is not C and
// says nothing of its own about the language. The list is tried in order: C.UTF-8 is in every
// glibc since 2.35 and in Debian's long before; the English ones do no harm where it is missing.
void leaveCLocale() {
    const char* const candidates[] = {"C.UTF-8", "C.utf8", "en_US.UTF-8", "en_GB.UTF-8", "en_US.utf8"};
    for (const char* name : candidates)
        if (useMessageLocale(name)) return;
}

}  // namespace

const char* shownText(const char* id) {
    if (!messages) return id;
    const locale_t previous = uselocale(messages);
    const char* text = dgettext(TEXT_DOMAIN, id);
    uselocale(previous);
    return text;
}

const char* shownTextInContext(const char* keyed) {
    const char* text = shownText(keyed);
    if (text != keyed) return text;
    const char* id = std::strchr(keyed, '\004');
    return id ? id + 1 : keyed;
}

std::string catalogueFolder() {
    const std::string program = programFolder();
    if (!program.empty()) {
        for (const char* beside : {"/../share/locale", "/../locale"}) {
            const std::string folder = absolutePath(program + beside);
            if (access((folder + "/en/LC_MESSAGES/" + TEXT_DOMAIN + ".mo").c_str(), R_OK) == 0) return folder;
        }
    }
    return TERVALA_LOCALE_DIR;
}

void startTranslation(Language language, const std::string& folder) {
    startMessageLocale = environmentMessageLocale();
    const char* list = std::getenv("LANGUAGE");
    startLanguageSet = list != nullptr;
    startLanguage = list ? list : "";
    bindtextdomain(TEXT_DOMAIN, folder.c_str());
    bind_textdomain_codeset(TEXT_DOMAIN, "ISO-8859-1");
    chooseLanguage(language);
}

void chooseLanguage(Language language) {
    chosen = language;
    useMessageLocale(startMessageLocale.c_str());
    switch (language) {
    case Language::Locale: restoreLanguageList(); break;
    case Language::German:
        // The German catalogue gives every id back as it is; in the C locale the ids show anyway.
        setenv("LANGUAGE", "de", 1);
        break;
    case Language::English:
        setenv("LANGUAGE", "en", 1);
        if (isCLocale(startMessageLocale)) leaveCLocale();
        break;
    }
    // glibc keeps the translations it found, keyed by the locale alone, until the text domain is
    // set again: without this a changed LANGUAGE would not show.
    textdomain(TEXT_DOMAIN);
}

Language chosenLanguage() { return chosen; }

