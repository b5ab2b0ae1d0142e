// The real program, copied into a fresh folder next to its own QUILLMO.INI, as a user runs it.

#include "support/tempdir.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

namespace quill {
namespace {

// Two tasks whose sections are missing, so neither has a time.
constexpr const char *kTwoDamagedTasks = "[General]\r\nNoTasks=3\r\nTask1=Lost\r\nTask2=Kept\r\n"
                                         "Task3=Gone\r\n\r\n[Kept]\r\nType=3\r\nDayNo=5\r\n"
                                         "Time=08:00\r\nPath=/bin/true\r\n";

// Starts the copy in `workDir` with no display of any kind, plus `extra` variables.
std::unique_ptr<QProcess> start(const QString &program, const QStringList &arguments,
                                const QString &workDir, const QStringList &extra = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    for (const QString &assignment : extra)
        env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(workDir);
    process->start(program, arguments);
    return process;
}

void expectCleanStop(QProcess &process)
{
    process.terminate();
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

}  // namespace

class ProgramTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void invisibleRunsWithoutADisplayUntilTerminated();
    void damagedTasksAreLoggedInTheCurrentDirectory();
    void withoutADisplayTheWindowedRunRefusesInOneLine_data();
    void withoutADisplayTheWindowedRunRefusesInOneLine();
    void windowedRunWithoutItsModuleSaysSo();
    void offscreenWindowedRunStopsCleanly();

private:
    QString programDir() const { return QString::fromStdString(install_->path().string()); }
    QString program() const { return programDir() + "/quillmorrow"; }

    std::unique_ptr<test::TempDir> install_;
    std::unique_ptr<QProcess> process_;
};

void ProgramTest::init()
{
    install_ = std::make_unique<test::TempDir>();
    QVERIFY(QFile::copy(QUILLMORROW_BINARY, program()));
    QVERIFY(QFile::copy(QUILLMORROW_WINDOW_MODULE, programDir() + "/quillmorrow-window.so"));
    install_->write("QUILLMO.INI", "[General]\r\nNoTasks=0\r\n");
}

void ProgramTest::cleanup()
{
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
    process_.reset();
    install_.reset();
}

void ProgramTest::invisibleRunsWithoutADisplayUntilTerminated()
{
    process_ = start(program(), {"invisible"}, programDir());
    QVERIFY(process_->waitForStarted(5000));
    QVERIFY2(!process_->waitForFinished(1500), process_->readAllStandardError().constData());
    // The window libraries stay out of a windowless run's memory.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(process_->processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    QVERIFY(mapped.contains("libQt6Core"));
    QVERIFY(!mapped.contains("libQt6Gui") && !mapped.contains("quillmorrow-window"));
    expectCleanStop(*process_);
    QVERIFY(!install_->exists("QUILLMO.LOG"));
}

void ProgramTest::damagedTasksAreLoggedInTheCurrentDirectory()
{
    install_->write("QUILLMO.INI", kTwoDamagedTasks);
    test::TempDir workDir;
    process_ = start(program(), {"INVISIBLE"}, QString::fromStdString(workDir.path().string()));
    QVERIFY(process_->waitForStarted(5000));
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(workDir.read("QUILLMO.LOG")),
                              QString("Error Code: 13\r\nError Code: 13\r\n"), 5000);
    expectCleanStop(*process_);
    QVERIFY(!install_->exists("QUILLMO.LOG"));
}

void ProgramTest::withoutADisplayTheWindowedRunRefusesInOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no argument") << QStringList();
    QTest::newRow("invisible and more") << QStringList({"invisible", "now"});
    QTest::newRow("another word") << QStringList({"visible"});
}

void ProgramTest::withoutADisplayTheWindowedRunRefusesInOneLine()
{
    QFETCH(QStringList, arguments);
    process_ = start(program(), arguments, programDir());
    QVERIFY(process_->waitForFinished(5000));
    QCOMPARE(process_->exitStatus(), QProcess::NormalExit);
    QVERIFY(process_->exitCode() != 0);
    const QString message = QString::fromUtf8(process_->readAllStandardError());
    QCOMPARE(message.count('\n'), 1);
    QVERIFY2(message.contains("display") && message.contains("\"quillmorrow invisible\""),
             qPrintable(message));
}

void ProgramTest::windowedRunWithoutItsModuleSaysSo()
{
    QVERIFY(QFile::remove(programDir() + "/quillmorrow-window.so"));
    process_ = start(program(), {}, programDir(), {"QT_QPA_PLATFORM=offscreen"});
    QVERIFY(process_->waitForFinished(5000));
    QVERIFY(process_->exitCode() != 0);
    QVERIFY(QString::fromUtf8(process_->readAllStandardError()).contains("quillmorrow-window.so"));
}

void ProgramTest::offscreenWindowedRunStopsCleanly()
{
    process_ = start(program(), {}, programDir(), {"QT_QPA_PLATFORM=offscreen"});
    QVERIFY(process_->waitForStarted(5000));
    QVERIFY2(!process_->waitForFinished(1000), process_->readAllStandardError().constData());
    expectCleanStop(*process_);
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::ProgramTest)
#include "program_test.moc"
