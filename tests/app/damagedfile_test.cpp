// Damaged settings files, as a user's hand edits, a disk or another program may leave them.
//
// Each file of the table goes two ways:
// - through the real program, copied next to it and started windowless from another folder:
//   it must start, keep running, stop cleanly on SIGTERM, leave its own folder exactly as it
//   was, and log what it could not load in the current folder;
// - through the same start-up and tick the windowless run uses (startUp with a plain list,
//   SchedulingTick with a fixed clock and a recording launcher): the list must show every task
//   the file still describes, and the tick must start exactly what the file names.
// The process cannot show its list from outside, and letting it reach a due minute would make
// every row wait up to a minute; the program path proves the process, the library path the
// contents.

#include "platform/launch/posixlauncher.h"
#include "scheduler/runtask.h"
#include "minute/tick.h"
#include "support/civiltime.h"
#include "support/currentdirectory.h"
#include "support/recordinglauncher.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"
#include "minute/startup.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>

Q_DECLARE_METATYPE(std::string)

namespace quill {
namespace {

// Every task below is due on 5 March 1998 at 08:00, a minute the real clock never shows, so
// the program under test never starts one.
std::string onceTask(const std::string &name, const std::string &path,
                     const std::string &cmdLine = "")
{
    return "[" + name + "]\nType=1\nDateDay=5\nDateMonth=3\nDateYear=1998\nTime=08:00\nPath=" + path
        + "\nCmdLine=" + cmdLine + "\nWinStyle=1\n";
}

std::string lineOf(const std::string &name) { return name + " 08:00 05-03-1998"; }

std::string strayLines(int count)
{
    return "Error: The settings file has " + std::to_string(count)
        + " lines that are no [section], key=value or ;comment (the first is line 1); nothing in "
          "them is read\r\n";
}

// What a save of this file writes, as the log says it.
std::string rebuilt(const std::string &names, int count)
{
    return "Error: The next save writes the task list of [General] again, with the "
        + std::to_string(count) + (count == 1 ? " task" : " tasks") + " the file holds: " + names + "\r\n";
}

std::string countNotANumber(const std::string &value)
{
    return "Error: [General] NoTasks is \"" + value + "\", not a number of tasks, so it reads as 0\r\n"
                                                      "Error: [General] names 1 task beyond NoTasks, which the list leaves out: Task1 (Good)\r\n"
        + rebuilt("Good", 1);
}

std::string nameWithoutSection(int taskNo, const std::string &name)
{
    return "Error Code: 13: Task " + std::to_string(taskNo) + " (" + name + "): [General] Task"
        + std::to_string(taskNo) + " names \"" + name + "\", but the file has no section [" + name
        + "]\r\n";
}
const std::string kNoLine = "  ";  // a task without a section: empty name, time and description

std::string garbage(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char &c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

std::string generalOf(int declared, const std::vector<std::string> &names)
{
    std::string text = "[General]\nNoTasks=" + std::to_string(declared) + "\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += "Task" + std::to_string(i + 1) + "=" + names[i] + "\n";
    return text;
}

// About 10 MB of keys in many sections, with the only task's sections after all of it.
std::string tenMegabytes()
{
    std::string text;
    text.reserve(10'500'000);
    for (int i = 0; text.size() < 10'000'000; ++i) {
        if (i % 1000 == 0)
            text += "\n[Filler" + std::to_string(i / 1000) + "]\n";
        text += "Key" + std::to_string(i) + "=" + std::string(60, 'v') + "\n";
    }
    return text + onceTask("Good", "/opt/good") + generalOf(1, {"Good"});
}

std::string withNuls()
{
    using namespace std::string_literals;
    return "[Gen\0eral]\nNoTasks=9\nTask1=Decoy\n"s  // not [General]
        + generalOf(2, {"Nul\0Name"s, "Good"}) + "Task\0"
                                                 "3=Decoy\n"s
        + onceTask("Nul\0Name"s, "/opt/nul\0path"s) + onceTask("Good", "/opt/good", "a\0b"s)
        + "[Good]\nPa\0th=/opt/decoy\n"s;
}

std::string duplicates()
{
    return "[General]\nNoTasks=2\nTask1=First\nTask1=Shadow\nTask2=Twin\n"
        + onceTask("First", "/opt/first") + "Path=/opt/second-path\n" + onceTask("Shadow", "/opt/shadow")
        + onceTask("Twin", "/opt/twin") + onceTask("TWIN", "/opt/twin-again")
        + "[General]\nNoTasks=3\nTask2=Shadow\nTask3=Shadow\n";
}

std::string crlfWithByteOrderMark()
{
    std::string lf = generalOf(1, {"Good"}) + onceTask("Good", "/opt/good", "-v");
    std::string crlf = "\xEF\xBB\xBF";
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

struct Launched {
    std::string program;
    std::string parameters;
    bool operator==(const Launched &) const = default;
};

struct DamagedFile {
    const char *name;
    std::string content;
    std::vector<std::string> lines;  // the task list after start-up
    std::string log;                 // QUILLMO.LOG in the current folder after start-up
    std::vector<Launched> launched;  // what the tick of 5 March 1998 08:00:00 starts
};

const std::vector<DamagedFile> &damagedFiles()
{
    static const std::string longPath(1'000'000, 'p');
    static const std::string longName(1'000'000, 'n');
    static const std::vector<DamagedFile> files = {
        {"clean", generalOf(1, {"Good"}) + onceTask("Good", "/opt/good", "x y"), {lineOf("Good")}, "", {{"/opt/good", "x y"}}},
        {"binary garbage", garbage(65536, 1), {}, strayLines(137), {}},
        {"garbage around a good file",
         garbage(4096, 2) + "\n" + generalOf(1, {"Good"}) + onceTask("Good", "/opt/good")
             + "[Junk]\n" + garbage(4096, 3),
         {lineOf("Good")},
         strayLines(26),
         {{"/opt/good", ""}}},
        {"NUL bytes in names and values", withNuls(), {lineOf(std::string("Nul\0Name", 8)), lineOf("Good")}, "", {{std::string("/opt/nul\0path", 13), ""}, {"/opt/good", std::string("a\0b", 3)}}},
        {"10 MB", tenMegabytes(), {lineOf("Good")}, "", {{"/opt/good", ""}}},
        {"1 MB lines",
         ";" + std::string(1'000'000, 'c') + "\n" + generalOf(2, {"Long", longName})
             + onceTask("Long", longPath) + onceTask(longName, "/opt/unreachable"),
         {lineOf("Long"), std::string(249, 'n') + kNoLine},
         nameWithoutSection(2, std::string(249, 'n')),
         {{std::string(249, 'p'), ""}}},
        {"NoTasks negative", "[General]\nNoTasks=-3\nTask1=Good\n" + onceTask("Good", "/opt/good"), {}, countNotANumber("-3"), {}},
        {"NoTasks huge", "[General]\nNoTasks=99999999999\nTask1=Good\n" + onceTask("Good", "/opt/good"), {lineOf("Good")}, std::string("Error: NoTasks is 99999999999, but [General] names no task above Task1, "
                                                                                                                                       "so the list ends there\r\n"),
         {{"/opt/good", ""}}},
        {"NoTasks not a number", "[General]\nNoTasks=three\nTask1=Good\n" + onceTask("Good", "/opt/good"), {}, countNotANumber("three"), {}},
        {"name list with a gap",
         "[General]\nNoTasks=3\nTask1=A\nTask3=C\n" + onceTask("A", "/opt/a") + onceTask("C", "/opt/c"),
         {lineOf("A"), kNoLine, lineOf("C")},
         "Error Code: 13: Task 2: [General] Task2 is missing\r\n" + rebuilt("A, C", 2),
         {{"/opt/a", ""}, {"/opt/c", ""}}},
        {"a type and a time no day has",
         generalOf(2, {"Nine", "Late"}) + "[Nine]\nType=9\nTime=08:00\nPath=/opt/nine\n"
             + "[Late]\nType=1\nDateDay=5\nDateMonth=3\nDateYear=1998\nTime=25:99\nPath=/opt/late\n",
         {"Nine 08:00 ", "Late 25:99 05-03-1998"},
         "Error: Task 1 (Nine): Type is \"9\", not 1, 2 or 3\r\n"
         "Error: Task 2 (Late): Time is \"25:99\", not a time of day (00:00 to 23:59)\r\n",
         {}},
        {"section and key twice: the first counts", duplicates(), {lineOf("First"), lineOf("Twin")}, "", {{"/opt/first", ""}, {"/opt/twin", ""}}},
        {"CRLF with a byte-order mark", crlfWithByteOrderMark(), {lineOf("Good")}, "", {{"/opt/good", "-v"}}},
    };
    return files;
}

std::set<std::string> namesIn(const std::filesystem::path &dir)
{
    std::set<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

std::unique_ptr<QProcess> startWithoutDisplay(const QString &program, const QString &workDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(workDir);
    process->start(program, {"invisible"});
    return process;
}

}  // namespace

class DamagedFileTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void theProgramKeepsRunningLogsAndWritesNothing_data() { addRows(); }
    void theProgramKeepsRunningLogsAndWritesNothing();
    void theStartUpShowsWhatItCanAndTheTickStartsWhatTheFileNames_data() { addRows(); }
    void theStartUpShowsWhatItCanAndTheTickStartsWhatTheFileNames();
    void aNulInThePathOrTheParametersStartsNothing_data();
    void aNulInThePathOrTheParametersStartsNothing();

private:
    static void addRows();
    QString programDir() const { return QString::fromStdString(install_->path().string()); }

    std::unique_ptr<test::TempDir> install_;
    std::unique_ptr<test::TempDir> workDir_;
    std::unique_ptr<QProcess> process_;
};

void DamagedFileTest::addRows()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < damagedFiles().size(); ++i)
        QTest::newRow(damagedFiles()[i].name) << static_cast<int>(i);
}

void DamagedFileTest::init()
{
    install_ = std::make_unique<test::TempDir>();
    workDir_ = std::make_unique<test::TempDir>();
}

void DamagedFileTest::cleanup()
{
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
    process_.reset();
    workDir_.reset();
    install_.reset();
}

// The stop on SIGTERM is handled by the event loop, which runs only once start-up is over;
// so a prompt clean exit also bounds the start-up, and the log is complete when it comes.
void DamagedFileTest::theProgramKeepsRunningLogsAndWritesNothing()
{
    QFETCH(int, row);
    const DamagedFile &file = damagedFiles()[row];
    const QString program = programDir() + "/quillmorrow";
    QVERIFY(QFile::copy(QUILLMORROW_BINARY, program));
    install_->write(kSettingsFileName, file.content);

    QElapsedTimer sinceStart;
    sinceStart.start();
    process_ = startWithoutDisplay(program, QString::fromStdString(workDir_->path().string()));
    QVERIFY(process_->waitForStarted(5000));
    QVERIFY2(!process_->waitForFinished(500), process_->readAllStandardError().constData());
    process_->terminate();
    QVERIFY(process_->waitForFinished(5000));
    QCOMPARE(process_->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process_->exitCode(), 0);
    QVERIFY2(sinceStart.elapsed() < 3000, "start-up and stop took longer than 3 s");

    QVERIFY(install_->read(kSettingsFileName) == file.content);
    // Beside the file only its scheduling lock, which every copy of the user finds there.
    QCOMPARE(namesIn(install_->path()),
             (std::set<std::string>{"QUILLMO.INI", ".QUILLMO.INI.schedule.lock", "quillmorrow"}));
    QCOMPARE(namesIn(workDir_->path()),
             file.log.empty() ? std::set<std::string>{} : std::set<std::string>{"QUILLMO.LOG"});
    QCOMPARE(workDir_->read("QUILLMO.LOG"), file.log);
}

void DamagedFileTest::theStartUpShowsWhatItCanAndTheTickStartsWhatTheFileNames()
{
    QFETCH(int, row);
    const DamagedFile &file = damagedFiles()[row];
    install_->write(kSettingsFileName, file.content);
    const test::CurrentDirectoryGuard inWorkDir(workDir_->path());
    AppState state = test::stateIn(*install_, kSettingsFileName);
    PlainTaskList list;
    startUp(state, list, install_->path().string());
    QVERIFY(list.lines == file.lines);
    QCOMPARE(workDir_->read("QUILLMO.LOG"), file.log);

    FixedClock clock(test::localTime(1998, 3, 5, 8, 0, 0));
    test::RecordingLauncher launcher(clock);
    SchedulingTick tick(state, list, clock, launcher);
    tick.onTimer();
    std::vector<Launched> launched;
    for (const test::Launch &launch : launcher.launches)
        launched.push_back({launch.request.program, launch.request.parameters});
    QVERIFY(launched == file.launched);
    QVERIFY(install_->read(kSettingsFileName) == file.content);
}

void DamagedFileTest::aNulInThePathOrTheParametersStartsNothing_data()
{
    using namespace std::string_literals;
    QTest::addColumn<std::string>("keys");
    QTest::addColumn<std::string>("reason");
    QTest::newRow("in the path") << "Path=/bin/true\0 --but-not-this\nCmdLine=\n"s
                                 << "the program's path holds a NUL character"s;
    QTest::newRow("in the parameters") << "Path=/bin/true\nCmdLine=a\0b\n"s
                                       << "the parameters hold a NUL character"s;
}

// The value is what the file names; cut at its NUL it would name another program or other words.
void DamagedFileTest::aNulInThePathOrTheParametersStartsNothing()
{
    QFETCH(std::string, keys);
    QFETCH(std::string, reason);
    install_->write(kSettingsFileName, generalOf(1, {"Nul"}) + "[Nul]\n" + keys);
    const test::CurrentDirectoryGuard inWorkDir(workDir_->path());
    AppState state;
    test::runFrom(state, *install_);
    PosixLauncher launcher;
    const LaunchResult result = RunTask(state, 1, launcher);
    QVERIFY(!result.started);
    QCOMPARE(result.reason, reason);
    QCOMPARE(workDir_->read("QUILLMO.LOG"), "Could not start task 1 (Nul): " + reason + "\r\n");
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::DamagedFileTest)
#include "damagedfile_test.moc"
