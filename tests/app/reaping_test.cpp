// The real program, windowed and windowless, collects a program it started as soon as that
// program ends, not at its next tick a minute later. Its wall clock is shifted with libfaketime
// to just before a minute boundary, where the task is due.

#include "support/programcopy.h"

#include <QFile>
#include <QTest>

#include <filesystem>

namespace quill {

class ReapingTest : public QObject {
    Q_OBJECT
private slots:
    void anEndedProgramIsCollectedAtOnce_data();
    void anEndedProgramIsCollectedAtOnce();
};

void ReapingTest::anEndedProgramIsCollectedAtOnce_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("windowless") << QStringList{"invisible"};
    QTest::newRow("windowed") << QStringList{};
}

void ReapingTest::anEndedProgramIsCollectedAtOnce()
{
    QFETCH(QStringList, arguments);
    test::ProgramCopy copy(QUILLMORROW_BINARY, QUILLMORROW_WINDOW_MODULE);
    const std::string job = copy.install().file("job.sh");
    const std::string pidFile = copy.install().file("job.pid");
    copy.install().write("job.sh", "#!/bin/sh\necho $$ > '" + pidFile + "'\n");
    std::filesystem::permissions(job, std::filesystem::perms(0755));
    QDateTime minute;
    const test::ShiftedClock clock = test::clockBeforeBoundary(3, minute);
    copy.install().write("QUILLMO.INI", "[General]\nNoTasks=1\nTask1=Job\n\n[Job]\nType=2\nEvery=1\nIn=1\n"
                                        "Time="
                             + minute.toString("HH:mm").toStdString() + "\nPath=" + job + "\nWinStyle=1\n");
    const auto process = copy.start(arguments, &clock);

    QTRY_VERIFY_WITH_TIMEOUT(copy.install().exists("job.pid"), 15000);
    const std::string jobPid = copy.install().read("job.pid");
    const QString proc = QString::fromStdString("/proc/" + jobPid.substr(0, jobPid.find('\n')));
    // A zombie keeps its /proc entry until its parent collects it.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(proc), 5000);
    process->terminate();
    QVERIFY(process->waitForFinished(5000));
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::ReapingTest)
#include "reaping_test.moc"
