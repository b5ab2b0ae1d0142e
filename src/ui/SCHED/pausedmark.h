#pragma once
// The mark of a paused task in the task list: a pause sign drawn at the right end of its line.
// The line's text stays as LoadTasks made it (the tick reads a task's date back from it), and
// every line's text starts at the same place, paused or not.

#include <QStyledItemDelegate>

class QListWidgetItem;

namespace quill {

// The item data role that holds whether the line's task is paused.
inline constexpr int kPausedRole = Qt::UserRole + 1;

// Marks the line, and adds "paused" to its accessible description, once that is set.
void markPaused(QListWidgetItem &line, bool paused);

class PausedMark : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

}  // namespace quill
