// quillmorrow --list through the real program: the history a scheduling copy writes, read by
// a second copy with no display while the first runs. libfaketime puts both copies' wall clock
// where the test needs it.

#include "support/fakedstart.h"
#include "support/displaylessprocess.h"
#include "support/tempdir.h"
#include "support/textcount.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <filesystem>

#include <sys/stat.h>

namespace quill {
namespace {

// A task that ends with status 3 every day at 17:00, a once task of the next morning, and a
// task that can never start, as its Type is none of the three.
constexpr const char *kExit3 = "[Exit3]\nType=2\nTime=17:00\nPath=/bin/sh\nCmdLine=-c \"exit 3\"\n";
constexpr const char *kNeverSaid = "Task 3 (Never): Type is \"0\", not 1, 2 or 3";
constexpr const char *kTasks = "[General]\nNoTasks=3\nTask1=Exit3\nTask2=Tomorrow\nTask3=Never\n"
                               "[Exit3]\nType=2\nTime=17:00\nPath=/bin/sh\nCmdLine=-c \"exit 3\"\n"
                               "[Tomorrow]\nType=1\nDateDay=9\nDateMonth=3\nDateYear=2024\n"
                               "Time=08:15\nPath=/bin/true\n"
                               "[Never]\nType=0\nTime=08:15\nPath=/bin/true\n";

// Two tasks of 17:00; one is paused while the scheduler runs.
constexpr const char *kPausable = "[General]\nNoTasks=2\nTask1=Held\nTask2=Exit3\n"
                                  "[Held]\nType=2\nTime=17:00\nPath=/bin/sh\nCmdLine=-c \"echo held; exit 4\"\n"
                                  "[Exit3]\nType=2\nTime=17:00\nPath=/bin/sh\nCmdLine=-c \"exit 3\"\n";

// The sanitizers' runtime wants to come first among the libraries; the preloaded one comes first.
QStringList fakedAt(const char *when)
{
    return {QStringLiteral("LD_PRELOAD=") + LIBFAKETIME, QString::fromStdString(test::fakeTimeAt(when)),
            "FAKETIME_DONT_FAKE_MONOTONIC=1", "ASAN_OPTIONS=verify_asan_link_order=0"};
}

struct Outcome {
    int status = -1;
    QByteArray out, err;
};

// One run of the program's command line, on the real clock.
Outcome commandLine(const QStringList &arguments, const QString &workDir)
{
    auto process = test::startWithoutDisplay(QUILLMORROW_BINARY, arguments, workDir);
    if (!process->waitForFinished(10000))
        return {};
    return {process->exitCode(), process->readAllStandardOutput(), process->readAllStandardError()};
}

}  // namespace

class ListingTest : public QObject {
    Q_OBJECT
private slots:
    void listShowsWhatTheRunningSchedulerRecorded();
    void aSettingsFileThatCannotBeReadFailsTheListing_data();
    void aSettingsFileThatCannotBeReadFailsTheListing();
    void aPauseReachesTheRunningCopyAndRunStillStartsThePausedTask();
    void listEscapesWhatATerminalWouldActOn();
    void listOfOneTaskAnswersForThatTask_data();
    void listOfOneTaskAnswersForThatTask();
    void listSaysWhyAStartWouldFail();
    void namesReachNoOutputAsATerminalWouldActOnThem();
    void listWaitsOnNoFifo();
    void schedulerWaitsOnNoFifoHistory();
};

void ListingTest::listShowsWhatTheRunningSchedulerRecorded()
{
    test::TempDir settingsDir, workDir;
    settingsDir.write("tasks.ini", kTasks);
    const QString settings = QString::fromStdString(settingsDir.file("tasks.ini"));
    const QString work = QString::fromStdString(workDir.path().string());
    auto scheduler = test::startWithoutDisplay(QUILLMORROW_BINARY, {"invisible", "--settings", settings},
                                               work, fakedAt("2024-03-08 16:59:58"));
    QVERIFY(scheduler->waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(settingsDir.read("tasks.HISTORY").find("\tend\t") != std::string::npos, 20000);

    auto list = test::startWithoutDisplay(QUILLMORROW_BINARY, {"--list", "--settings", settings}, work,
                                          fakedAt("2024-03-08 17:00:30"));
    QVERIFY(list->waitForFinished(10000));
    // The task that cannot be read is listed as far as it can be, named, and fails the status.
    QCOMPARE(list->exitCode(), 1);
    QCOMPARE(list->readAllStandardError(), QByteArray("quillmorrow: ") + kNeverSaid + "\n");
    QCOMPARE(list->readAllStandardOutput(),
             QByteArray("1\tExit3\tEvery Day in Every Month\t2024-03-09T17:00\t2024-03-08T17:00:00\texit 3\t-\n"
                        "2\tTomorrow\t09-03-2024\t2024-03-09T08:15\t-\t-\t-\n"
                        "3\tNever\t-\t-\t-\t-\t-\n"));

    auto json = test::startWithoutDisplay(QUILLMORROW_BINARY, {"--list", "--json", "--settings", settings},
                                          work, fakedAt("2024-03-08 17:00:30"));
    QVERIFY(json->waitForFinished(10000));
    const QJsonArray tasks = QJsonDocument::fromJson(json->readAllStandardOutput()).array();
    QCOMPARE(tasks.size(), 3);
    const QJsonObject first = tasks[0].toObject();
    QCOMPARE(first.keys(), (QStringList{"description", "every_weeks", "from", "if_running", "keep_awake", "last_result", "last_start", "name", "next", "number", "or_last_day", "paused", "repeat", "repeat_until", "retry", "retry_every", "running", "start_problem", "stop_after", "until", "weekdays"}));
    for (const QString key : {"if_running", "stop_after", "retry", "retry_every", "keep_awake"})
        QVERIFY2(first[key].isNull(), qPrintable(key));
    QVERIFY(first["start_problem"].isNull());
    QCOMPARE(first["number"].toInt(), 1);
    QCOMPARE(first["last_start"].toString(), "2024-03-08T17:00:00");
    QCOMPARE(first["last_result"].toString(), "exit 3");
    const QJsonObject never = tasks[2].toObject();
    QVERIFY(never["next"].isNull() && never["last_start"].isNull() && never["last_result"].isNull());

    QCOMPARE(scheduler->state(), QProcess::Running);  // the lister took nothing from it
    scheduler->terminate();
    QVERIFY(scheduler->waitForFinished(5000));
    QCOMPARE(workDir.read("QUILLMO.LOG"), std::string("Error: ") + kNeverSaid + "\r\n");  // its start-up, once
}

void ListingTest::aSettingsFileThatCannotBeReadFailsTheListing_data()
{
    QTest::addColumn<QString>("made");  // what stands at the settings file's path
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");  // all of standard error; %1 is the path
    QTest::newRow("folder") << "folder" << 1
                            << "quillmorrow: The settings file %1 is not used: it is not a regular file.\n";
    QTest::newRow("FIFO without a writer")
        << "fifo" << 1 << "quillmorrow: The settings file %1 is not used: it is not a regular file.\n";
    QTest::newRow("nothing yet") << "nothing" << 0 << "quillmorrow: there is no settings file %1 yet\n";
}

// An unreadable file must not pass for an empty list; a file not made yet is an empty one.
void ListingTest::aSettingsFileThatCannotBeReadFailsTheListing()
{
    QFETCH(QString, made);
    QFETCH(int, status);
    QFETCH(QString, err);
    test::TempDir dir;
    const std::string path = dir.file("QUILLMO.INI");
    if (made == "folder")
        QVERIFY(std::filesystem::create_directory(path));
    else if (made == "fifo")
        QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    const QString settings = QString::fromStdString(path);
    auto list = test::startWithoutDisplay(QUILLMORROW_BINARY, {"--settings", settings, "--list"},
                                          QString::fromStdString(dir.path().string()));
    QVERIFY(list->waitForFinished(10000));
    QCOMPARE(list->exitStatus(), QProcess::NormalExit);
    QCOMPARE(list->exitCode(), status);
    QCOMPARE(list->readAllStandardOutput(), QByteArray());
    QCOMPARE(QString::fromUtf8(list->readAllStandardError()), err.arg(settings));
}

// The pause is a change of the file, which the running copy reloads before the minute: of the
// two tasks of 17:00 only the other one starts. --run starts the paused one all the same, and
// the history records that start and its end like any other, with the file of what it printed.
void ListingTest::aPauseReachesTheRunningCopyAndRunStillStartsThePausedTask()
{
    test::TempDir settingsDir, workDir;
    settingsDir.write("tasks.ini", kPausable);
    const QString settings = QString::fromStdString(settingsDir.file("tasks.ini"));
    const QString work = QString::fromStdString(workDir.path().string());
    auto scheduler = test::startWithoutDisplay(QUILLMORROW_BINARY, {"invisible", "--settings", settings},
                                               work, fakedAt("2024-03-08 16:59:52"));
    QVERIFY(scheduler->waitForStarted(5000));

    QCOMPARE(commandLine({"--settings", settings, "--pause", "held"}, work).status, 0);
    QVERIFY(settingsDir.read("tasks.ini").find("[Held]\nType=2\nTime=17:00\nPath=/bin/sh\nCmdLine=-c \"echo held; exit 4\"\nPaused=1\n")
            != std::string::npos);
    const Outcome unknown = commandLine({"--settings", settings, "--pause", "Nobody"}, work);
    QCOMPARE(unknown.status, 1);
    QCOMPARE(unknown.err, "quillmorrow: no task named 'Nobody' in " + settings.toUtf8() + "\n");

    QTRY_VERIFY_WITH_TIMEOUT(settingsDir.read("tasks.HISTORY").find("\tend\t") != std::string::npos, 20000);
    QCOMPARE(test::countOf(settingsDir.read("tasks.HISTORY"), "\tHeld\t"), 0);

    const Outcome listed = commandLine({"--settings", settings, "--list", "Held"}, work);
    QCOMPARE(listed.status, 0);
    QCOMPARE(listed.out, "1\tHeld\tEvery Day in Every Month\t-\t-\t-\tpaused\n");
    const Outcome json = commandLine({"--settings", settings, "--list", "--json", "Held"}, work);
    QCOMPARE(QJsonDocument::fromJson(json.out).array().at(0).toObject()["paused"], true);

    const Outcome run = commandLine({"--settings", settings, "--run", "Held"}, work);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray());
    QTRY_COMPARE_WITH_TIMEOUT(test::countOf(settingsDir.read("tasks.HISTORY"), "\tHeld\t"), 2, 10000);
    const std::string history = settingsDir.read("tasks.HISTORY");
    const std::size_t end = history.find("\tend\t1\tHeld\t");
    QVERIFY(end != std::string::npos);
    const std::string line = history.substr(end, history.find('\n', end) - end);
    const QStringList fields = QString::fromStdString(line).split('\t');
    QCOMPARE(fields.value(5), QString("exit 4"));
    const std::filesystem::path printed = fields.value(7).toStdString();
    QCOMPARE(printed.parent_path(), settingsDir.path() / "tasks.OUTPUT");
    QCOMPARE(settingsDir.read("tasks.OUTPUT/" + printed.filename().string()), std::string("held\n"));

    QCOMPARE(commandLine({"--settings", settings, "--resume", "Held"}, work).status, 0);
    QVERIFY(commandLine({"--settings", settings, "--list", "Held"}, work).out.endsWith("\t-\n"));
    const Outcome noSuch = commandLine({"--settings", settings, "--list", "Nobody"}, work);
    QCOMPARE(noSuch.status, 1);
    QVERIFY(noSuch.out.isEmpty());
    QCOMPARE(commandLine({"--settings", settings, "--run", "Nobody"}, work).status, 1);

    scheduler->terminate();
    QVERIFY(scheduler->waitForFinished(5000));
}

// A name with a tab and an escape sequence, and a reason with a NUL and a screen clear: the
// text keeps its columns and sends the terminal no control character.
void ListingTest::listEscapesWhatATerminalWouldActOn()
{
    test::TempDir settingsDir, workDir;
    const std::string name = "Tab\there\x1b[31mred";
    settingsDir.write("tasks.ini", "[General]\nNoTasks=1\nTask1=" + name + "\n[" + name + "]\nType=2\nTime=17:00\nPath=/bin/true\n");
    // The history writes a tab in a text as \t.
    settingsDir.write("tasks.HISTORY", "2024-03-08T17:00:00\tcould not start\t1\tTab\\there\x1b[31mred"
                                       "\t0\tno\x1b[2J"
                          + std::string(1, '\0') + "pe\n");
    const QString settings = QString::fromStdString(settingsDir.file("tasks.ini"));
    auto list = test::startWithoutDisplay(QUILLMORROW_BINARY, {"--list", "--settings", settings},
                                          QString::fromStdString(workDir.path().string()),
                                          fakedAt("2024-03-08 17:00:30"));
    QVERIFY(list->waitForFinished(10000));
    QCOMPARE(list->exitCode(), 0);
    const QByteArray out = list->readAllStandardOutput();
    QCOMPARE(out, QByteArray("1\tTab\\there\\x1b[31mred\tEvery Day in Every Month\t"
                             "2024-03-09T17:00\t2024-03-08T17:00:00\t"
                             "could not start: no\\x1b[2J\\x00pe\t-\n"));
}

void ListingTest::listOfOneTaskAnswersForThatTask_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("a sound task") << "Exit3" << 0 << QByteArray();
    QTest::newRow("a task that cannot be read") << "never" << 1 << QByteArray("quillmorrow: ") + kNeverSaid + "\n";
}

