#pragma once
// Control positions are given in twips: 1440 an inch, 15 a pixel at 96 dpi. Qt scales pixels
// for high-dpi screens itself.

#include <QRect>
#include <QSize>

namespace quill {

inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

constexpr QSize twipsSize(int width, int height)
{
    return QSize(twipsToPixels(width), twipsToPixels(height));
}

}  // namespace quill
