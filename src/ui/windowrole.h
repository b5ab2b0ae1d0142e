#pragma once
// The role a top-level window announces to assistive technology. Qt announces a window made of
// a plain QWidget as a client area, which a screen reader calls a "filler"; the main window is
// a frame and the About box a dialog. A window names its role with setAccessibleWindowRole()
// before it is first shown, and one accessibility factory, installed with the first call,
// applies it.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace quill {

inline constexpr char kWindowRoleProperty[] = "quillWindowRole";

inline QAccessibleInterface *accessibleWindowWithRole(const QString &, QObject *object)
{
    auto *window = qobject_cast<QWidget *>(object);
    if (!window || !window->isWindow())
        return nullptr;
    const QVariant role = window->property(kWindowRoleProperty);
    return role.isValid() ? new QAccessibleWidget(window, role.value<QAccessible::Role>()) : nullptr;
}

inline void setAccessibleWindowRole(QWidget *window, QAccessible::Role role)
{
    static const bool installed = (QAccessible::installFactory(accessibleWindowWithRole), true);
    (void)installed;
    window->setProperty(kWindowRoleProperty, QVariant::fromValue(role));
}

}  // namespace quill
