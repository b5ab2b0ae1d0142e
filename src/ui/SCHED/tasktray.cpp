/*
 * Keeps the status icon, its tooltip, its menu and its failure emblem in step with the tasks. All
 * of it goes through refresh(), which reads the settings file and the history again and then sets
 * the timer for its own next run; the menu about to open and the window's failure marks call it
 * too. Showing the window records the time in shownAt_, against which later refreshes compare
 * failed starts. Menu commands are handed to the main window rather than carried out here. Without
 * a tray icon_ stays null and the other state is still kept.
 */
#include "ui/SCHED/tasktray.h"

#include "platform/ini/profile.h"
#include "platform/launch/processinfo.h"
#include "scheduler/nextstart.h"
#include "scheduler/taskoverview.h"
#include "store/historytail.h"
#include "ui/SCHED/failuremarks.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "ui/look.h"

#include <QEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

#include <algorithm>
#include <chrono>

namespace quill {
namespace {

// Even with no start in sight the tooltip is read again now and then, since the clock may
// be set by hand.
constexpr std::chrono::minutes kLongestWait{60};

// The program's icon with a red dot in its lower right corner, drawn on each picture the icon
// has at that picture's own size: asking for a bigger one gives the biggest there is, which a
// dot placed for the size asked for would miss.
QIcon emblemed(const QIcon &plain)
{
    QIcon result;
    for (const QSize &size : plain.availableSizes()) {
        QPixmap picture = plain.pixmap(size);
        const QRectF whole(QPointF(0, 0), picture.deviceIndependentSize());
        // On a picture 32 wide the dot is 14 wide and starts at 17, which leaves 1 free at the
        // right and bottom for the outer half of the 1.6 wide outline.
        const qreal side = whole.width() * 7 / 16;
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, whole.width() / 20));
        painter.setBrush(QColor(0xd0, 0x20, 0x20));
        painter.drawEllipse(QRectF(whole.right() - side - 1, whole.bottom() - side - 1, side, side));
        // The painting ends before the pixmap is copied into the icon.
        painter.end();
        result.addPixmap(picture);
    }
    return result;
}

QString hourMinute(const LocalTime &t)
{
    return QStringLiteral("%1:%2").arg(t.hour, 2, 10, QChar('0')).arg(t.minute, 2, 10, QChar('0'));
}

bool sameDay(const LocalTime &a, const LocalTime &b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace

// shownAt_ starts at the present second, so failures from before this object was made raise no
// emblem. withEmblem_ is drawn from plain_ and so relies on plain_ being declared before it.
TaskTray::TaskTray(frmScriptcfg &window, const Clock &clock, QObject *parent)
    : QObject(parent), window_(window), clock_(clock),
      menu_(new QMenu), plain_(programIcon()), withEmblem_(emblemed(plain_)),
      shownAt_(isoSecond(clock.now()))
{
    nextStart_.setSingleShot(true);
    connect(&nextStart_, &QTimer::timeout, this, &TaskTray::refresh);
    // Fills the menu afresh just before it opens, so its entries match the files at that moment.
    connect(menu_, &QMenu::aboutToShow, this, &TaskTray::refresh);
    connect(window_.failureMarks(), &FailureMarks::refreshed, this, &TaskTray::refresh);
    window_.installEventFilter(this);
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        icon_ = new QSystemTrayIcon(plain_, this);
        icon_->setContextMenu(menu_);
        connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
            if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick)
                activate();
        });
    }
    // Comes before show(), so the icon appears with its tooltip already set.
    refresh();
    if (icon_)
        icon_->show();
}

// The menu has no parent and setContextMenu() does not take ownership, so it is deleted here;
// icon_ is a child and goes afterwards with the QObject base.
TaskTray::~TaskTray() { delete menu_; }

bool TaskTray::visible() const { return icon_ != nullptr && icon_->isVisible(); }

void TaskTray::activate() { window_.bringToFront(); }

// The window shown, by whatever means, clears the emblem.
bool TaskTray::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_ && event->type() == QEvent::Show) {
        shownAt_ = isoSecond(clock_.now());
        setFailureShown(false);
    }
    return QObject::eventFilter(watched, event);
}

