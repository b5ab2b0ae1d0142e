#pragma once
// The message boxes a window test sees, and a press of a button as assistive technology makes
// it: through the accessibility interface, which the modality of an open box does not stop.

#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace quill::test {

inline QList<QMessageBox *> shownMessageBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
            boxes << box;
    return boxes;
}

inline void pressThroughAccessibility(QAbstractButton *button)
{
    QVERIFY(button);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

}  // namespace quill::test
