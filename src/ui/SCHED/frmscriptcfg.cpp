#include "ui/SCHED/frmscriptcfg.h"

#include "ui/SCHED/failuremarks.h"
#include "ui/SCHED/pausedmark.h"
#include "ui/SCHED/tasktooltips.h"
#include "ui/SCHEDED/ruletexts.h"
#include "ui/look.h"
#include "ui/twips.h"
#include "ui/windowrole.h"

#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace quill {
namespace {

struct ButtonDesign {
    const char *text;
    QRect twips;  // left, top, width, height
    bool enabled;
};

// The column of buttons, in the order of the control array cmd.
const std::array<ButtonDesign, frmScriptcfg::kCommandCount> kButtons = {{
    {QT_TRANSLATE_NOOP("quill::frmScriptcfg", "&New Task"), {120, 120, 1575, 375}, true},
    {QT_TRANSLATE_NOOP("quill::frmScriptcfg", "&Delete Task"), {120, 480, 1575, 375}, true},
    {QT_TRANSLATE_NOOP("quill::frmScriptcfg", "&Edit Task"), {120, 840, 1575, 375}, false},
    {QT_TRANSLATE_NOOP("quill::frmScriptcfg", "&Run Task"), {120, 1200, 1575, 375}, true},
    {QT_TRANSLATE_NOOP("quill::frmScriptcfg", "&Invisible"), {120, 1680, 1575, 375}, true},
    {QT_TRANSLATE_NOOP("quill::frmScriptcfg", "&About"), {120, 2160, 1575, 375}, true},
    {QT_TRANSLATE_NOOP("quill::frmScriptcfg", "E&xit"), {120, 2520, 1575, 375}, true},
}};

// Tab order after lstTasks: "&Run Task" comes after "&About".
constexpr std::array<int, frmScriptcfg::kCommandCount> kButtonTabOrder = {0, 1, 2, 4, 5, 3, 6};

// Nothing on the window says how a hidden window comes back.
const char kInvisibleToolTip[] = QT_TRANSLATE_NOOP(
    "quill::frmScriptcfg",
    "Hides this window while the tasks go on starting; start Quillmorrow again to show it.");

bool isEnterKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QRect pixelsOf(const QRect &twips)
{
    return twipsRect(twips.x(), twips.y(), twips.width(), twips.height());
}

// The line as the store writes it, its rule's description and what its schedule options add
// in the user's language.
QString shownLine(const std::string &line, const std::string &description, const ScheduleOptions &options)
{
    const std::string suffix = options.any() ? ", " + scheduleOptionsSuffix(options) : std::string();
    if (description.empty() || !line.ends_with(description + suffix))
        return QString::fromStdString(line);
    const QString shown = QString::fromStdString(line.substr(0, line.size() - description.size() - suffix.size()))
        + ruleDescription(description);
    return suffix.empty() ? shown : shown + QStringLiteral(", ") + scheduleOptionsText(options);
}

}  // namespace

QPoint centredPosition(const QRect &screen, const QSize &outer)
{
    const int top = screen.height() / 2 - outer.height() / 2;
    const int left = screen.width() / 2 - outer.width() / 2;
    return screen.topLeft() + QPoint(left, top);
}

frmScriptcfg::frmScriptcfg(AppState &state, Launcher &launcher, const Clock &clock, QWidget *parent)
    : QWidget(parent), state_(state), launcher_(launcher), clock_(clock)
{
    createControls();
    arrangeTabOrder();
    setUpCommands();
    centreOnScreen();
}

frmScriptcfg::~frmScriptcfg() = default;

void frmScriptcfg::createControls()
{
    setObjectName("frmScriptcfg");
    setAccessibleWindowRole(this, QAccessible::Window);
    setWindowTitle("Quillmorrow");
    setWindowIcon(programIcon());
    setFixedSize(twipsSize(8430, 3015));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kWindowBackground);
    setPalette(colours);
    setAutoFillBackground(true);
    createTaskList();
    createButtons();
}

