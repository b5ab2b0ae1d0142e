#pragma once
// The animated logo's two frames: a quill written as a "Q", 32 x 32 pixels in two colours.

#include <QImage>

namespace quill {

// Frame 1: red ink on white; frame 2: the same picture with red and white exchanged.
QImage logoFrame1();
QImage logoFrame2();

}  // namespace quill
