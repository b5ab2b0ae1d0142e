/*
 * Sends failures to the notification service and remembers under each task name the id the service
 * answered with, so that the next failure replaces that notice. failed posts at once or, while an
 * id is still awaited, stores the failure; posted takes the answer and sends what was stored. The
 * service's signals come back by id: actionInvoked looks up the task to show, and noticeClosed
 * forgets the id. tellShown derives what the listener hears from the same map.
 */
#include "app/notices/desktopnotices.h"

#include "platform/ini/profile.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <cstdio>

namespace quill {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

QString text(const std::string &utf8) { return QString::fromStdString(utf8); }

QVariantMap desktopEntryHint()
{
    return {{QStringLiteral("desktop-entry"), QStringLiteral("org.quillmorrow.Quillmorrow")}};
}

}  // namespace

std::string noticeBody(const TaskFailure &failure)
{
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", failure.time.hour, failure.time.minute,
                  failure.time.second);
    // Both values go into one arg call, so a %2 inside the result text is not taken for a place to
    // fill.
    return QCoreApplication::translate("quill::DesktopNotices", "%1 at %2")
        .arg(QString::fromStdString(failure.result), QString::fromLatin1(time))
        .toStdString();
}

DesktopNotices::DesktopNotices(QDBusConnection bus, std::string settingsFile, ShowTask showTask,
                               QObject *parent)
    : QObject(parent), bus_(std::move(bus)), settingsFile_(std::move(settingsFile)),
      showTask_(std::move(showTask))
{
    if (!bus_.isConnected())
        return;
    // Any peer on the bus may send these signals: naming the service has the bus deliver only
    // those of the process that owns its name, and QtDBus follows a change of owner.
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(actionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(noticeClosed(uint, uint)));
}

bool DesktopNotices::wanted() const
{
    return GetPrivateProfileInt("General", "Notify", 1, settingsFile_) != 0;
}

void DesktopNotices::failed(const TaskFailure &failure)
{
    if (!bus_.isConnected() || !wanted())
        return tellShown();
    Notice &notice = notices_[failure.name];
    notice.taskNo = failure.taskNo;
    // Only the latest failure waits: if a second and a third come before the first is answered,
    // the third overwrites the second.
    if (notice.awaitingId)
        notice.waiting = failure;
    else
        post(failure, notice);
    tellShown();
}

void DesktopNotices::tell(const std::string &summary, const std::string &body)
{
    if (!bus_.isConnected() || !wanted())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("Notify"));
    // The explicit uint and qint32 give the arguments the D-Bus types Notify expects. Id 0
    // replaces nothing, and the answer is not kept, so no later signal is matched to this notice.
    call << QStringLiteral("Quillmorrow") << uint(0) << QStringLiteral("quillmorrow")
         << text(summary) << text(body) << QStringList{} << desktopEntryHint() << qint32(-1);
    bus_.asyncCall(call);
}

void DesktopNotices::post(const TaskFailure &failure, Notice &notice)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("Notify"));
    // The id is 0 until the service has given one, which asks for a new notice; otherwise the
    // notice with that id is replaced.
    call << QStringLiteral("Quillmorrow") << notice.id << QStringLiteral("quillmorrow")
         << tr("%1 failed").arg(text(failure.name)) << text(noticeBody(failure))
         << QStringList{kDefaultAction, tr("Show")} << desktopEntryHint()
         << qint32(-1);
    notice.awaitingId = true;
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    // The name is captured by copy and the entry looked up again in posted. With this object as
    // parent and context, no answer is handled after its destruction.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, name = failure.name](QDBusPendingCallWatcher *done) { posted(name, done); });
}

// A service that is not there or refuses the call leaves the task without a notice to replace.
void DesktopNotices::posted(const std::string &name, QDBusPendingCallWatcher *call)
{
    // The watcher is still emitting its signal here, so it must not be deleted at once.
    call->deleteLater();
    const QDBusPendingReply<uint> reply = *call;
    Notice &notice = notices_[name];
    notice.awaitingId = false;
    notice.id = reply.isValid() ? reply.value() : 0;
    // The stored failure is taken out before it is posted, so it is sent once. If the answer was
    // id 7, it goes out replacing 7, and awaitingId is true again when tellShown runs.
    if (std::optional<TaskFailure> waiting = std::exchange(notice.waiting, std::nullopt))
        post(*waiting, notice);
    tellShown();
}

void DesktopNotices::actionInvoked(uint id, const QString &action)
{
    // Entries without a shown notice hold id 0, so a 0 from the bus would match one of them.
    if (id == 0 || action != kDefaultAction)
        return;
    for (const auto &[name, notice] : notices_)
        if (notice.id == id && showTask_) {
            showTask_(notice.taskNo);
            return;
        }
}

void DesktopNotices::noticeClosed(uint id, uint /*reason*/)
{
    for (auto &[name, notice] : notices_)
        if (notice.id == id && id != 0)
            notice.id = 0;
    tellShown();
}

void DesktopNotices::tellShown() const
{
    if (!shownListener_)
        return;
    shownListener_(std::any_of(notices_.begin(), notices_.end(), [](const auto &entry) {
        return entry.second.awaitingId || entry.second.id != 0;
    }));
}

}  // namespace quill
