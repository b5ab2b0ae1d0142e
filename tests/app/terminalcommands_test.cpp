// --edit, --add, --delete, --export and --import through the real program, each on a settings
// file of its own in a temporary folder. --edit runs a scripted $VISUAL; its question is
// answered through a terminal of the test's own (a pseudo-terminal as standard input).

#include "support/tempdir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

// Three tasks, one of each rule, one paused and one made up for when missed.
constexpr const char *kThreeTasks = "[General]\nNoTasks=3\nTask1=Backup\nTask2=Report\nTask3=Payroll\n"
                                    "[Backup]\nType=1\nDateDay=5\nDateMonth=3\nDateYear=2030\nTime=09:30\n"
                                    "Path=/bin/true\nCmdLine=\nWinStyle=1\n"
                                    "[Report]\nType=2\nEvery=23\nIn=4\nTime=17:00\nPath=/bin/echo\n"
                                    "CmdLine=\"a b\" c\nWinStyle=3\nPaused=1\n"
                                    "[Payroll]\nType=3\nDayNo=15\nTime=08:00\nPath=/bin/true\nCmdLine=\n"
                                    "WinStyle=5\nCatchUp=1\n";

// A run that does not end in time leaves the status at -1, which no test here expects.
struct Outcome {
    int status = -1;
    QString out, err;
};

// One settings file in a temporary folder, and the means to run the program on it. Each test, and
// each data row, makes a new one, so no test sees what another wrote.
class Settings {
public:
    // The file exists, though empty, from the start, so a test may run --add on it without writing
    // anything first.
    Settings() { write(""); }
    void write(const std::string &text) const { dir_.write("QUILLMO.INI", text); }
    std::string read() const { return dir_.read("QUILLMO.INI"); }
    QString file() const { return QString::fromStdString(dir_.file("QUILLMO.INI")); }
    const test::TempDir &dir() const { return dir_; }

    // A process of the program on this settings file, not started yet, with its own TMPDIR.
    std::unique_ptr<QProcess> process(const QStringList &arguments, const QStringList &extra = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Without these the run does not depend on the desktop or the editor of whoever runs the
        // tests; a $VISUAL is there when a test passes one in `extra`, which is applied after the
        // removal.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VISUAL", "EDITOR"})
            env.remove(name);
        // Kept apart from the settings folder, so that copiesLeft() does not count the settings
        // file, the editor scripts or other files a test writes.
        env.insert("TMPDIR", QString::fromStdString(tmp_.path().string()));
        // Split at the first '=' alone: "VISUAL=/tmp/a=b" sets VISUAL to "/tmp/a=b".
        for (const QString &assignment : extra)
            env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        // The current folder is the one of the settings file;
        // addTakesARelativeProgramFromTheCurrentFolder() counts on that for the path it expects.
        process->setWorkingDirectory(QString::fromStdString(dir_.path().string()));
        process->setProgram(QUILLMORROW_BINARY);
        process->setArguments(QStringList{"--settings", file()} + arguments);
        return process;
    }

    // Runs the program to its end with `input` as its standard input, which is a pipe and not a
    // terminal, so --edit has nobody to ask. A test that must answer while the program runs uses
    // process() itself.
    Outcome run(const QStringList &arguments, const QStringList &extra = {}, const QByteArray &input = {}) const
    {
        // `this->` is needed because the local variable of the same name hides the method.
        auto process = this->process(arguments, extra);
        process->start();
        process->write(input);
        // The channel closes once the input has been written. The end of file tells a reader such
        // as `--import -` that the text is complete; without it the program could wait until the
        // time runs out.
        process->closeWriteChannel();
        // The process is destroyed on the way out, and QProcess kills a child that is still
        // running.
        if (!process->waitForFinished(20000))
            return {};
        return {process->exitCode(), QString::fromUtf8(process->readAllStandardOutput()),
                QString::fromUtf8(process->readAllStandardError())};
    }

    // An editor: a shell script that runs `body` with the copy as $1.
    QString editor(const std::string &body) const
    {
        // A number of its own for each script, so a test can make several editors without one
        // overwriting another.
        static int made = 0;
        const std::string name = "editor" + std::to_string(++made) + ".sh";
        dir_.write(name, "#!/bin/sh\n" + body + "\n");
        // The script is started as a program, so it needs the execute permission.
        std::filesystem::permissions(dir_.file(name), std::filesystem::perms::owner_all);
        // Already in the NAME=value form that `extra` takes.
        return "VISUAL=" + QString::fromStdString(dir_.file(name));
    }

