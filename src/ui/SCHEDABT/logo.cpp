#include "logo.h"

#include <QPainter>
#include <QPainterPath>

namespace quill {
namespace {

constexpr int kLogoSize = 32;
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

// The ring of the "Q", with a quill feather for its tail and the nib at the lower right.
// Drawn without antialiasing, so the picture holds exactly the two colours and the second
// frame is the first one's exact negative.
QImage drawLogo(const QColor &ink, const QColor &paper)
{
    QImage image(kLogoSize, kLogoSize, QImage::Format_RGB32);
    image.fill(paper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ink, 3));
    painter.drawEllipse(QRect(3, 3, 22, 22));

    QPainterPath feather(QPointF(13, 13));
    feather.cubicTo(QPointF(22, 12), QPointF(27, 20), QPointF(29, 29));
    feather.cubicTo(QPointF(20, 27), QPointF(12, 22), QPointF(13, 13));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPath(feather);
    painter.setPen(QPen(paper, 1));
    painter.drawLine(QPoint(15, 15), QPoint(27, 27));  // the shaft down the feather's middle
    return image;
}

}  // namespace

QImage logoFrame1() { return drawLogo(kRed, kWhite); }
QImage logoFrame2() { return drawLogo(kWhite, kRed); }

}  // namespace quill
