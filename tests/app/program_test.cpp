// The real program, copied into a fresh folder next to its own QUILLMO.INI, as a user runs it.

#include "support/displaylessprocess.h"
#include "support/tempdir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quill {
namespace {

// Two tasks whose sections are missing, so neither has a time.
constexpr const char *kTwoDamagedTasks = "[General]\r\nNoTasks=3\r\nTask1=Lost\r\nTask2=Kept\r\n"
                                         "Task3=Gone\r\n\r\n[Kept]\r\nType=3\r\nDayNo=5\r\n"
                                         "Time=08:00\r\nPath=/bin/true\r\n";
// What its start-up logs: each task it cannot load.
const QString kTwoDamagedTasksLog = QStringLiteral(
    "Error Code: 13: Task 1 (Lost): [General] Task1 names \"Lost\", but the file has no section "
    "[Lost]\r\n"
    "Error Code: 13: Task 3 (Gone): [General] Task3 names \"Gone\", but the file has no section "
    "[Gone]\r\n");

// Each entry of `extra` is a NAME=value setting for the child's environment, such as
// QT_QPA_PLATFORM=offscreen. Callers keep the result in process_, so that cleanup() can end a run
// that a failed check left behind.
std::unique_ptr<QProcess> start(const QString &program, const QStringList &arguments,
                                const QString &workDir, const QStringList &extra = {})
{
    return test::startWithoutDisplay(program, arguments, workDir, extra);
}

// Sends SIGTERM and expects an ordinary exit with status 0. A failed check here returns from this
// helper only, so the calling test is marked failed but still runs its remaining lines.
void expectCleanStop(QProcess &process)
{
    process.terminate();
    QVERIFY(process.waitForFinished(5000));
    // Looked at before the exit code, which means something only after a normal exit: a program
    // that SIGTERM killed outright would show as CrashExit here.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

}  // namespace

// Tests of the program as a separate process, judged by its exit status, its output and the files
// it leaves. Qt Test calls init() and cleanup() around each test, and around each row of those
// with a _data slot, so a test may rename, remove or overwrite what is in its folder without
// touching the next.
class ProgramTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void invisibleRunsWithoutADisplayUntilTerminated();
    void damagedTasksAreLoggedInTheCurrentDirectory();
    void aGoneReaderOfStandardErrorEndsNothing();
    void withoutADisplayTheWindowedRunRefusesInOneLine_data();
    void withoutADisplayTheWindowedRunRefusesInOneLine();
    void windowedRunWithoutItsModuleSaysSo();
    void offscreenWindowedRunStopsCleanly();
    void commandLineAnswersAndStartsNothing_data();
    void commandLineAnswersAndStartsNothing();
    void unreachableDisplayIsRefusedInOneLine_data();
    void unreachableDisplayIsRefusedInOneLine();
    void installedLayoutFindsItsWindowNeverTheCurrentFolders();
    void givenSettingsFileIsTheOneRead();
    void withoutProcTheCurrentFolderIsNeverUsed_data();
    void withoutProcTheCurrentFolderIsNeverUsed();

private:
    // Dereferences install_, so this and program() may be called only between init() and
    // cleanup().
    QString programDir() const { return QString::fromStdString(install_->path().string()); }
    QString program() const { return programDir() + "/quillmorrow"; }

    // Declared before process_, so that it is destroyed after it, the same order that cleanup()
    // follows by hand.
    std::unique_ptr<test::TempDir> install_;
    std::unique_ptr<QProcess> process_;
};

void ProgramTest::init()
{
    install_ = std::make_unique<test::TempDir>();
    // The copy keeps the file's permissions, so it can be executed. Tests then move or delete the
    // copies, while the built files stay as they are.
    QVERIFY(QFile::copy(QUILLMORROW_BINARY, program()));
    QVERIFY(QFile::copy(QUILLMORROW_WINDOW_MODULE, programDir() + "/quillmorrow-window.so"));
    install_->write("QUILLMO.INI", "[General]\r\nNoTasks=0\r\n");
}