    // The copies --edit left in its temporary folder.
    int copiesLeft() const
    {
        // Counts each entry of the folder, whatever its name; a default-made iterator is the end
        // of the listing.
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(tmp_.path()),
                                              std::filesystem::directory_iterator()));
    }

private:
    test::TempDir dir_, tmp_;
};

// Tells a file left alone from one replaced by a new file of the same text: a replacement that is
// renamed into place brings another inode number, though its content compares equal.
ino_t inodeOf(const QString &file)
{
    struct stat info {};
    ::stat(file.toLocal8Bit().constData(), &info);
    return info.st_ino;
}

// Text that is not a JSON array gives an empty one, so the size checks of the callers catch it.
QJsonArray jsonOf(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).array(); }

// The path that a kept copy's message names, as it ends the message.
QString keptCopy(const QString &err)
{
    // The last occurrence is taken and the line end trimmed off. An empty result means that the
    // message names no copy.
    const QString marker = " kept in ";
    const qsizetype at = err.lastIndexOf(marker);
    return at < 0 ? QString() : err.mid(at + marker.size()).trimmed();
}

}  // namespace

// A slot ending in _data fills the rows for the slot of the same name, which Qt Test then runs
// once for each row.
class TerminalCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void addWritesEachRuleAsTheEditorDoes_data();
    void addWritesEachRuleAsTheEditorDoes();
    void addSetsScheduleOptions();
    void addRefusesWhatAnyCheckRefusesAndWritesNothing_data();
    void addRefusesWhatAnyCheckRefusesAndWritesNothing();
    void addStopsAtOneHundredTasks();
    void addTakesARelativeProgramFromTheCurrentFolder();
    void aNewTaskTakesNoFlagOfAnOldSectionOfItsName();
    void deleteClosesUpTheList();
    void exportThenImportGivesTheSameList();
    void importIsAllOrNothing_data();
    void importIsAllOrNothing();
    void editInstallsAGoodEdit_data();
    void editInstallsAGoodEdit();
    void editOfNothingWritesNothing();
    void badEditWithoutATerminalKeepsTheCopy();
    void badEditOnATerminalIsOfferedAgain_data();
    void badEditOnATerminalIsOfferedAgain();
    void editDoesNotOverwriteAChangeMadeMeanwhile();
    void editThatTheEditorFailsInstallsNothing();
};

void TerminalCommandsTest::addWritesEachRuleAsTheEditorDoes_data()
{
    // Becomes the American= setting of the file, which decides whether day or month comes first in
    // a date.
    QTest::addColumn<int>("american");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("listed");  // the rule text --list shows for it
    QTest::addColumn<QString>("keys");    // the rule's keys as written
    // With American=0 the day comes first: 05-03-2030 is 5 March, and the keys hold the numbers
    // without their leading zeros.
    QTest::newRow("date") << 0 << "05-03-2030"
                          << "05-03-2030"
                          << "Type=1\nDateDay=5\nDateMonth=3\nDateYear=2030\n";
    // With American=1 the same form is read month first, and DateMonth is also written ahead of
    // DateDay.
    QTest::newRow("date month first") << 1 << "12-25-2030"
                                      << "12-25-2030"
                                      << "Type=1\nDateMonth=12\nDateDay=25\nDateYear=2030\n";
    // A rule given without a month holds for every month: In=1 is written, and the list says it in
    // full.
    QTest::newRow("recurring") << 0 << "Every Weekday"
                               << "Every Weekday in Every Month"
                               << "Type=2\nEvery=9\nIn=1\n";
    QTest::newRow("recurring as listed") << 0 << "The 2nd Friday in Every Month"
                                         << "The 2nd Friday in Every Month"
                                         << "Type=2\nEvery=23\nIn=1\n";
    // In=1 is taken by Every Month, which is why March is 4 and not 3.
    QTest::newRow("recurring in a month") << 0 << "Every Monday in March"
                                          << "Every Monday in March"
                                          << "Type=2\nEvery=3\nIn=4\n";
    // Listed with two digits, written with as few as it needs.
    QTest::newRow("day number") << 0 << "Day Number: 5"
                                << "Day Number: 05"
                                << "Type=3\nDayNo=5\n";
}

