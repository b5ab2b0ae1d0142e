#pragma once
// The look the windows share.

#include <QColor>

namespace quill {

// Every window's background: red, green and blue 224.
inline const QColor kWindowBackground(224, 224, 224);

}  // namespace quill