// --list NAME says the problems of that task and of the file as a whole, not of the others.
void ListingTest::listOfOneTaskAnswersForThatTask()
{
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QByteArray, err);
    test::TempDir dir;
    dir.write("tasks.ini", kTasks);
    const Outcome listed = commandLine({"--list", "--settings", QString::fromStdString(dir.file("tasks.ini")), name},
                                       QString::fromStdString(dir.path().string()));
    QCOMPARE(listed.status, status);
    QCOMPARE(listed.err, err);
    QCOMPARE(listed.out.count('\n'), 1);
}

// Programs as the launcher finds them: a bare name along PATH, a relative path beside the
// settings file, never in the listing's current folder.
void ListingTest::listSaysWhyAStartWouldFail()
{
    test::TempDir settingsDir, workDir;
    settingsDir.write("tasks.ini", "[General]\nNoTasks=4\nTask1=OnPath\nTask2=Nowhere\nTask3=Beside\n"
                                   "Task4=Here\n[OnPath]\nType=2\nTime=17:00\nPath=sh\n"
                                   "[Nowhere]\nType=2\nTime=17:00\nPath=quill-no-such-program\n"
                                   "[Beside]\nType=2\nTime=17:00\nPath=bin/job\n"
                                   "[Here]\nType=2\nTime=17:00\nPath=./planted\n");
    std::filesystem::create_directory(settingsDir.path() / "bin");
    settingsDir.write("bin/job", "#!/bin/sh\n");
    ::chmod(settingsDir.file("bin/job").c_str(), 0755);
    workDir.write("planted", "#!/bin/sh\n");
    ::chmod(workDir.file("planted").c_str(), 0755);
    const QString settings = QString::fromStdString(settingsDir.file("tasks.ini"));
    const QString work = QString::fromStdString(workDir.path().string());

    const Outcome text = commandLine({"--list", "--settings", settings}, work);
    QCOMPARE(text.status, 0);
    QCOMPARE(test::countOf(text.out.toStdString(), "\n"), 4);
    QCOMPARE(QString::fromUtf8(text.err),
             QString::fromStdString("quillmorrow: task 2 (Nowhere) would not start now: "
                                    "quill-no-such-program: no such program along PATH\n"
                                    "quillmorrow: task 4 (Here) would not start now: "
                                    + settingsDir.dir() + "./planted: No such file or directory\n"));

    const Outcome json = commandLine({"--list", "--json", "--settings", settings}, work);
    QCOMPARE(json.status, 0);
    QCOMPARE(json.err, QByteArray());
    const QJsonArray tasks = QJsonDocument::fromJson(json.out).array();
    QCOMPARE(tasks.size(), 4);
    QVERIFY(tasks[0].toObject()["start_problem"].isNull());
    QCOMPARE(tasks[1].toObject()["start_problem"].toString(),
             "quill-no-such-program: no such program along PATH");
    QVERIFY(tasks[2].toObject()["start_problem"].isNull());
    QVERIFY(tasks[3].toObject()["start_problem"].toString().endsWith("No such file or directory"));
}

