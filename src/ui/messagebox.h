#pragma once
// The windows' message box: one text, an OK button, the program's title as its caption.
//
// The box opens without an event loop of its own (QDialog::open: modal to its window only,
// returning at once), so the code that shows it has returned before anything else runs. A box
// run with exec() would let a press of another button meanwhile (a screen reader's or an
// automation tool's action ignores modality), a timer or another window close and delete its
// window from inside the box's loop, under the code still waiting on the box. The box lives on
// the heap and deletes itself once dismissed; when its window is closed or hidden it closes
// with it, so it never stays up for a window that is gone.

#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace quill {

namespace detail {

// Watches the box's window and closes the box when the window is closed or hidden by the
// program (a minimized window is left its box).
class CloseWithWindow : public QObject {
public:
    explicit CloseWithWindow(QMessageBox *box) : QObject(box), box_(box) {}

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous() && box_)
            box_->close();
        return false;
    }

private:
    QPointer<QMessageBox> box_;
};

}  // namespace detail

// Opens the box over `window` and returns it (it deletes itself when closed).
inline QMessageBox *openMessageBox(QWidget *window, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Quillmorrow"), text,
                                QMessageBox::Ok, window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(new detail::CloseWithWindow(box));
    box->open();
    return box;
}

}  // namespace quill
