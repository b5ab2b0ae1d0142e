/*
 * Picks one translator for the process from the locale variables and passes marked texts through
 * it. The first translated() call runs resolve(), which turns wantedLanguages() into a null-ended
 * list of names, hands it to the entry point loaded from the module and keeps the result in
 * chosen(). useTranslations() therefore has to come before that first call, while setTranslator()
 * puts its own function in place of the whole lookup.
 */
#include "platform/text/translation.h"

#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <string_view>

namespace quill {
namespace {

struct Place {
    std::string moduleFile;
    std::string folder;
};

// Function-local statics are built on first use, so this state is ready even for a call made
// during static initialization.
Place &place()
{
    static Place where;
    return where;
}

Translator &chosen()
{
    static Translator translator = nullptr;
    return translator;
}

std::once_flag &resolved()
{
    static std::once_flag flag;
    return flag;
}

// An empty variable counts as unset: with LC_ALL="" the search goes on to LC_MESSAGES.
const char *set(EnvironmentReader getenv, const char *name)
{
    const char *value = getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

bool isPlain(std::string_view locale)
{
    return locale == "C" || locale == "POSIX" || locale.starts_with("C.") || locale.starts_with("POSIX.");
}

// "de_DE.UTF-8@euro" gives "de_DE" and "de"; "de" gives "de".
void addLanguage(std::vector<std::string> &languages, std::string_view entry)
{
    const std::string_view name = entry.substr(0, entry.find_first_of(".@"));
    const std::string_view language = name.substr(0, name.find('_'));
    // An empty entry, as between the colons of "fr::de", adds nothing.
    if (language.empty())
        return;
    if (name != language)
        languages.emplace_back(name);
    languages.emplace_back(language);
}

void resolve()
{
    const std::vector<std::string> languages = wantedLanguages();
    if (languages.empty() || place().moduleFile.empty())
        return;
    // RTLD_NOW makes an unresolved symbol fail here, where the texts just stay as written, and not
    // in a later call.
    void *module = ::dlopen(place().moduleFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto open = module ? reinterpret_cast<OpenTranslations>(::dlsym(module, kOpenTranslationsSymbol))
                             : nullptr;
    if (!open)
        return;  // without the module every text stays as written
    std::vector<const char *> names;
    // These pointers borrow from `languages` and hold only until resolve() returns.
    for (const std::string &language : languages)
        names.push_back(language.c_str());
    names.push_back(nullptr);
    chosen() = open(place().folder.c_str(), names.data());
}

}  // namespace

std::vector<std::string> wantedLanguages(EnvironmentReader getenv)
{
    const char *locale = set(getenv, "LC_ALL");
    if (!locale)
        locale = set(getenv, "LC_MESSAGES");
    if (!locale)
        locale = set(getenv, "LANG");
    // Tested before LANGUAGE is read, so LC_ALL=C gives an empty list even with LANGUAGE=fr.
    if (!locale || isPlain(locale))
        return {};
    std::vector<std::string> languages;
    if (const char *list = set(getenv, "LANGUAGE")) {
        // LANGUAGE "fr:pt_BR" with LANG "de_DE.UTF-8" gives fr, pt_BR, pt, de_DE, de.
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            addLanguage(languages, rest.substr(0, colon));
            // After the last entry npos + 1 would wrap to 0 and start the list over, hence the
            // explicit empty view.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    addLanguage(languages, locale);
    // English is the texts as written: what comes after it is never wanted.
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == "en" || languages[i].starts_with("en_")) {
            languages.resize(i);
            break;
        }
    return languages;
}

std::vector<std::string> wantedLanguages()
{
    return wantedLanguages([](const char *name) -> const char * { return std::getenv(name); });
}

void useTranslations(const std::string &moduleFile, const std::string &folder)
{
    place() = {moduleFile, folder};
}

void setTranslator(Translator translator)
{
    // Uses up the flag, so that a later translated() does not run resolve() and overwrite this
    // translator.
    std::call_once(resolved(), [] {});
    chosen() = translator;
}

std::string translated(const char *context, const char *text)
{
    std::call_once(resolved(), resolve);
    return chosen() ? chosen()(context, text) : std::string(text);
}

std::string translatedMessage(const char *context, const std::string &message)
{
    std::string whole = translated(context, message.c_str());
    // An unchanged result is taken to mean that the whole is not marked, and the parts are tried.
    if (whole != message)
        return whole;
    std::string shown;
    std::size_t start = 0;
    for (std::size_t colon = message.find(": "); colon != std::string::npos;
         colon = message.find(": ", start)) {
        shown += translated(context, message.substr(start, colon - start).c_str()) + ": ";
        start = colon + 2;
    }
    return shown + translated(context, message.substr(start).c_str());
}

std::string withArgs(std::string pattern, std::initializer_list<std::string> args)
{
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // A character below '1' wraps to a huge index here; the range test on the next line
        // rejects it.
        const auto index = static_cast<std::size_t>(next - '1');
        if (pattern[i] == '%' && next >= '1' && next <= '9' && index < args.size()) {
            // Arguments go straight to the result and are not scanned again, so a "%2" inside one
            // stays. A number without an argument stays too: "%1 of %2" with only "3" gives "3 of
            // %2".
            result += *(args.begin() + index);
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

}  // namespace quill