// Runs after a failed check too. A failing QVERIFY returns from the test at once and may leave the
// program running, so it is killed and waited for before its folder goes.
void ProgramTest::cleanup()
{
    // process_ is still null when a test was skipped before its start or spawned the program by
    // itself.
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
    // Here false is the wanted answer: the program was still running when the 1.5 seconds were
    // over.
    QVERIFY2(!process_->waitForFinished(1500), process_->readAllStandardError().constData());
    // The toolkit stays out of a windowless run's memory (this copy has no notices module).
    QFile maps(QStringLiteral("/proc/%1/maps").arg(process_->processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // Shows that the listing was really read. An empty one would pass the next check, which only
    // looks for names that must be absent.
    QVERIFY(mapped.contains("quillmorrow"));
    QVERIFY2(!mapped.contains("libQt6") && !mapped.contains("quillmorrow-window"), mapped.constData());
    expectCleanStop(*process_);
    QVERIFY(!install_->exists("QUILLMO.LOG"));
}

// The program's folder and the current folder differ here, so the place of the log tells which of
// them is used. The argument in capitals must select the windowless run as well.
void ProgramTest::damagedTasksAreLoggedInTheCurrentDirectory()
{
    install_->write("QUILLMO.INI", kTwoDamagedTasks);
    test::TempDir workDir;
    process_ = start(program(), {"INVISIBLE"}, QString::fromStdString(workDir.path().string()));
    QVERIFY(process_->waitForStarted(5000));
    // Polled, since the log appears some time after the process has started. The whole text is
    // compared, so a line about task 2, whose section exists, would fail it.
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(workDir.read("QUILLMO.LOG")),
                              kTwoDamagedTasksLog, 5000);
    expectCleanStop(*process_);
    QVERIFY(!install_->exists("QUILLMO.LOG"));
}

// A closed terminal or a pager that quit: what the scheduler says then is lost, but it goes on.
// Here its start-up has something to say on standard error at once (QUILLMO.LOG is a folder).
void ProgramTest::aGoneReaderOfStandardErrorEndsNothing()
{
    install_->write("QUILLMO.INI", kTwoDamagedTasks);
    test::TempDir workDir;
    QVERIFY(QDir().mkdir(QString::fromStdString(workDir.file("QUILLMO.LOG"))));
    int pipeEnds[2];
    QVERIFY(::pipe(pipeEnds) == 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these out in the order they were added. The write end must become standard
    // error before everything from descriptor 3 up is closed, for that closes both original pipe
    // ends too.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    // If the child inherited the read end, the pipe would still have a reader and its writes would
    // not fail.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);  // no reader of ours
    posix_spawn_file_actions_addchdir_np(&actions, workDir.dir().c_str());
    const std::string binary = program().toStdString();
    // env removes the display variables and then executes the program in its own place, so the pid
    // below is the program's and the signal and the wait reach it directly.
    const char *argv[] = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                          binary.c_str(), "invisible", nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, "env", &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    // posix_spawnp returns the error number itself, 0 for success. It is checked only now, so that
    // a failure does not leave the pipe or the actions unreleased.
    QCOMPARE(spawned, 0);
    int status = 0;
    QElapsedTimer alive;
    alive.start();
    // waitpid with WNOHANG gives 0 while the child runs, so this ends after 2 seconds or as soon
    // as the child has ended.
    while (alive.elapsed() < 2000 && ::waitpid(pid, &status, WNOHANG) == 0)
        QTest::qWait(50);
    // Also right when the loop has already collected the child: this second call then gives -1,
    // which is not 0, and `status` keeps what the first one stored.
    const bool ended = ::waitpid(pid, &status, WNOHANG) != 0;
    // Signalled only if not yet collected, since the pid of a collected child may belong to
    // another process.
    if (!ended)
        ::kill(pid, SIGTERM);
    if (!ended)
        ::waitpid(pid, &status, 0);
    // The verdict waits until the child is collected, because process_ is not used here and
    // cleanup() would not stop it. Death by the broken pipe would read "signal 13".
    QVERIFY2(!ended, WIFSIGNALED(status) ? qPrintable(QString("signal %1").arg(WTERMSIG(status))) : "it ended");
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void ProgramTest::withoutADisplayTheWindowedRunRefusesInOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no argument") << QStringList();
    // Only a lone "invisible" selects the windowless run; with another word after it, the windowed
    // run's refusal is expected.
    QTest::newRow("invisible and more") << QStringList({"invisible", "now"});
    QTest::newRow("another word") << QStringList({"visible"});
}

void ProgramTest::withoutADisplayTheWindowedRunRefusesInOneLine()
{
    QFETCH(QStringList, arguments);
    process_ = start(program(), arguments, programDir());
    QVERIFY(process_->waitForFinished(5000));
    // The toolkit aborts the process when it finds no usable platform, which would show as
    // CrashExit. The refusal has to be an ordinary exit.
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
    // The offscreen platform needs no display, so the missing module is what is left to complain
    // about.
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

void ProgramTest::commandLineAnswersAndStartsNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");  // the start of standard output
    QTest::addColumn<QString>("err");  // all of standard error
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: quillmorrow "
                          << "";
    QTest::newRow("version") << QStringList{"--version", "invisible"} << 0 << "quillmorrow 1.0\n"
                             << "";
    // The option is refused although "invisible" comes before it and would by itself start the
    // scheduler.
    QTest::newRow("unknown option")
        << QStringList{"invisible", "--list-all"} << 2 << ""
        << "quillmorrow: unknown option '--list-all' (see quillmorrow --help)\n";
}

void ProgramTest::commandLineAnswersAndStartsNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // Works as a tripwire: a start-up that ran after all would log these two tasks in the current
    // folder, which is the program's own here.
    install_->write("QUILLMO.INI", kTwoDamagedTasks);
    process_ = start(program(), arguments, programDir());
    QVERIFY(process_->waitForFinished(5000));
    QCOMPARE(process_->exitCode(), status);
    const QString output = QString::fromUtf8(process_->readAllStandardOutput());
    // An empty `out` asks for no output at all. It needs its own branch, as every text starts with
    // an empty string.
    QVERIFY2(out.isEmpty() ? output.isEmpty() : output.startsWith(out) && output.endsWith('\n'),
             qPrintable(output));
    QCOMPARE(QString::fromUtf8(process_->readAllStandardError()), err);
    QVERIFY(!install_->exists("QUILLMO.LOG"));  // start-up never ran
}

void ProgramTest::unreachableDisplayIsRefusedInOneLine_data()
{
    QTest::addColumn<QStringList>("display");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("reason");
    // The three reasons open with the bracket that closes `named`, so the first row expects
    // "(DISPLAY=:1997): could not connect to display :1997;" in one piece.
    const QString runtime = "XDG_RUNTIME_DIR=" + QDir::tempPath();  // holds no quill-nowhere
    QTest::newRow("X11") << QStringList{"DISPLAY=:1997"} << "DISPLAY=:1997"
                         << "): could not connect to display :1997;";
    QTest::newRow("Wayland only")
        << QStringList{"WAYLAND_DISPLAY=quill-nowhere", runtime} << "WAYLAND_DISPLAY=quill-nowhere"
        << "): the Wayland compositor does not answer (No such file or directory);";
    // An empty XDG_RUNTIME_DIR must be reported as one that is not set.
    QTest::newRow("Wayland without a runtime folder")
        << QStringList{"WAYLAND_DISPLAY=quill-nowhere", "XDG_RUNTIME_DIR="}
        << "WAYLAND_DISPLAY=quill-nowhere"
        << "): XDG_RUNTIME_DIR is not set, so the Wayland compositor's socket cannot be found;";
}

void ProgramTest::unreachableDisplayIsRefusedInOneLine()
{
    QFETCH(QStringList, display);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    // A precondition on the machine: an X server with this number would make the display reachable
    // and the X11 row meaningless.
    QVERIFY(!QFile::exists("/tmp/.X11-unix/X1997"));
    process_ = start(program(), {}, programDir(), display);
    QVERIFY(process_->waitForFinished(5000));
    QCOMPARE(process_->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process_->exitCode(), 2);
    const QString message = QString::fromUtf8(process_->readAllStandardError());
    QCOMPARE(message.count('\n'), 1);
    QVERIFY2(message.startsWith("quillmorrow: cannot reach the display (" + named + ")")
                 && message.contains(reason) && message.contains("\"quillmorrow invisible\""),
             qPrintable(message));
}

// bin/quillmorrow with its module where the installation puts it; the current folder holds a
// planted module that must never be loaded.
void ProgramTest::installedLayoutFindsItsWindowNeverTheCurrentFolders()
{
    const QString prefix = programDir() + "/usr";
    // QUILL_PRIVATE_FROM_BIN is a string literal joined on at compile time, a path relative to the
    // bin folder.
    const QString moduleDir = prefix + "/bin/" QUILL_PRIVATE_FROM_BIN;
    QVERIFY(QDir().mkpath(prefix + "/bin") && QDir().mkpath(moduleDir));
    // Moved, not copied, so no module stays beside the program and program() names no file from
    // here on.
    QVERIFY(QFile::rename(program(), prefix + "/bin/quillmorrow"));
    QVERIFY(QFile::rename(programDir() + "/quillmorrow-window.so",
                          moduleDir + "/quillmorrow-window.so"));
    test::TempDir workDir;
    // Plain text that cannot be loaded as a library, so choosing it would show as a run that ends
    // within the second watched below.
    workDir.write("quillmorrow-window.so", "planted");
    process_ = start(prefix + "/bin/quillmorrow", {},
                     QString::fromStdString(workDir.path().string()),
                     {"QT_QPA_PLATFORM=offscreen"});
    QVERIFY(process_->waitForStarted(5000));
    QVERIFY2(!process_->waitForFinished(1000), process_->readAllStandardError().constData());
    expectCleanStop(*process_);
}

// The QUILLMO.INI beside the program lists no tasks, so the two logged errors can only come from
// other.ini, whose relative name is taken from the current folder.
void ProgramTest::givenSettingsFileIsTheOneRead()
{
    test::TempDir workDir;
    workDir.write("other.ini", kTwoDamagedTasks);
    process_ = start(program(), {"--settings", "other.ini", "invisible"},
                     QString::fromStdString(workDir.path().string()));
    QVERIFY(process_->waitForStarted(5000));
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(workDir.read("QUILLMO.LOG")),
                              kTwoDamagedTasksLog, 5000);
    expectCleanStop(*process_);
}

