#pragma once
// The history window: the starts of one task, or of every task, newest first, with their
// result, how long the program ran and, when it was kept, what it printed. It reads only the
// newest part of the history file, one page further back on each "Show older", and follows
// the file as it grows; it keeps at most kMostEventsShown events, dropping the oldest.

#include "store/historyrows.h"
#include "store/historytail.h"

#include <QWidget>

#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace quill {

class HistoryWindow : public QWidget {
    Q_OBJECT
public:
    // Some 20,000 starts with their ends: a history at its size limit several times over.
    static constexpr std::size_t kMostEventsShown = 40000;

    HistoryWindow(std::string historyFile, QWidget *parent = nullptr);

    // Shows the starts of the task named `name`, or of every task when it is empty.
    void showTask(const std::string &name);

    QTableWidget *rows() const { return tblHistory_; }
    QPlainTextEdit *output() const { return txtOutput_; }
    QPushButton *olderButton() const { return cmdOlder_; }
    // Looks for lines appended since the last look; the window's timer calls it each second.
    void follow();

private:
    void createControls();
    void readTail();
    void fillRows();
    void selectAfterFill(const HistoryRow *selectedBefore);
    void showOutputOfSelected();
    void showOlder();
    bool keepsOlder() const;

    std::string historyFile_;
    std::string task_;
    HistoryTail tail_;
    std::vector<HistoryRow> shown_;
    QTableWidget *tblHistory_ = nullptr;
    QPlainTextEdit *txtOutput_ = nullptr;
    QPushButton *cmdOlder_ = nullptr;
    QLabel *lblStatus_ = nullptr;
    QTimer *followTimer_ = nullptr;
};

// How long a program ran, for a person: "0.3 s", "12 s", "3 min 05 s", "2 h 03 min".
QString runTimeText(double seconds);

}  // namespace quill
