// quillmorrow --run NAME through the real program, as a shell or an ssh session calls it: it
// returns once the task has started, keeping none of the caller's descriptors, and the task's
// failure gets its notice (on a session bus of the test's own, with a notification service of
// its own), as a start from the window's does.

#include "support/notificationservice.h"
#include "support/tempdir.h"
#include "support/textcount.h"

#include <QTest>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quill {
namespace {

constexpr const char *kTasks =
    "[General]\nNoTasks=3\nTask1=Slow\nTask2=Fails\nTask3=Missing\n"
    "[Slow]\nType=2\nTime=03:33\nPath=/bin/sleep\nCmdLine=8\n"
    "[Fails]\nType=2\nTime=03:33\nPath=/bin/sh\nCmdLine=-c \"echo oops; exit 3\"\n"
    "[Missing]\nType=2\nTime=03:33\nPath=/nonexistent/program\n";

// The processes whose command line is the program's --run of `settings`: the recorders that
// stay after the command has returned.
std::vector<pid_t> recordersOf(const std::string &settings)
{
    std::vector<pid_t> found;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string line{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (line.find(settings + '\0' + "--run") != std::string::npos)
            found.push_back(std::stoi(name));
    }
    return found;
}

// `script` run by /bin/sh with the program as $0 and `arguments` from $1 on, and `extra`
// variables ("NAME=value") in its environment.
std::unique_ptr<QProcess> shell(const QString &script, const QStringList &arguments,
                                const QStringList &extra = {})
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &assignment : extra)
        env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    process->setProcessEnvironment(env);
    process->start("/bin/sh", QStringList{"-c", script, QUILLMORROW_BINARY} + arguments);
    return process;
}

}  // namespace

class RunCommandTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void returnsOnceStartedHoldingNoneOfTheCallersOutputs();
    void aFailureGetsItsNotice_data();
    void aFailureGetsItsNotice();

private:
    std::string settings_;
};

// A recorder a failed test left behind.
void RunCommandTest::cleanup()
{
    for (const pid_t pid : recordersOf(settings_))
        ::kill(pid, SIGKILL);
}

// Command substitution waits for every holder of its pipe: here the caller's standard output,
// its standard error and a descriptor it left open. Each caller ends while the task still
// runs, and the task's end is still recorded.
void RunCommandTest::returnsOnceStartedHoldingNoneOfTheCallersOutputs()
{
    test::TempDir settingsDir;
    settingsDir.write("QUILLMO.INI", kTasks);
    settings_ = settingsDir.file("QUILLMO.INI");
    const QString settings = QString::fromStdString(settings_);
    std::vector<std::unique_ptr<QProcess>> callers;
    for (const char *held : {"", "2>&1 >/dev/null", "3>&1 >/dev/null 2>&1"})
        callers.push_back(shell(QString("out=$(\"$0\" --settings \"$1\" --run Slow %1) || exit 9; "
                                        "printf '%s' \"$out\"")
                                    .arg(held),
                                {settings}));
    for (const auto &caller : callers) {
        QVERIFY2(caller->waitForFinished(20000), "the caller waited for the task");
        QCOMPARE(caller->exitCode(), 0);
        QCOMPARE(caller->readAllStandardOutput(), QByteArray());
    }
    const std::string history = settingsDir.read("QUILLMO.HISTORY");
    QCOMPARE(test::countOf(history, "\tstart\t1\tSlow\t"), 3);
    QCOMPARE(test::countOf(history, "\tend\t"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(test::countOf(settingsDir.read("QUILLMO.HISTORY"), "\tend\t1\tSlow\t"), 3,
                              30000);
    QTRY_VERIFY_WITH_TIMEOUT(recordersOf(settings_).empty(), 10000);
}

void RunCommandTest::aFailureGetsItsNotice_data()
{
    QTest::addColumn<QString>("task");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("result");
    QTest::newRow("non-zero exit") << "Fails" << 0 << "exit 3 at ";
    QTest::newRow("cannot start") << "Missing" << 1 << "could not start: /nonexistent/program: ";
}

// The recorder stays while the notice may be chosen, and goes once the desktop closes it.
void RunCommandTest::aFailureGetsItsNotice()
{
    QFETCH(QString, task);
    QFETCH(int, status);
    QFETCH(QString, result);
    test::TestSessionBus bus;
    if (bus.address().isEmpty())
        QSKIP("dbus-daemon cannot be started here");
    test::RecordingNotificationService service(bus.address());
    QVERIFY(service.registered());
    test::TempDir settingsDir, workDir;
    settingsDir.write("QUILLMO.INI", kTasks);
    settings_ = settingsDir.file("QUILLMO.INI");
    auto caller = shell("cd \"$2\" && exec \"$0\" --settings \"$1\" --run \"$3\" 2>/dev/null",
                        {QString::fromStdString(settings_),
                         QString::fromStdString(workDir.path().string()), task},
                        {"DBUS_SESSION_BUS_ADDRESS=" + bus.address()});
    QVERIFY(caller->waitForFinished(20000));
    QCOMPARE(caller->exitCode(), status);

    QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), 1u, 20000);
    QCOMPARE(service.calls[0].summary, task + " failed");
    QVERIFY2(service.calls[0].body.startsWith(result), qPrintable(service.calls[0].body));
    QCOMPARE(service.calls[0].actions, QStringList({"default", "Show"}));
    QTest::qWait(300);  // a recorder that does not wait for its notice would be gone by now
    QCOMPARE(recordersOf(settings_).size(), 1u);
    service.closeNotice(1, 2);
    QTRY_VERIFY_WITH_TIMEOUT(recordersOf(settings_).empty(), 10000);
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::RunCommandTest)
#include "runcommand_test.moc"