void TaskTray::refresh()
{
    const AppState &state = window_.state();
    const LastStarts last = readLastStarts(historyFileFor(state.settingsFile()),
                                           [this](const HistoryEvent &start) {
                                               return startedProgramRuns(start, clock_, processAgeSeconds);
                                           });
    auto tasks = taskOverviews(state, readProfile(state.settingsFile()),
                               window_.lstTasks()->count(), last, clock_);
    // Looked for before the tasks without a next start are dropped, since one of those may have
    // failed too. The times are ISO 8601 text, which sorts as the times do: "2026-03-01T09:00:00"
    // is less than "2026-03-01T17:00:00". A start in the very second of shownAt_ counts.
    const bool failedSinceShown = std::any_of(tasks.begin(), tasks.end(), [&](const TaskOverview &t) {
        return isFailedResult(t.lastResult) && t.lastStart >= shownAt_;
    });
    // Has to come before the sort, which dereferences next. Tasks due at the same instant keep
    // their order.
    std::erase_if(tasks, [](const TaskOverview &t) { return !t.next; });
    std::stable_sort(tasks.begin(), tasks.end(), [](const TaskOverview &a, const TaskOverview &b) {
        return instantOf(*a.next) < instantOf(*b.next);
    });
    std::vector<std::pair<int, std::string>> next;
    // Each entry carries the task's own number, not its place in the sorted list, so that
    // runTask() finds the right line.
    for (const TaskOverview &t : tasks)
        if (next.size() < kMenuTasks)
            next.emplace_back(t.number, t.name);
    const LocalTime now = clock_.now();
    if (tasks.empty()) {
        toolTip_ = tr("Quillmorrow: no start ahead");
    } else {
        const LocalTime &at = *tasks.front().next;
        // A start today shows as "17:00", one on another day as "2026-03-04 17:00".
        const QString when = sameDay(at, now) ? hourMinute(at)
                                              : QStringLiteral("%1-%2-%3 %4").arg(at.year).arg(at.month, 2, 10, QChar('0')).arg(at.day, 2, 10, QChar('0')).arg(hourMinute(at));
        toolTip_ = tr("Next: %1 at %2").arg(QString::fromStdString(tasks.front().name), when);
    }
    fillMenu(next);
    // While the window is visible the emblem stays off, whatever has failed.
    setFailureShown(failedSinceShown && !window_.isVisible());
    if (icon_)
        icon_->setToolTip(toolTip_);
    // One second past the next start, so that the refresh finds it gone by: a start 90 s ahead
    // gives 91 s, one three hours ahead the 60 minute limit. A start already past would give zero
    // or less, which the lower bound turns into 1 s.
    const auto wait = tasks.empty() ? kLongestWait
                                    : std::min<std::chrono::seconds>(kLongestWait, instantOf(*tasks.front().next) - instantOf(now) + std::chrono::seconds(1));
    nextStart_.start(std::chrono::duration_cast<std::chrono::milliseconds>(
        std::max<std::chrono::seconds>(wait, std::chrono::seconds(1))));
}

void TaskTray::fillMenu(const std::vector<std::pair<int, std::string>> &nextTasks)
{
    // Clearing deletes the actions the menu owns, and their connections with them, so repeated
    // refreshes do not pile up handlers.
    menu_->clear();
    connect(menu_->addAction(tr("&Show")), &QAction::triggered, this, &TaskTray::activate);
    menu_->addSeparator();
    for (const auto &[number, name] : nextTasks) {
        QAction *run = menu_->addAction(tr("Run Task \"%1\"").arg(QString::fromStdString(name)));
        connect(run, &QAction::triggered, this, [this, number] { runTask(number); });
    }
    if (!nextTasks.empty())
        menu_->addSeparator();
    connect(menu_->addAction(tr("E&xit")), &QAction::triggered, this,
            [this] { window_.cmd_Click(frmScriptcfg::ExitCommand); });
}

// As "&Run Task" on the task's line, with the same checks that the file still holds it.
void TaskTray::runTask(int taskNo)
{
    // The list may have changed since the menu was filled.
    if (taskNo < 1 || taskNo > window_.lstTasks()->count())
        return;
    // The command is given no task number, so the line is made current first.
    window_.lstTasks()->setCurrentRow(taskNo - 1);
    window_.cmd_Click(frmScriptcfg::RunCommand);
}

void TaskTray::setFailureShown(bool shown)
{
    showsFailure_ = shown;
    if (icon_)
        icon_->setIcon(shown ? withEmblem_ : plain_);
}

}  // namespace quill
