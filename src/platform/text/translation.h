#pragma once
// The user's language for the texts a person reads, without Qt: a text is marked where it is
// written, with QT_TRANSLATE_NOOP(context, text) as Qt's lupdate finds it, and translated
// where it is shown with translated(context, text). Under C, POSIX or an English locale the
// text is returned as written and nothing is loaded; for another language the first call loads
// the translations module (built with Qt Core), which reads the program's .qm files.

#include <initializer_list>
#include <string>
#include <vector>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace quill {

// The languages the environment asks for, most wanted first, as "de_DE" and then "de" for
// each; empty when the texts stay as written (C, POSIX, English first). LC_ALL, else
// LC_MESSAGES, else LANG names the locale; LANGUAGE, a list such as "fr:de", comes before it
// unless the locale is C or POSIX, as gettext takes them. `getenv` reads the environment.
using EnvironmentReader = const char *(*)(const char *name);
std::vector<std::string> wantedLanguages(EnvironmentReader getenv);
std::vector<std::string> wantedLanguages();

// Where translated() finds the translations module and the folder of the .qm files; main()
// says so before the first text is shown.
void useTranslations(const std::string &moduleFile, const std::string &folder);

// What translates a marked text; the window sets Qt's own, which it has loaded already.
using Translator = std::string (*)(const char *context, const char *text);
void setTranslator(Translator translator);

// The entry point of the translations module: it loads the .qm files of the first of
// `languages` (most wanted first, ending in null) that `folder` holds and hands back what
// translates, or null when none was found.
using OpenTranslations = Translator (*)(const char *folder, const char *const *languages);
inline constexpr const char *kOpenTranslationsSymbol = "quillOpenTranslations";

// The marked `text` in the user's language, or as written when there is no translation.
std::string translated(const char *context, const char *text);

// A message made of marked parts, translated: as a whole when it is marked, else each of its
// parts between ": " that is marked ("backup: no such program along PATH" keeps the name and
// translates the reason). What stays as written is kept so; stored texts (the history) are
// never translated, only what is shown of them.
std::string translatedMessage(const char *context, const std::string &message);

// `pattern` with %1, %2 ... replaced by `args` in order, as QString::arg does.
std::string withArgs(std::string pattern, std::initializer_list<std::string> args);

}  // namespace quill