// A damaged task's name on standard error, a raw CSI byte in the text, C1 controls and a
// bidirectional override in the JSON: each arrives as an escape, and the JSON keeps the value.
void ListingTest::namesReachNoOutputAsATerminalWouldActOnThem()
{
    test::TempDir settingsDir, workDir;
    const std::string damaged = "Title\x1b]0;owned\x07\x1b[2J";
    const std::string raw = "Raw\x9b"
                            "31m";
    const std::string wide = "C1\xc2\x85\xc2\x9b"
                             "31m txt.\xe2\x80\xae"
                             "exe";
    settingsDir.write("tasks.ini", "[General]\nNoTasks=3\nTask1=" + damaged + "\nTask2=" + raw + "\nTask3=" + wide + "\n[" + damaged + "]\nType=2\nPath=/bin/true\n[" + raw + "]\nType=2\nTime=17:00\nPath=/bin/true\n[" + wide + "]\nType=2\nTime=17:00\nPath=/bin/true\n");
    const QString settings = QString::fromStdString(settingsDir.file("tasks.ini"));
    const QString work = QString::fromStdString(workDir.path().string());
    const auto actedOn = [](const QByteArray &bytes) {
        for (const char *sequence : {"\x1b", "\x07", "\x9b", "\xc2\x85", "\xe2\x80\xae"})
            if (bytes.contains(sequence))
                return true;
        return false;
    };

    const Outcome text = commandLine({"--list", "--settings", settings}, work);
    QCOMPARE(text.status, 1);  // task 1 has no time
    QVERIFY2(!actedOn(text.out) && !actedOn(text.err), text.out + text.err);
    QVERIFY2(text.err.contains("Task 1 (Title\\x1b]0;owned\\x07\\x1b[2J): "), text.err);
    QVERIFY(text.out.contains("\tRaw\\x9b31m\t"));
    QVERIFY(text.out.contains("\tC1\\u0085\\u009b31m txt.\\u202eexe\t"));

    const Outcome json = commandLine({"--list", "--json", "--settings", settings}, work);
    QCOMPARE(json.status, 1);
    QVERIFY2(!actedOn(json.out) && !actedOn(json.err), json.out + json.err);
    const QJsonArray tasks = QJsonDocument::fromJson(json.out).array();
    QCOMPARE(tasks.size(), 3);
    QCOMPARE(tasks[2].toObject()["name"].toString().toStdString(), wide);
}

