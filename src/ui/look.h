#pragma once
// The look the windows share.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace quill {

// Every window's background: red, green and blue 224.
inline const QColor kWindowBackground(224, 224, 224);

// The program's icon, read as the PNG it is: a QIcon of the bare file name would probe every
// image-format plugin (loading gif, ico and jpeg with libjpeg) to learn the format first.
inline QIcon programIcon()
{
    return QIcon(QPixmap::fromImage(QImage(":/icons/quillmorrow.png", "PNG")));
}

}  // namespace quill