void frmScriptcfg::createTaskList()
{
    lstTasks_ = new QListWidget(this);
    lstTasks_->setObjectName("lstTasks");
    lstTasks_->setAccessibleName(tr("Tasks"));
    lstTasks_->setGeometry(twipsRect(1800, 120, 6495, 2760));
    lstTasks_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(lstTasks_, &QListWidget::itemSelectionChanged, this, &frmScriptcfg::lstTasks_Click);
    new TaskToolTips(lstTasks_, state_, clock_);
    lstTasks_->installEventFilter(this);
    createTaskMenu();
    failureMarks_ = new FailureMarks(lstTasks_, state_);
    lstTasks_->setFocus();
}

void frmScriptcfg::createButtons()
{
    for (int i = 0; i < kCommandCount; ++i) {
        auto *button = new QPushButton(tr(kButtons[i].text), this);
        button->setObjectName(QString("cmd(%1)").arg(i));
        button->setGeometry(pixelsOf(kButtons[i].twips));
        button->setEnabled(kButtons[i].enabled);
        button->setAutoDefault(false);  // the window has no default button
        fitCaption(button);
        cmd_[i] = button;
    }
    cmd_[InvisibleCommand]->setToolTip(tr(kInvisibleToolTip));
}

void frmScriptcfg::arrangeTabOrder()
{
    QWidget *previous = lstTasks_;
    for (int index : kButtonTabOrder) {
        setTabOrder(previous, cmd_[index]);
        previous = cmd_[index];
    }
}

// Before the window is first shown its frame is not known yet, so the outer size is the
// client size here.
void frmScriptcfg::centreOnScreen()
{
    if (const QScreen *where = screen())
        move(centredPosition(where->geometry(), frameGeometry().size()));
}

// Shown once the window is up, by the message sink set by then.
void frmScriptcfg::showStartUpProblems(const std::vector<LoadProblem> &problems)
{
    QTimer::singleShot(0, this, [this, unsaid = loadProblems_.unsaid(problems)] { showLoadProblems(unsaid); });
}

void frmScriptcfg::setSchedule(SchedulingTick &tick, MinuteTimer &tmrSched)
{
    tick_ = &tick;
    tmrSched_ = &tmrSched;
}

// The commands that act on a line are enabled exactly while one is selected: selecting a line,
// with the mouse or the keys, enables them; Ctrl+click on the selected line, which clears the
// selection, disables them again, as does every reload.
void frmScriptcfg::lstTasks_Click()
{
    setSelectionCommandsEnabled(lstTasks_->count() > 0 && !lstTasks_->selectedItems().isEmpty());
}

// Enter on a selected line edits its task, as "&Edit Task" does; a double click stays a click.
bool frmScriptcfg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstTasks_ && isEnterKey(event) && cmd_[EditCommand]->isEnabled()) {
        cmd_[EditCommand]->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Every load starts here; the marks follow once the list is full.
void frmScriptcfg::clearTasks()
{
    lstTasks_->clear();
    failureMarks_->scheduleRefresh();
}

// A screen reader names the line by its task, which the table holds by the time the line comes;
// the time and the rule's text follow as its description, and whether the task is paused.
void frmScriptcfg::appendTask(const std::string &line)
{
    const auto number = static_cast<std::size_t>(lstTasks_->count()) + 1;
    const std::string &description = number < state_.table.TaskDesc.size() ? state_.table.TaskDesc[number] : std::string();
    const ScheduleOptions options =
        number < state_.table.TaskOptions.size() ? state_.table.TaskOptions[number] : ScheduleOptions{};
    const QString shown = shownLine(line, description, options);
    auto *item = new QListWidgetItem(shown, lstTasks_);
    const std::vector<std::string> &names = state_.table.TaskName;
    const std::string name = number < names.size() ? names[number] : std::string();
    if (!name.empty() && line.starts_with(name + " ")) {
        item->setData(Qt::AccessibleTextRole, QString::fromStdString(name));
        item->setData(Qt::AccessibleDescriptionRole, shown.mid(QString::fromStdString(name).size() + 1));
    }
    markPaused(*item, number < state_.table.TaskPaused.size() && state_.table.TaskPaused[number]);
}

int frmScriptcfg::taskCount() const
{
    return lstTasks_->count();
}

void frmScriptcfg::setSelectionCommandsEnabled(bool enabled)
{
    selectionArmed_ = enabled;
    applySelectionCommands();
}

}  // namespace quill