// A FIFO where the history is expected is no history, and one where the settings file is
// expected is refused: either way the listing ends at once.
void ListingTest::listWaitsOnNoFifo()
{
    test::TempDir settingsDir, workDir;
    settingsDir.write("tasks.ini", std::string("[General]\nNoTasks=1\nTask1=Exit3\n") + kExit3);
    QVERIFY(::mkfifo(settingsDir.file("tasks.HISTORY").c_str(), 0600) == 0);
    QVERIFY(::mkfifo(settingsDir.file("fifo.ini").c_str(), 0600) == 0);
    const QString work = QString::fromStdString(workDir.path().string());
    auto list = test::startWithoutDisplay(
        QUILLMORROW_BINARY, {"--list", "--settings", QString::fromStdString(settingsDir.file("tasks.ini"))},
        work, fakedAt("2024-03-08 17:00:30"));
    QVERIFY2(list->waitForFinished(10000), "it waited on the FIFO");
    QCOMPARE(list->exitCode(), 0);
    QVERIFY(list->readAllStandardOutput().startsWith("1\tExit3\tEvery Day in Every Month\t2024-03-09T17:00\t-\t-\t-\n"));

    auto refused = test::startWithoutDisplay(
        QUILLMORROW_BINARY, {"--list", "--settings", QString::fromStdString(settingsDir.file("fifo.ini"))},
        work, fakedAt("2024-03-08 17:00:30"));
    QVERIFY2(refused->waitForFinished(10000), "it waited on the FIFO");
    QCOMPARE(refused->exitCode(), 1);
    QVERIFY(refused->readAllStandardError().contains("it is not a regular file"));
}

