#pragma once
// The look the windows share.

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace quill {

// Every window's background: red, green and blue 224.
inline const QColor kWindowBackground(224, 224, 224);

// A button keeps its place whatever its caption's language: a caption wider than the button
// takes the largest font, down to 6 pt, at which it fits. The captions as written all fit.
inline void fitCaption(QAbstractButton *button)
{
    constexpr int kMargin = 8;  // the frame's and the padding's pixels
    QString caption = button->text();
    caption.remove(QLatin1Char('&'));
    QFont font = button->font();
    while (QFontMetrics(font).horizontalAdvance(caption) + kMargin > button->width() && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    if (font != button->font())
        button->setFont(font);
}

// The program's icon, read as the PNG it is: a QIcon of the bare file name would probe every
// image-format plugin (loading gif, ico and jpeg with libjpeg) to learn the format first.
inline QIcon programIcon()
{
    return QIcon(QPixmap::fromImage(QImage(":/icons/quillmorrow.png", "PNG")));
}

}  // namespace quill
