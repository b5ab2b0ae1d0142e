// The windowless run tells of a failed task as a desktop user sees it: a notice on the session
// bus (one of the test's own, with a notification service of its own), and what the program
// printed kept in a file that the history's end line names. libfaketime puts the run's wall
// clock just before the task's minute.

#include "support/fakedstart.h"
#include "support/displaylessprocess.h"
#include "support/notificationservice.h"
#include "support/tempdir.h"

#include <QTest>

#include <filesystem>
#include <sys/stat.h>

namespace quill {
namespace {

// Prints to both outputs and ends with status 3 at 17:00; Quiet ends well and says nothing.
constexpr const char *kTasks =
    "[General]\nNoTasks=2\nTask1=Backup\nTask2=Quiet\n"
    "[Backup]\nType=2\nTime=17:00\nPath=/bin/sh\nCmdLine=-c \"echo copied; echo 'disk full' >&2; exit 3\"\n"
    "[Quiet]\nType=2\nTime=17:00\nPath=/bin/true\n";

QStringList fakedAt(const char *when, const QString &bus)
{
    return {QStringLiteral("LD_PRELOAD=") + LIBFAKETIME, QString::fromStdString(test::fakeTimeAt(when)),
            "FAKETIME_DONT_FAKE_MONOTONIC=1", "ASAN_OPTIONS=verify_asan_link_order=0",
            "DBUS_SESSION_BUS_ADDRESS=" + bus};
}

std::vector<std::string> endLines(const std::string &history)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (auto end = history.find('\n'); end != std::string::npos; end = history.find('\n', begin)) {
        const std::string line = history.substr(begin, end - begin);
        if (line.find("\tend\t") != std::string::npos)
            lines.push_back(line);
        begin = end + 1;
    }
    return lines;
}

}  // namespace

class FailureNoticeTest : public QObject {
    Q_OBJECT
private slots:
    void aFailedTaskIsNoticedAndWhatItPrintedIsKept();
};

void FailureNoticeTest::aFailedTaskIsNoticedAndWhatItPrintedIsKept()
{
    test::TestSessionBus bus;
    if (bus.address().isEmpty())
        QSKIP("dbus-daemon cannot be started here");
    test::RecordingNotificationService service(bus.address());
    QVERIFY(service.registered());
    test::TempDir settingsDir, workDir;
    settingsDir.write("QUILLMO.INI", kTasks);
    const QString settings = QString::fromStdString(settingsDir.file("QUILLMO.INI"));
    auto scheduler = test::startWithoutDisplay(QUILLMORROW_BINARY, {"invisible", "--settings", settings},
                                               QString::fromStdString(workDir.path().string()),
                                               fakedAt("2024-03-08 16:59:58", bus.address()));
    QVERIFY(scheduler->waitForStarted(5000));

    QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), 1u, 20000);
    QCOMPARE(service.calls[0].summary, QString("Backup failed"));
    QVERIFY2(service.calls[0].body.startsWith("exit 3 at 17:00:"), qPrintable(service.calls[0].body));
    QTRY_COMPARE_WITH_TIMEOUT(endLines(settingsDir.read("QUILLMO.HISTORY")).size(), 2u, 10000);

    std::string kept;
    for (const std::string &line : endLines(settingsDir.read("QUILLMO.HISTORY"))) {
        const auto fields = QString::fromStdString(line).split('\t');
        if (fields[3] == "Quiet") {
            QCOMPARE(fields.size(), 7);  // no output, no file
            continue;
        }
        QCOMPARE(fields.size(), 8);
        QCOMPARE(fields[5], QString("exit 3"));
        kept = fields[7].toStdString();
    }
    QCOMPARE(std::filesystem::path(kept).parent_path(), settingsDir.path() / "QUILLMO.OUTPUT");
    QCOMPARE(settingsDir.read("QUILLMO.OUTPUT/" + std::filesystem::path(kept).filename().string()),
             std::string("copied\ndisk full\n"));
    QCOMPARE(scheduler->readAllStandardOutput(), QByteArray());  // not the scheduler's own output
    QCOMPARE(scheduler->readAllStandardError(), QByteArray());
    scheduler->terminate();
    QVERIFY(scheduler->waitForFinished(5000));
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::FailureNoticeTest)
#include "failurenotice_test.moc"
