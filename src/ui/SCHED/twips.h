#pragma once
// Window layouts are measured in twips. This platform draws 15 twips to a pixel (1440 twips an
// inch at 96 dpi); Qt scales the pixels up on high-dpi screens.

#include <QRect>
#include <QSize>

namespace quill {

inline constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel.
constexpr int twipsToPixels(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

inline QSize twipsSize(int width, int height)
{
    return {twipsToPixels(width), twipsToPixels(height)};
}

}  // namespace quill