// The arguments of unshare that run `command` in a mount namespace of its own where /proc is
// an empty folder, as when /proc is not mounted. Each step execs the next, so the process
// started is the command itself.
QStringList withoutProc(const QStringList &command)
{
    // The last "sh" becomes $0 of the script, and `command` becomes "$@", quoted so that arguments
    // with spaces stay whole. The mount is seen only inside the new namespace, and if it fails the
    // command is not run.
    return QStringList{"--mount", "sh", "-c", "mount -t tmpfs none /proc && exec \"$@\"", "sh"}
    + command;
}

// Whether this machine allows that and `program` runs there at all (a sanitizer's runtime
// needs /proc).
bool runsWithoutProc(const QString &program)
{
    QProcess probe;
    probe.start("unshare", withoutProc({program, "--version"}));
    // waitForFinished is false both when unshare cannot be started and when it takes too long, so
    // either way the test is skipped.
    return probe.waitForFinished(5000) && probe.exitStatus() == QProcess::NormalExit
        && probe.exitCode() == 0;
}

void ProgramTest::withoutProcTheCurrentFolderIsNeverUsed_data()
{
    QTest::addColumn<bool>("absolute");
    QTest::newRow("started by its full path") << true;
    QTest::newRow("started by a relative path") << false;
}

// The current folder holds a settings file and a window module another user planted there.
void ProgramTest::withoutProcTheCurrentFolderIsNeverUsed()
{
    QFETCH(bool, absolute);
    if (!runsWithoutProc(program()))
        QSKIP("this machine or this build cannot run the program without /proc");
    // The two settings files differ so that the log tells which was read: the program's own names
    // two damaged tasks, the planted one none.
    install_->write("QUILLMO.INI", kTwoDamagedTasks);
    test::TempDir shared;
    shared.write("QUILLMO.INI", "[General]\r\nNoTasks=0\r\n");
    shared.write("quillmorrow-window.so", "planted");
    const QString sharedDir = QString::fromStdString(shared.path().string());
    // The relative form is worked out from the folder the process starts in, so it does lead to
    // the program.
    const QString started = absolute ? program() : QDir(sharedDir).relativeFilePath(program());
    process_ = start("unshare", withoutProc({started, "invisible"}), sharedDir);
    QVERIFY(process_->waitForStarted(5000));
    if (absolute) {
        // The program's own file is read: its two damaged tasks are logged.
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(shared.read("QUILLMO.LOG")),
                                  kTwoDamagedTasksLog, 5000);
        expectCleanStop(*process_);
        return;
    }
    // With a relative path the program must give up with status 2 and name the link it could not
    // read, instead of falling back on the current folder.
    QVERIFY(process_->waitForFinished(5000));
    QCOMPARE(process_->exitCode(), 2);
    QVERIFY(QString::fromUtf8(process_->readAllStandardError()).contains("/proc/self/exe"));
    QVERIFY(!shared.exists("QUILLMO.LOG"));
}

}  // namespace quill

// Makes a main() with a QCoreApplication, so the test itself needs no display, while the waits
// above still have an event loop.
QTEST_GUILESS_MAIN(quill::ProgramTest)
#include "program_test.moc"
