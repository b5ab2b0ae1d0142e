// Any bytes as a file to --import: reading never fails but with a message, and what it reads
// writes out as JSON that reads back to the same document once written.
#include "app/jsonreader.h"
#include "app/jsonwriter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The document as the command line writes it, inside an array when it is an object.
std::string written(const quill::JsonValue &document)
{
    if (const auto *array = std::get_if<quill::JsonArray>(&document.value))
        return quill::indentedJson(*array);
    return quill::indentedJson({document});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const quill::JsonRead read = quill::readJson(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!read) {
        if (read.error.empty())
            std::abort();
        return 0;
    }
    // Written, read and written again, a document stays as it is. (The first writing may
    // change it: numbers get six decimals, and a text loses a byte order mark it begins with,
    // as the toolkit's texts did, which can reorder keys.)
    const std::string once = written(read.document);
    const quill::JsonRead again = quill::readJson(once);
    if (!again)
        std::abort();
    const std::string twice = written(again.document);
    const quill::JsonRead third = quill::readJson(twice);
    if (!third || written(third.document) != twice)
        std::abort();
    return 0;
}
