// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's shown texts in the user's language, through GNU gettext (the C library's
// libintl). The German texts are the message ids, the Latin-1 bytes they are in the source; the
// catalogues under po/ give each language its texts, and arrive converted to Latin-1, the bitmap
// fonts' encoding. A text without a translation, and every text in the C or POSIX locale, shows
// as its German id. Log lines, file contents and the command-line programs are never
// translated.
//
// Owns the text domain, where its compiled catalogues are found and the language chosen. The
// start-up calls startTranslation once; the language chosen in the options goes to chooseLanguage.
#include <string>

constexpr char TEXT_DOMAIN[] = "tervala-mapeditor";

// A shown text in the chosen language: written where the text is shown, so a source check can
// find every shown text and the catalogues can be checked against them.
#define _(text) shownText(text)
// A text in a table, marked for the catalogues and translated with _() where it is shown.
#define N_(text) text

// The translation of `id` in the chosen language; `id` itself without one. The returned text
// lives as long as the program.
const char* shownText(const char* id) __attribute__((format_arg(1)));
// A shown text whose German id means another thing elsewhere, told apart by a context
// (gettext's msgctxt): the context, "\004" and the id as one run of literals,
// C_("recovery" "\004" "Wiederherstellen"). Without a translation the id after the context shows.
#define C_(keyed) shownTextInContext(keyed)
const char* shownTextInContext(const char* keyed) __attribute__((format_arg(1)));

enum class Language { Locale, German, English };

// The folder of the compiled catalogues (LANG/LC_MESSAGES/tervala-mapeditor.mo): beside the
// program in a build tree (build/locale) or an installation (PREFIX/share/locale), else the
// folder the build installs them to.
std::string catalogueFolder();

// Takes the message locale from the environment (LC_ALL, LC_MESSAGES, LANG, and LANGUAGE's list
// of languages) and binds the domain to `folder`. The locale serves the shown texts alone: the
// program's own stays C, for numbers, character classes and the C library's messages alike.
// Then shows `language`.
void startTranslation(Language language, const std::string& folder = catalogueFolder());
// From now on the texts are in `language`, at once (texts already handed out stay as they are);
// Locale goes back to what the environment said at the start.
void chooseLanguage(Language language);
Language chosenLanguage();
