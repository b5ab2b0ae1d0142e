#pragma once
// The program's translations and Qt's own (the file dialog, the standard buttons), for the
// languages the environment asks for (platform/text/translation.h).

#include <QTranslator>

#include <memory>
#include <string>
#include <vector>

namespace quill {

// The program's .qm file and Qt's of the first of `languages` that `folder` has a file for;
// empty when it has none.
std::vector<std::unique_ptr<QTranslator>> loadTranslators(const std::string &folder,
                                                          const std::vector<std::string> &languages);

}  // namespace quill