// The scheduler's append after a minute's starts: a FIFO there is reported and left alone, and
// the scheduler still ends at once on SIGTERM.
void ListingTest::schedulerWaitsOnNoFifoHistory()
{
    test::TempDir settingsDir, workDir;
    const std::string marker = workDir.file("started");
    settingsDir.write("tasks.ini", "[General]\nNoTasks=1\nTask1=Touch\n[Touch]\nType=2\n"
                                   "Time=17:00\nPath=/bin/touch\nCmdLine="
                          + marker + "\n");
    QVERIFY(::mkfifo(settingsDir.file("tasks.HISTORY").c_str(), 0600) == 0);
    auto scheduler = test::startWithoutDisplay(
        QUILLMORROW_BINARY, {"invisible", "--settings", QString::fromStdString(settingsDir.file("tasks.ini"))},
        QString::fromStdString(workDir.path().string()), fakedAt("2024-03-08 16:59:58"));
    QVERIFY(scheduler->waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(workDir.exists("started"), 20000);
    QTest::qWait(500);  // the append after the start
    scheduler->terminate();
    QVERIFY2(scheduler->waitForFinished(5000), "SIGTERM did not end it");
    QCOMPARE(scheduler->exitCode(), 0);
    QVERIFY(scheduler->readAllStandardError().contains("the history cannot be written"));
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::ListingTest)
#include "listing_test.moc"
