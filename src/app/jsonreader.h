#pragma once
// The JSON --import reads, without a toolkit: a document that is an array or an object, read
// into the value tree of jsonwriter.h (a number as a double), or why not in the words the
// toolkit's parser gave, which the import's refusals quote. It reads what that parser read
// and refuses what it refused, with the same message: text on either side of the document
// (a byte order mark first aside), a string that is no UTF-8, a number it cannot hold. It is
// as lenient as that parser was, too: control characters inside strings, an unknown escape
// (\q reads as q), a lone surrogate (\ud800 reads as '?'). An object keeps the last value
// of a key given twice.

#include "app/jsonwriter.h"

#include <string>
#include <string_view>

namespace quill {

struct JsonRead {
    JsonValue document;
    std::string error;  // "illegal value", "unterminated string", ...
    explicit operator bool() const { return error.empty(); }
};

JsonRead readJson(std::string_view text);

}  // namespace quill