void TerminalCommandsTest::addWritesEachRuleAsTheEditorDoes()
{
    QFETCH(int, american);
    QFETCH(QString, rule);
    QFETCH(QString, listed);
    QFETCH(QString, keys);
    Settings settings;
    // A task is already in the list, so the new one has to be appended as Task2 and the count
    // raised.
    settings.write("[General]\nAmerican=" + std::to_string(american) + "\nNoTasks=1\nTask1=First\n"
                                                                       "[First]\nType=2\nTime=07:00\nPath=/bin/true\n");
    // The time is given as 7:05 to show that it is stored with two digits for the hour, and the
    // arguments hold quotes that must reach the file unchanged.
    const Outcome added = settings.run({"--add", "Second", "--at", "7:05", "--on", rule, "--program", "/bin/echo",
                                        "--args", "-n 'a b'", "--style", "hidden", "--set", "Paused=1"});
    QCOMPARE(added.err, QString());
    QCOMPARE(added.status, 0);
    const std::string file = settings.read();
    // Searched for as one stretch of text, so the order of the keys is checked along with their
    // values, and that nothing stands between them. "hidden" is stored as WinStyle=5.
    QVERIFY2(file.find("[Second]\n" + keys.toStdString()
                       + "Time=07:05\nPath=/bin/echo\nCmdLine=-n 'a b'\nWinStyle=5\nPaused=1\n")
                 != std::string::npos,
             file.c_str());
    QVERIFY(file.find("NoTasks=2\nTask1=First\nTask2=Second\n") != std::string::npos);
    // The columns are split at tabs: the third is the rule, the seventh the state, with the line
    // end still on it. value() gives an empty string for a column that is not there, so a short
    // line fails the comparison instead of stopping the test program.
    const QStringList fields = settings.run({"--list", "Second"}).out.split('\t');
    QCOMPARE(fields.value(2), listed);
    QCOMPARE(fields.value(6), "paused\n");
}

// The schedule options are keys --set gives, checked together and listed in the rule's words.
void TerminalCommandsTest::addSetsScheduleOptions()
{
    Settings settings;
    settings.write("[General]\nNoTasks=0\n");
    // From and EveryWeeks are given before Repeat on purpose of the check below: the file has its
    // own order of keys, whatever the order of the --set options.
    const Outcome added = settings.run({"--add", "Payroll", "--at", "09:00", "--on", "Every Friday", "--program",
                                        "/bin/true", "--set", "From=2027-01-01", "--set", "EveryWeeks=2",
                                        "--set", "Repeat=30", "--set", "RepeatUntil=10:00"});
    QCOMPARE(added.err, QString());
    QCOMPARE(added.status, 0);
    const std::string file = settings.read();
    QVERIFY2(file.find("WinStyle=1\nRepeat=30\nRepeatUntil=10:00\nFrom=2027-01-01\nEveryWeeks=2\n") != std::string::npos,
             file.c_str());
    // The list has an order of its own too: the repeat comes first, then the weeks, then the From
    // date.
    QCOMPARE(settings.run({"--list", "Payroll"}).out.split('\t').value(2),
             "Every Friday in Every Month, every 30 min until 10:00, every 2 weeks, from 2027-01-01");
}

