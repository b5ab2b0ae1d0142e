/*
 * Settles on one language by trying the program's own file for each in turn, then adds Qt's for
 * that same language; the caller owns the translators.
 */
#include "app/translations/qttranslations.h"

#include <QLibraryInfo>

namespace quill {

std::vector<std::unique_ptr<QTranslator>> loadTranslators(const std::string &folder,
                                                          const std::vector<std::string> &languages)
{
    std::vector<std::unique_ptr<QTranslator>> translators;
    for (const std::string &language : languages) {
        auto own = std::make_unique<QTranslator>();
        if (!own->load(QStringLiteral("quillmorrow_") + QString::fromStdString(language),
                       QString::fromStdString(folder)))
            continue;
        translators.push_back(std::move(own));
        auto qt = std::make_unique<QTranslator>();
        // Qt's file is optional: without it the program's translator is returned alone.
        if (qt->load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            translators.push_back(std::move(qt));
        // Given de, fr and it with no de file, fr is taken and it is not tried.
        break;
    }
    return translators;
}

}  // namespace quill
