/*
 * Shows the starts recorded in a history file as a table, newest first, with the end of the
 * selected start's output below it. The constructor builds the widgets and starts a one-second
 * timer; showTask() then sets the task and makes the full read of the file's tail. Reads end in
 * tail_, and fillRows() turns its events into shown_ and the table, whose row numbers index
 * shown_. The timer and the button for older starts extend the same tail_, so both go through
 * fillRows() as well.
 */
#include "ui/SCHED/historywindow.h"

#include "store/historyrows.h"
#include "ui/SCHEDED/ruletexts.h"
#include "ui/windowrole.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quill {
namespace {

// The most of a program's kept output that is shown: its end, where the outcome is.
constexpr std::size_t kOutputShown = 64 * 1024;

QString q(const std::string &text) { return QString::fromStdString(text); }

// "2024-05-01T08:30:00" becomes "2024-05-01 08:30:00".
QString timeText(const std::string &iso) { return q(iso).replace('T', ' '); }

// A start without a result yet shows "-", and the note on a made-up start follows in either case.
QString resultText(const HistoryRow &row)
{
    QString text = row.result.empty() ? QStringLiteral("-") : startResult(row.result);
    if (!row.madeUpFor.empty())
        text += QObject::tr(" (made up for %1)").arg(timeText(row.madeUpFor));
    return text;
}

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Leaving out Qt::ItemIsEditable keeps a double click from opening an editor in the cell.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

}  // namespace

QString runTimeText(double seconds)
{
    if (seconds < 10)
        return QStringLiteral("%1 s").arg(seconds, 0, 'f', 1);
    // Rounding comes before the unit is chosen, so no text says "60 s": 59.6 gives 60 and shows as
    // "1 min 00 s", 3725 shows as "1 h 02 min".
    const long whole = std::lround(seconds);
    if (whole < 60)
        return QStringLiteral("%1 s").arg(whole);
    if (whole < 3600)
        return QStringLiteral("%1 min %2 s").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1 h %2 min").arg(whole / 3600).arg(whole / 60 % 60, 2, 10, QLatin1Char('0'));
}

HistoryWindow::HistoryWindow(std::string historyFile, QWidget *parent)
    : QWidget(parent, Qt::Window), historyFile_(std::move(historyFile))
{
    setObjectName(QStringLiteral("frmHistory"));
    // A frame named by its title, as the main window is, not a plain client area.
    setAccessibleWindowRole(this, QAccessible::Window);
    // Closing deletes the window; the main window holds it in a QPointer, which turns null, so the
    // next showHistory() there makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    createControls();
    followTimer_ = new QTimer(this);
    connect(followTimer_, &QTimer::timeout, this, &HistoryWindow::follow);
    followTimer_->start(1000);
    resize(640, 420);
}