void TerminalCommandsTest::addRefusesWhatAnyCheckRefusesAndWritesNothing_data()
{
    // A pair whose option the sound command already has takes the place of its value; other
    // changes go at the end.
    QTest::addColumn<QStringList>("change");  // options added to, or replacing, a sound --add
    // 1 goes with a value that the checks refuse, 2 with a command line that cannot be read, whose
    // message points to --help.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");
    // %1 is the assignment as it was typed, %2 the reason.
    const QString settingsBad = "quillmorrow: --set '%1': %2\n";
    QTest::newRow("hour") << QStringList{"--at", "24:00"} << 1
                          << "quillmorrow: Invalid Hour number selected for execution time\n";
    QTest::newRow("minute") << QStringList{"--at", "23:60"} << 1
                            << "quillmorrow: Invalid Minute number selected for execution time\n";
    // Without a colon there is no hour and minute to check, so the message is about the form and
    // not about a number.
    QTest::newRow("no time") << QStringList{"--at", "0730"} << 1 << "quillmorrow: --at '0730': give the time as HH:MM\n";
    // April has 30 days. The day is checked against its month, not just against 31.
    QTest::newRow("day of the month") << QStringList{"--on", "31-04-2030"} << 1
                                      << "quillmorrow: Invalid Day given for Date\n";
    // 2031 is not a leap year, so its February ends on the 28th.
    QTest::newRow("leap day") << QStringList{"--on", "29-02-2031"} << 1 << "quillmorrow: Invalid Day given for Date\n";
    // Read day first, as the file sets no American=: day 10 of month 13.
    QTest::newRow("month") << QStringList{"--on", "10-13-2030"} << 1 << "quillmorrow: Invalid Month given for Date\n";
    QTest::newRow("day number") << QStringList{"--on", "Day Number: 32"} << 1
                                << "quillmorrow: Invalid Day of the Month\n";
    QTest::newRow("no rule") << QStringList{"--on", "Every Blursday"} << 1
                             << "quillmorrow: --on 'Every Blursday': not a rule: give a date as DD-MM-YYYY, a "
                                "recurring rule such as \"Every Weekday\" or \"The 2nd Friday in March\", or "
                                "\"Day Number: 15\"\n";
    // The blank at the end of the path is what is refused; /bin/true itself passes in other tests.
    QTest::newRow("path") << QStringList{"--program", "/bin/true "} << 1
                          << "quillmorrow: That program path cannot be stored. Please choose a program whose full "
                             "path has at most 249 characters, no line breaks and no blanks at either end.\n";
    // The list has "First": names that differ in case alone count as the same.
    QTest::newRow("name in use") << QStringList{"--add", "FIRST"} << 1
                                 << "quillmorrow: That Task Name is already in use. Please use a different one.\n";
    // A task's keys live in a section of its name, so a task of this name would share the section
    // that holds the list. Case does not matter here either.
    QTest::newRow("name of the list") << QStringList{"--add", "general"} << 1
                                      << "quillmorrow: That Task Name is the name of the settings file's own "
                                         "[General] section. Please use a different one.\n";
    // A misspelt key is refused and not stored; stored, it would leave the task unpaused without a
    // word.
    QTest::newRow("unknown key") << QStringList{"--set", "Pasued=1"} << 1
                                 << settingsBad.arg("Pasued=1", "unknown key 'Pasued' (the keys --set takes: "
                                                                "Paused, CatchUp, Repeat, RepeatUntil, Weekdays, "
                                                                "OrLastDay, From, Until, EveryWeeks, IfRunning, StopAfter, "
                                                                "Retry, RetryEvery, KeepAwake, CatchUpWithin)");
    QTest::newRow("repeat") << QStringList{"--set", "Repeat=0"} << 1
                            << "quillmorrow: Invalid Repeat: give the minutes between starts, from 1 to 720\n";
    // The key and its value are sound by themselves, and what fails is the combination: hence the
    // message without the --set prefix.
    QTest::newRow("every weeks without from") << QStringList{"--set", "EveryWeeks=2"} << 1
                                              << "quillmorrow: Every Weeks needs a From date to count the weeks from\n";
    QTest::newRow("policy value") << QStringList{"--set", "StopAfter=0"} << 1
                                  << settingsBad.arg("StopAfter=0", "StopAfter must be a whole number from 1 to 10080");
    QTest::newRow("flag value") << QStringList{"--set", "CatchUp=yes"} << 1
                                << settingsBad.arg("CatchUp=yes", "CatchUp must be 0 or 1");
    // Time is a key of the file, but it has its own option, so there is one way to give it and no
    // question of which value wins.
    QTest::newRow("key of an option") << QStringList{"--set", "Time=08:00"} << 1
                                      << settingsBad.arg("Time=08:00", "key 'Time' is given by --at, --on, "
                                                                       "--program, --args and --style");
    QTest::newRow("style") << QStringList{"--style", "tiny"} << 2
                           << "quillmorrow: option '--style' takes normal, minimized, maximized or hidden (see "
                              "quillmorrow --help)\n";
    // The one row with a single word. It lands at the end of the command, where no value follows
    // it.
    QTest::newRow("no program") << QStringList{"--program"} << 2
                                << "quillmorrow: option '--program' needs a value: --program PATH (see quillmorrow "
                                   "--help)\n";
}

