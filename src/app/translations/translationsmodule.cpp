// The translations module: what the windowless executable, which links no Qt, loads to
// translate its messages when the user's language is not English (platform/text/translation.h).

#include "app/translations/qttranslations.h"
#include "platform/text/translation.h"

namespace {

std::vector<std::unique_ptr<QTranslator>> &translators()
{
    static std::vector<std::unique_ptr<QTranslator>> loaded;
    return loaded;
}

std::string translate(const char *context, const char *text)
{
    for (const auto &translator : translators()) {
        const QString found = translator->translate(context, text);
        if (!found.isEmpty())
            return found.toStdString();
    }
    return text;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) quill::Translator
quillOpenTranslations(const char *folder, const char *const *languages)
{
    std::vector<std::string> wanted;
    for (const char *const *language = languages; *language != nullptr; ++language)
        wanted.emplace_back(*language);
    translators() = quill::loadTranslators(folder, wanted);
    return translators().empty() ? nullptr : translate;
}
