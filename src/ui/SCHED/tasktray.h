#pragma once
// The status icon of a windowed copy, beside the main window (QSystemTrayIcon, which speaks
// StatusNotifierItem where the desktop has a watcher): its tooltip names the next start
// ("Next: Backup at 17:00"), a click shows and raises the window, also after "&Invisible", and
// its menu has Show, "Run Task" for each of the next few tasks, and Exit. A start that failed
// since the window was last shown puts an emblem on the icon until the window is shown again.
//
// On a desktop without a tray nothing is shown and the program behaves as without it; the
// menu, the tooltip and the emblem are kept all the same, so that tests reach them.

#include <QIcon>
#include <QObject>
#include <QTimer>

#include <string>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace quill {

class Clock;
class frmScriptcfg;

class TaskTray : public QObject {
    Q_OBJECT
public:
    static constexpr int kMenuTasks = 5;  // tasks with a "Run Task" entry, the next ones first

    TaskTray(frmScriptcfg &window, const Clock &clock, QObject *parent = nullptr);
    ~TaskTray() override;

    // Reads the settings file and the history again: the next starts, the menu, the emblem.
    void refresh();

    QMenu *menu() const { return menu_; }
    QString toolTip() const { return toolTip_; }
    bool showsFailure() const { return showsFailure_; }
    QIcon icon() const { return showsFailure_ ? withEmblem_ : plain_; }  // what the tray shows
    bool visible() const;                                                // false where the desktop has no tray

    // What a click on the icon does.
    void activate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillMenu(const std::vector<std::pair<int, std::string>> &nextTasks);
    void runTask(int taskNo);
    void setFailureShown(bool shown);
    void refreshAt(const std::string &nextStart);

    frmScriptcfg &window_;
    const Clock &clock_;
    QSystemTrayIcon *icon_ = nullptr;
    QMenu *menu_ = nullptr;
    QIcon plain_;
    QIcon withEmblem_;
    QString toolTip_;
    bool showsFailure_ = false;
    std::string shownAt_;  // when the window was last shown, local ISO 8601 with seconds
    QTimer nextStart_;     // refreshes once the next start has passed
};

}  // namespace quill