void TerminalCommandsTest::addRefusesWhatAnyCheckRefusesAndWritesNothing()
{
    QFETCH(QStringList, change);
    QFETCH(int, status);
    QFETCH(QString, err);
    Settings settings;
    const std::string before = "[General]\nNoTasks=1\nTask1=First\n[First]\nType=2\nTime=07:00\nPath=/bin/true\n";
    settings.write(before);
    // A command that would succeed as it stands, so a refusal comes from the row's change.
    QStringList arguments{"--add", "Second", "--at", "10:00", "--on", "Every Day", "--program", "/bin/true"};
    // For {"--at", "24:00"} the option is found at index 2 and the "10:00" at index 3 is replaced.
    // A lone word gives -1 and is appended; so are --set and --style, which this command does not
    // have.
    const qsizetype replaced = change.size() == 2 ? arguments.indexOf(change[0]) : -1;
    if (replaced >= 0 && change[0] != "--set" && change[0] != "--style")
        arguments[replaced + 1] = change[1];
    else
        arguments += change;
    const Outcome added = settings.run(arguments);
    QCOMPARE(added.err, err);
    QCOMPARE(added.status, status);
    // The whole text is compared: a refused --add leaves no part of the task behind.
    QCOMPARE(settings.read(), before);
}

void TerminalCommandsTest::addStopsAtOneHundredTasks()
{
    // The tasks have names but no sections; the full list is enough to bring the refusal.
    Settings settings;
    std::string full = "[General]\nNoTasks=100\n";
    for (int i = 1; i <= 100; ++i)
        full += "Task" + std::to_string(i) + "=T" + std::to_string(i) + "\n";
    settings.write(full);
    const Outcome added = settings.run({"--add", "One more", "--at", "10:00", "--on", "Every Day", "--program", "/bin/true"});
    QCOMPARE(added.err, "quillmorrow: A maximum of 100 Tasks is allowed. You cannot add any more.\n");
    QCOMPARE(added.status, 1);
    QCOMPARE(settings.read(), full);
}

// The scheduler runs elsewhere; a path from here would name another file, or none, there.
void TerminalCommandsTest::addTakesARelativeProgramFromTheCurrentFolder()
{
    Settings settings;
    // The program resolves the path from its current folder, the settings folder here, and takes
    // out the "..". No run.sh exists there, and the task is stored all the same.
    const Outcome added = settings.run({"--add", "Local", "--at", "10:00", "--on", "Every Day", "--program",
                                        "./tools/../tools/run.sh"});
    QCOMPARE(added.status, 0);
    const std::string expected = "Path=" + settings.dir().file("tools/run.sh") + "\n";
    QVERIFY2(settings.read().find(expected) != std::string::npos, settings.read().c_str());
}

// A deleted task's section stays in the file; a new task of its name must not come back paused
// or made up for when missed because of it.
void TerminalCommandsTest::aNewTaskTakesNoFlagOfAnOldSectionOfItsName()
{
    Settings settings;
    // Neither section is in the list, but both still hold the flags of an earlier task. One is
    // taken up again by --add, the other by --import.
    settings.write("[General]\nNoTasks=0\nTask1=\n[Added]\nPaused=1\nCatchUp=1\n[Imported]\nPaused=1\nCatchUp=1\n");
    QCOMPARE(settings.run({"--add", "Added", "--at", "10:00", "--on", "Every Day", "--program", "/bin/true"}).status, 0);
    // Says nothing of Paused or CatchUp, so a 1 left in the section could only be the old one.
    const QByteArray json = R"([{"name": "Imported", "keys": {"Type": "2", "Time": "11:00", "Path": "/bin/true"}}])";
    QCOMPARE(settings.run({"--import", "-"}, {}, json).status, 0);
    const std::string file = settings.read();
    // The zeros must be written out: a flag merely left out of the new keys would keep its old
    // line in the section.
    QVERIFY2(file.find("[Added]\nPaused=0\nCatchUp=0\n") != std::string::npos, file.c_str());
    QVERIFY2(file.find("[Imported]\nPaused=0\nCatchUp=0\n") != std::string::npos, file.c_str());
    const QJsonArray listed = jsonOf(settings.run({"--list", "--json"}).out);
    QCOMPARE(listed.size(), 2);
    // The file's text is right by now; this asks whether the program reads it back as two tasks
    // that run.
    for (const QJsonValue &task : listed)
        QCOMPARE(task.toObject()["paused"].toBool(), false);
}

