#include "app/displayfailure.h"

#include "platform/text/shown.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <utility>

namespace quill {
namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Only the main thread makes the application object, so the guard's state can be plain.
QList<HeldMessage> heldMessages;

// The platform plugin's first word of that moment says why, as "could not connect to display
// :3" or "Could not find the Qt platform plugin ..."; its closing lines only say that it failed.
std::string toolkitReason()
{
    for (const HeldMessage &message : heldMessages)
        if (message.category.startsWith("qt.qpa"))
            return ": " + message.text.simplified().toStdString();
    return {};
}

void holdOrFail(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        heldMessages.append({type, context.category, text});
        return;
    }
    std::fprintf(stderr,
                 "quillmorrow: cannot reach the display (%s)%s; start it as \"quillmorrow "
                 "invisible\" to run without a window.\n",
                 shown(displaySettings()).c_str(), shown(toolkitReason()).c_str());
    std::fflush(stderr);
    ::_exit(2);
}

}  // namespace

std::string displaySettings()
{
    std::string settings;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty())
            continue;
        settings += (settings.empty() ? "" : ", ") + std::string(name) + "=" + value.toStdString();
    }
    return settings;
}

DisplayFailureGuard::DisplayFailureGuard() : previous_(qInstallMessageHandler(holdOrFail)) {}

DisplayFailureGuard::~DisplayFailureGuard()
{
    qInstallMessageHandler(previous_);
    for (const HeldMessage &message : std::exchange(heldMessages, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

}  // namespace quill