void HistoryWindow::createControls()
{
    tblHistory_ = new QTableWidget(0, 4, this);
    tblHistory_->setObjectName(QStringLiteral("tblHistory"));
    tblHistory_->setAccessibleName(tr("Starts"));
    tblHistory_->setHorizontalHeaderLabels({tr("Time"), tr("Task"), tr("Result"), tr("Run time")});
    tblHistory_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblHistory_->setSelectionMode(QAbstractItemView::SingleSelection);
    tblHistory_->verticalHeader()->hide();
    tblHistory_->horizontalHeader()->setStretchLastSection(true);
    connect(tblHistory_, &QTableWidget::itemSelectionChanged, this, &HistoryWindow::showOutputOfSelected);
    txtOutput_ = new QPlainTextEdit(this);
    txtOutput_->setObjectName(QStringLiteral("txtOutput"));
    txtOutput_->setReadOnly(true);
    txtOutput_->setAccessibleName(tr("Output of the selected start"));
    cmdOlder_ = new QPushButton(tr("Show &older"), this);
    cmdOlder_->setObjectName(QStringLiteral("cmdOlder"));
    connect(cmdOlder_, &QPushButton::clicked, this, &HistoryWindow::showOlder);
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(tblHistory_);
    splitter->addWidget(txtOutput_);
    splitter->setStretchFactor(0, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblStatus_, 1);
    bottom->addWidget(cmdOlder_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    layout->addLayout(bottom);
}

// An empty name stands for all tasks. Called on an open window, it starts again from the tail, so
// older parts read before are dropped.
void HistoryWindow::showTask(const std::string &name)
{
    task_ = name;
    setWindowTitle(name.empty() ? tr("History of all tasks") : tr("History of %1").arg(q(name)));
    readTail();
}

void HistoryWindow::readTail()
{
    tail_ = readHistoryTail(historyFile_);
    fillRows();
}

// A file replaced by a compaction is read afresh as far back as the window had read it, which
// twice the history's limit covers whole.
void HistoryWindow::follow()
{
    // The difference is held at 0 or above before the cast, as a negative one would become a huge
    // unsigned size.
    const auto shownBytes = static_cast<std::size_t>(std::max<off_t>(tail_.end - tail_.start, 0));
    const std::size_t rereadBytes = std::clamp(shownBytes, kHistoryTailBytes, 2 * kHistoryLimit);
    if (followHistory(historyFile_, tail_, rereadBytes, kMostEventsShown))
        fillRows();
}

// What was appended, or a file a compaction put in place, is read first: an older part is
// read only from the file the tail was read from.
void HistoryWindow::showOlder()
{
    follow();
    // Asked after follow(), which may have brought in enough events to reach the limit.
    if (keepsOlder() && readOlderHistory(historyFile_, tail_))
        fillRows();
}

bool HistoryWindow::keepsOlder() const
{
    // The events counted are those of all tasks, so a window on one task can reach the limit with
    // few rows.
    return !tail_.whole && !tail_.cut && tail_.events.size() < kMostEventsShown;
}

// The selected start stays selected when rows come in above or below it or its result
// changes; with none selected, the newest is, so that its output shows at once.
void HistoryWindow::fillRows()
{
    const int selected = tblHistory_->currentRow();
    // A copy, because shown_ is replaced below and the old row number means nothing in the new
    // rows.
    std::optional<HistoryRow> selectedBefore;
    if (selected >= 0 && selected < static_cast<int>(shown_.size()))
        selectedBefore = shown_[selected];
    shown_ = historyRows(tail_.events, task_);
    // Removing rows can change the selection and so call showOutputOfSelected() in the middle of
    // the fill; shown_ is already the new list, and that method checks its bounds.
    tblHistory_->setRowCount(static_cast<int>(shown_.size()));
    for (int i = 0; i < static_cast<int>(shown_.size()); ++i) {
        const HistoryRow &row = shown_[i];
        tblHistory_->setItem(i, 0, cell(timeText(row.time)));
        tblHistory_->setItem(i, 1, cell(q(row.name)));
        tblHistory_->setItem(i, 2, cell(resultText(row)));
        tblHistory_->setItem(i, 3, cell(row.seconds ? runTimeText(*row.seconds) : QString()));
    }
    tblHistory_->resizeColumnsToContents();
    selectAfterFill(selectedBefore ? &*selectedBefore : nullptr);
    cmdOlder_->setEnabled(keepsOlder());
    lblStatus_->setText(tail_.whole        ? QString()
                            : keepsOlder() ? tr("Older starts are not shown.")
                                           : tr("Older starts are not shown: the window keeps the newest %1 events.")
                                                 .arg(kMostEventsShown));
    showOutputOfSelected();
}

void HistoryWindow::selectAfterFill(const HistoryRow *selectedBefore)
{
    if (shown_.empty())
        return;
    // The result is left out of the comparison, so a start that has ended since is still found.
    // The lambda reads selectedBefore and must not run when it is null.
    const auto same = [selectedBefore](const HistoryRow &row) {
        return row.time == selectedBefore->time && row.processId == selectedBefore->processId
            && row.taskNo == selectedBefore->taskNo && row.name == selectedBefore->name;
    };
    const auto found = selectedBefore ? std::find_if(shown_.begin(), shown_.end(), same) : shown_.end();
    // With row 2 selected and one newer start added above, the match is at 3; a start no longer
    // listed falls back to row 0.
    const int row = found == shown_.end() ? 0 : static_cast<int>(found - shown_.begin());
    const QSignalBlocker quiet(tblHistory_);  // the output is shown once, by fillRows
    tblHistory_->setCurrentCell(row, 0);
    tblHistory_->selectRow(row);
}

// Runs on a change of selection and after each fill, so output that grows without either is not
// read again.
void HistoryWindow::showOutputOfSelected()
{
    const int row = tblHistory_->currentRow();
    const bool any = row >= 0 && row < static_cast<int>(shown_.size());
    const std::string file = any ? shown_[row].outputFile : std::string();
    txtOutput_->setPlainText(file.empty() ? QString() : QString::fromUtf8(readOwnFileTail(file, kOutputShown)));
    // Qt shows the placeholder while the text is empty, which includes an output file that gave no
    // text.
    txtOutput_->setPlaceholderText(any ? tr("No output of this run was kept.") : QString());
}

}  // namespace quill