void TerminalCommandsTest::deleteClosesUpTheList()
{
    Settings settings;
    settings.write(kThreeTasks);
    // Lower case for the task "Report": --delete finds a name whatever its case.
    const Outcome deleted = settings.run({"--delete", "report"});
    QCOMPARE(deleted.err, QString());
    QCOMPARE(deleted.status, 0);
    const std::string file = settings.read();
    // Payroll moves up from Task3 to Task2, so the numbers run on without a gap, and the entry
    // left over is emptied.
    QVERIFY2(file.find("NoTasks=2\nTask1=Backup\nTask2=Payroll\nTask3=\n") != std::string::npos, file.c_str());
    QVERIFY(file.find("[Report]\n") != std::string::npos);  // its section stays, as Delete Task leaves it

    // The section is still in the file, yet the task is gone: what counts as a task is decided by
    // the list, not by the sections. The message repeats the name as typed here.
    const Outcome again = settings.run({"--delete", "Report"});
    QCOMPARE(again.err, "quillmorrow: no task named 'Report' in " + settings.file() + "\n");
    QCOMPARE(again.status, 1);
    QCOMPARE(settings.read(), file);
}

void TerminalCommandsTest::exportThenImportGivesTheSameList()
{
    // Two settings files, so that the import can take nothing from the file the tasks came from.
    Settings source, target;
    source.write(kThreeTasks);
    target.write("");
    const Outcome exported = source.run({"--export"});
    QCOMPARE(exported.status, 0);
    const QJsonArray tasks = jsonOf(exported.out);
    QCOMPARE(tasks.size(), 3);
    const QJsonObject report = tasks[1].toObject();
    QCOMPARE(report["name"].toString(), "Report");
    QCOMPARE(report["paused"].toBool(), true);
    QCOMPARE(report["keys"].toObject()["CmdLine"].toString(), "\"a b\" c");
    // Type, Every, In, Time, Path, CmdLine, WinStyle and Paused: the keys of the section, no
    // defaults added. Paused is thus there twice, as a key and as the field checked above.
    QCOMPARE(report["keys"].toObject().size(), 8);

    // "-" reads the JSON from standard input, as at the end of a pipe.
    const Outcome imported = target.run({"--import", "-"}, {}, exported.out.toUtf8());
    QCOMPARE(imported.err, "quillmorrow: imported 3 tasks\n");
    QCOMPARE(imported.status, 0);
    const Outcome listedBefore = source.run({"--list", "--json"});
    // The JSON texts are compared as they are, so the order of the tasks counts too. The export of
    // the target on the next line must equal the first one in the same way.
    QCOMPARE(target.run({"--list", "--json"}).out, listedBefore.out);
    QCOMPARE(target.run({"--export"}).out, exported.out);
}

void TerminalCommandsTest::importIsAllOrNothing_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("err");  // %1: the file imported
    // A task that would pass alone. It comes first in the rows that use it, so it would be in the
    // file if tasks were written as they are read.
    const QByteArray good = R"({"name": "New", "keys": {"Type": "3", "DayNo": "4", "Time": "06:00", "Path": "/bin/true"}})";
    // Both names are told in one message, and the empty "keys" of the two bring no complaint:
    // names in use end the import before the keys are checked. "backup" meets "Backup" in spite of
    // its case.
    QTest::newRow("names in use") << "[" + good + R"(, {"name": "backup", "keys": {}}, {"name": "Payroll", "keys": {}}])"
                                  << "quillmorrow: already in use: backup, Payroll; nothing was imported\n";
    // Three faults in one task are told in one run, each on a line of its own, so the user need
    // not mend and retry for each.
    QTest::newRow("one bad task") << "[" + good + R"(, {"name": "Late", "keys": {"Type": "2", "Every": "40",
                                      "Time": "25:00", "Path": "/bin/true", "Colour": "red"}}])"
                                  << "%1: Late: unknown key 'Colour'\n"
                                     "%1: Late: Every must be a whole number from 1 to 38\n"
                                     "%1: Late: Invalid Hour number selected for execution time\n"
                                     "quillmorrow: nothing was imported: the tasks above did not pass\n";
    // Neither of the two is preferred: each is refused because of the other, hence the same line
    // twice.
    QTest::newRow("the same name twice") << "[" + good + ", " + good + "]"
                                         << "%1: New: That Task Name is already in use. Please use a different one.\n"
                                            "%1: New: That Task Name is already in use. Please use a different one.\n"
                                            "quillmorrow: nothing was imported: the tasks above did not pass\n";
    // Tasks are counted from 1 in the message, so the second entry of the array is task 2.
    QTest::newRow("no keys") << "[" + good + R"(, {"name": "Bare"}])"
                             << "quillmorrow: %1: task 2: it has no \"keys\" object; nothing was imported\n";
    // "illegal value" is the wording of Qt's JSON parser.
    QTest::newRow("no JSON") << QByteArray("Backup 09:30")
                             << "quillmorrow: cannot import %1: it is not JSON: illegal value; nothing was imported\n";
}

