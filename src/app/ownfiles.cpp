/*
 * Picks between a place beside the executable and the installed one by testing what exists.
 */
#include "app/ownfiles.h"

#include "platform/text/translation.h"

#include <unistd.h>

namespace quill {

std::string ownFilePath(const std::string &appDir, const std::string &name)
{
    const std::string beside = appDir + name;
    const std::string installed = appDir + QUILL_PRIVATE_FROM_BIN "/" + name;
    // With neither there, the path beside is returned, so a result is no proof that the file
    // exists.
    return ::access(beside.c_str(), F_OK) == 0 || ::access(installed.c_str(), F_OK) != 0
        ? beside
        : installed;
}

std::string translationsFolder(const std::string &appDir)
{
    const std::string beside = appDir + "translations";
    return ::access(beside.c_str(), F_OK) == 0 ? beside : appDir + QUILL_DATA_FROM_BIN "/translations";
}

void useOwnTranslations(const std::string &appDir)
{
    useTranslations(ownFilePath(appDir, kTranslationsModuleName), translationsFolder(appDir));
}

}  // namespace quill
