#pragma once
// The windows' message box: one text, an OK button, the program's title as its caption; and
// the question box, the same with a button for yes and Cancel.
//
// The box opens without an event loop of its own (QDialog::open: modal to its window only,
// returning at once), so the code that shows it has returned before anything else runs. A box
// run with exec() would let a press of another button meanwhile (a screen reader's or an
// automation tool's action ignores modality), a timer or another window close and delete its
// window from inside the box's loop, under the code still waiting on the box. The box lives on
// the heap and deletes itself once dismissed; when its window is closed or hidden it closes
// with it, so it never stays up for a window that is gone.

#include <QEvent>
#include <QAbstractButton>
#include <QPushButton>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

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

// Opens a question over `window` with the buttons `yes` and Cancel, and returns it; `onYes`
// runs once the user has chosen `yes`. The text is shown as it stands, never as markup.
inline QMessageBox *openQuestionBox(QWidget *window, const QString &text, const QString &yes,
                                    std::function<void()> onYes)
{
    auto *box = new QMessageBox(QMessageBox::Question, QStringLiteral("Quillmorrow"), text,
                                QMessageBox::NoButton, window);
    box->setTextFormat(Qt::PlainText);
    QPushButton *yesButton = box->addButton(yes, QMessageBox::AcceptRole);
    box->setDefaultButton(box->addButton(QMessageBox::Cancel));
    box->setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(new detail::CloseWithWindow(box));
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [yesButton, onYes = std::move(onYes)](QAbstractButton *clicked) {
                         if (clicked == yesButton)
                             onYes();
                     });
    box->open();
    return box;
}

}  // namespace quill