void TerminalCommandsTest::importIsAllOrNothing()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, err);
    Settings settings;
    settings.write(kThreeTasks);
    settings.dir().write("tasks.json", json.toStdString());
    const QString file = QString::fromStdString(settings.dir().file("tasks.json"));
    const Outcome imported = settings.run({"--import", file});
    // One row has no %1, and arg() warns about a text without a place for its argument.
    QCOMPARE(imported.err, err.contains("%1") ? err.arg(file) : err);
    QCOMPARE(imported.status, 1);
    QCOMPARE(settings.read(), kThreeTasks);
}

void TerminalCommandsTest::editInstallsAGoodEdit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("a small file") << QByteArray(kThreeTasks);
    // Large enough to be read for its values alone; the edit must still see every byte of it.
    QTest::newRow("a file past 256 KiB") << QByteArray(kThreeTasks) + QByteArray(300 * 1024, '\n');
}

void TerminalCommandsTest::editInstallsAGoodEdit()
{
    QFETCH(QByteArray, file);
    Settings settings;
    settings.write(file.toStdString());
    // The script changes one value in the copy it gets as $1; installing that copy is left to the
    // program.
    const Outcome edited = settings.run({"--edit"}, {settings.editor("sed -i 's/Time=09:30/Time=10:45/' \"$1\"")});
    QCOMPARE(edited.err, "quillmorrow: installed 3 tasks\n");
    QCOMPARE(edited.status, 0);
    // The same change made on the text in memory, 10 characters for 10. As whole files are
    // compared, the comparison also covers the blank lines that pad the large one.
    std::string expected = file.toStdString();
    expected.replace(expected.find("Time=09:30"), 10, "Time=10:45");
    QCOMPARE(settings.read(), expected);
    // Once installed, the edit is in the settings file, and the copy is removed.
    QCOMPARE(settings.copiesLeft(), 0);
}

void TerminalCommandsTest::editOfNothingWritesNothing()
{
    Settings settings;
    settings.write(kThreeTasks);
    const ino_t before = inodeOf(settings.file());
    // touch gives the copy a new time but the same text, so a change must be judged by content and
    // not by date.
    const Outcome edited = settings.run({"--edit"}, {settings.editor("touch \"$1\"")});
    QCOMPARE(edited.err, "quillmorrow: no changes made\n");
    QCOMPARE(edited.status, 0);
    QCOMPARE(inodeOf(settings.file()), before);  // not even replaced by the same text
    QCOMPARE(settings.copiesLeft(), 0);
}

