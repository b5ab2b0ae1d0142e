/*
 * A line's paused state is kept as item data, which markPaused writes and the delegate reads back
 * at each paint.
 */
#include "ui/SCHED/pausedmark.h"

#include <QApplication>
#include <QListWidgetItem>
#include <QPainter>
#include <QStyle>

namespace quill {

void markPaused(QListWidgetItem &line, bool paused)
{
    line.setData(kPausedRole, paused);
    // Said by a screen reader after the rest of the line's description, since it sees no drawing.
    if (paused) {
        const QString described = line.data(Qt::AccessibleDescriptionRole).toString();
        line.setData(Qt::AccessibleDescriptionRole,
                     described.isEmpty() ? QObject::tr("paused") : described + QObject::tr(", paused"));
    }
}

void PausedMark::paint(QPainter *painter, const QStyleOptionViewItem &option,
                       const QModelIndex &index) const
{
    // The ordinary line goes first, so that its background does not cover the sign.
    QStyledItemDelegate::paint(painter, option, index);
    if (!index.data(kPausedRole).toBool())
        return;
    const int side = option.rect.height() - 2;
    const QRect place(option.rect.right() - side - 1, option.rect.top() + 1, side, side);
    // The option may carry no widget; the application's style then supplies the icon.
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->standardIcon(QStyle::SP_MediaPause, &option, option.widget).paint(painter, place);
}

}  // namespace quill