void TerminalCommandsTest::badEditWithoutATerminalKeepsTheCopy()
{
    Settings settings;
    settings.write(kThreeTasks);
    // Two faults in two tasks: a day number past 31, and a key no longer known by its name.
    const Outcome edited = settings.run(
        {"--edit"}, {settings.editor("sed -i 's/DayNo=15/DayNo=32/; s/^Paused=1/Pasued=1/' \"$1\"")});
    QCOMPARE(edited.status, 1);
    const QString copy = keptCopy(edited.err);
    QVERIFY2(!copy.isEmpty(), qPrintable(edited.err));
    QCOMPARE(edited.err, copy + ":23: Report: unknown key 'Pasued'\n" + copy + ":26: Payroll: Invalid Day of the Month\n"
                                                                               "quillmorrow: the settings file was left as it was; your edit is kept in "
                 + copy + "\n");
    QCOMPARE(settings.read(), kThreeTasks);
    QFile kept(copy);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QVERIFY(kept.readAll().contains("DayNo=32"));
    // The copy holds the user's settings and outlasts the run, so neither the group nor others may
    // read it.
    QCOMPARE(QFileInfo(copy).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

void TerminalCommandsTest::badEditOnATerminalIsOfferedAgain_data()
{
    // What is typed at the question, sent in one go even where it holds two lines.
    QTest::addColumn<QByteArray>("answers");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("time");  // Backup's time in the settings file afterwards
    QTest::newRow("n") << QByteArray("n\n") << 1 << "09:30";
    // A "y" starts the same editor again, and its second run mends the hour.
    QTest::newRow("y, then the edit is mended") << QByteArray("y\n") << 0 << "10:45";
    // An answer that is neither y nor n does not count as either; the question is put again.
    QTest::newRow("neither, then n") << QByteArray("maybe\nn\n") << 1 << "09:30";
}

// The first edit gives a bad hour; a second one mends it.
void TerminalCommandsTest::badEditOnATerminalIsOfferedAgain()
{
    QFETCH(QByteArray, answers);
    QFETCH(int, status);
    QFETCH(QString, time);
    Settings settings;
    settings.write(kThreeTasks);
    // The script tells its first run from its second by what the copy holds: 09:30 becomes 29:30,
    // then 29:30 becomes 10:45. This works only if the second run gets the copy as the first left
    // it; a copy made anew would have 09:30 again and be spoilt again.
    const QString editor = settings.editor(
        "if grep -q 'Time=09:30' \"$1\"; then sed -i 's/Time=09:30/Time=29:30/' \"$1\";"
        " else sed -i 's/Time=29:30/Time=10:45/' \"$1\"; fi");
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test.
    // grantpt() and unlockpt() have to come before the other side can be opened.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(terminal >= 0 && ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0);
    auto process = settings.process({"--edit"}, {editor});
    // The program gets the terminal's far side by its name, while the test keeps this side to type
    // on.
    process->setStandardInputFile(QString::fromLocal8Bit(::ptsname(terminal)));
    process->start();
    QByteArray err;
    // Each read empties the pipe, and the question may come in pieces, so the output is gathered
    // in `err`. Nothing is typed before the question has been seen.
    QTRY_VERIFY_WITH_TIMEOUT((err += process->readAllStandardError()).contains("Edit again? (y/n) "), 20000);
    QVERIFY2(err.contains(":11: Backup: Invalid Hour number selected for execution time\n"), err.constData());
    // For "maybe" and "n" the terminal holds the second line until the program reads again.
    QCOMPARE(::write(terminal, answers.constData(), answers.size()), answers.size());
    QVERIFY(process->waitForFinished(20000));
    ::close(terminal);
    err += process->readAllStandardError();
    QCOMPARE(process->exitCode(), status);
    QVERIFY2(settings.read().find("Time=" + time.toStdString()) != std::string::npos, err.constData());
    // An edit given up is kept for the user, an installed one leaves no copy.
    QCOMPARE(settings.copiesLeft(), status == 0 ? 0 : 1);
    if (answers.contains("maybe"))
        QCOMPARE(err.count("Edit again? (y/n) "), 2);
}

void TerminalCommandsTest::editDoesNotOverwriteAChangeMadeMeanwhile()
{
    Settings settings;
    settings.write(kThreeTasks);
    const Outcome edited = settings.run(
        {"--edit"}, {settings.editor("sed -i 's/Time=09:30/Time=10:45/' \"$1\"; "
                                     "sed -i 's/Time=17:00/Time=18:00/' \"$SETTINGS\""),
                     "SETTINGS=" + settings.file()});
    QCOMPARE(edited.status, 1);
    const QString copy = keptCopy(edited.err);
    // The message ends with the path of the copy, which is where keptCopy() took it from.
    QCOMPARE(edited.err, "quillmorrow: " + settings.file() + " was changed by someone else while you edited it, so your edit was not "
                                                             "installed; it is kept in "
                 + copy + "\n");
    const std::string file = settings.read();
    QVERIFY(file.find("Time=18:00") != std::string::npos);  // the other change stands
    QVERIFY(file.find("Time=09:30") != std::string::npos);  // and the edit is not in it
    QVERIFY(QFileInfo::exists(copy));
}

// An editor that ends with an error, as one quit with :cq does, leaves even a sound edit alone.
void TerminalCommandsTest::editThatTheEditorFailsInstallsNothing()
{
    Settings settings;
    settings.write(kThreeTasks);
    // The edit itself would pass every check, so exit status 3 is the one thing that can stop it.
    const QString editor = settings.editor("sed -i 's/Time=09:30/Time=10:45/' \"$1\"; exit 3");
    const Outcome edited = settings.run({"--edit"}, {editor});
    QCOMPARE(edited.status, 1);
    // section() drops "VISUAL=" and leaves the script's path, the name the message gives the
    // editor. The beginning alone is compared, as the rest depends on the copy's path.
    QVERIFY2(edited.err.startsWith("quillmorrow: the editor '" + editor.section('=', 1) + "' ended with status 3; "
                                                                                          "the settings file was left as it was; your copy is "),
             qPrintable(edited.err));
    QCOMPARE(settings.read(), kThreeTasks);
    // The edit was not installed, so its copy must still be there for the user.
    QCOMPARE(settings.copiesLeft(), 1);
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::TerminalCommandsTest)
#include "terminalcommands_test.moc"
