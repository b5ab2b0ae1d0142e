// The schedule options on the real program, its wall clock put on Sunday 28 February 2027 (the
// month's last day) with libfaketime: each key makes its task start, or keeps it from starting,
// at 09:00 and 09:01 as the rules say; a key that cannot mean anything is said once and the
// task starts by its date rule; --list shows the options in its words and its JSON fields.

#include "support/displaylessprocess.h"
#include "support/fakedstart.h"
#include "support/tempdir.h"
#include "support/textcount.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace quill {
namespace {

QStringList fakedAt(const char *when)
{
    // The monotonic clock stays real, so waits measured on it keep their true length while the
    // wall clock is shifted. The ASAN option keeps an AddressSanitizer build from refusing to
    // start because libfaketime is loaded ahead of its runtime.
    return {QStringLiteral("LD_PRELOAD=") + LIBFAKETIME, QString::fromStdString(test::fakeTimeAt(when)),
            "FAKETIME_DONT_FAKE_MONOTONIC=1", "ASAN_OPTIONS=verify_asan_link_order=0"};
}

// A row's place in kTasks, counted from 1, is its task number in the settings file, the history
// and the messages. Rows put in or moved change "Task 14" in kBadRepeatSaid and the tasks[n]
// indexes of the JSON checks.
struct Task {
    const char *name;
    const char *keys;
    // How many start lines the history must hold for that minute, compared for equality: a second
    // start fails a 1 just as a missing one does.
    int startsAt0900, startsAt0901;
};

// 28 February 2027 is a Sunday (weekday 1) in the week from Monday 22 February.
const Task kTasks[] = {
    {"Repeating", "Type=2\nTime=08:59\nRepeat=1\n", 1, 1},
    {"RepeatEnds", "Type=2\nTime=08:58\nRepeat=1\nRepeatUntil=09:00\n", 1, 0},
    {"OnSunday", "Type=2\nTime=09:00\nWeekdays=1,4\n", 1, 0},
    {"OnMonday", "Type=2\nTime=09:00\nWeekdays=2\n", 0, 0},
    {"LastDay", "Type=3\nDayNo=31\nTime=09:00\nOrLastDay=1\n", 1, 0},
    {"Day31Only", "Type=3\nDayNo=31\nTime=09:00\n", 0, 0},
    {"FromToday", "Type=2\nTime=09:00\nFrom=2027-02-28\n", 1, 0},
    {"FromTomorrow", "Type=2\nTime=09:00\nFrom=2027-03-01\n", 0, 0},
    {"UntilToday", "Type=2\nTime=09:00\nUntil=2027-02-28\n", 1, 0},
    {"UntilYesterday", "Type=2\nTime=09:00\nUntil=2027-02-27\n", 0, 0},
    {"ThisWeek", "Type=2\nTime=09:00\nFrom=2027-02-11\nEveryWeeks=2\n", 1, 0},
    {"OtherWeek", "Type=2\nTime=09:00\nFrom=2027-02-15\nEveryWeeks=2\n", 0, 0},
    {"PausedSeries", "Type=2\nTime=08:59\nRepeat=1\nPaused=1\n", 0, 0},
    {"BadRepeat", "Type=2\nTime=09:00\nRepeat=0\n", 1, 0},
};
// Standard error and the log both carry this text, each with its own prefix and line end.
constexpr const char *kBadRepeatSaid =
    "Task 14 (BadRepeat): Repeat is \"0\": Invalid Repeat: give the minutes between starts, from 1 "
    "to 720; the task keeps its date rule alone";

// The TaskN entries and the sections grow in two strings in one pass, since the entries must stand
// together under [General], ahead of the first section.
std::string settingsText()
{
    std::string list = "[General]\nNoTasks=" + std::to_string(std::size(kTasks)) + "\n";
    std::string sections;
    int number = 0;
    for (const Task &task : kTasks) {
        list += "Task" + std::to_string(++number) + "=" + task.name + "\n";
        // /bin/true ends at once with status 0, which --list shows further down as "exit 0".
        sections += std::string("[") + task.name + "]\n" + task.keys + "Path=/bin/true\nCmdLine=\nWinStyle=1\n";
    }
    return list + sections;
}

}  // namespace

class ScheduleOptionsProgramTest : public QObject {
    Q_OBJECT
private slots:
    void eachKeyStartsItsTaskAsTheRulesSay();
};

void ScheduleOptionsProgramTest::eachKeyStartsItsTaskAsTheRulesSay()
{
    test::TempDir settingsDir, workDir;
    settingsDir.write("tasks.ini", settingsText());
    const QString settings = QString::fromStdString(settingsDir.file("tasks.ini"));
    const QString work = QString::fromStdString(workDir.path().string());
    auto scheduler = test::startWithoutDisplay(QUILLMORROW_BINARY, {"invisible", "--settings", settings},
                                               work, fakedAt("2027-02-28 08:59:56"));
    QVERIFY(scheduler->waitForStarted(5000));
    // The series of Repeating starts at 09:02 too: by then 09:00 and 09:01 are done.
    const auto history = [&] { return settingsDir.read("tasks.HISTORY"); };
    // 09:02:00 comes 124 seconds after the start at 08:59:56, so the limit of 150 seconds leaves
    // 26 to spare.
    QTRY_VERIFY_WITH_TIMEOUT(history().find("T09:02:00\tstart\t1\tRepeating\t") != std::string::npos, 150000);
    scheduler->terminate();
    QVERIFY(scheduler->waitForFinished(10000));

    const std::string written = history();
    int number = 0;
    for (const Task &task : kTasks) {
        // The tabs make number and name whole fields, so that task 1 does not match the line of
        // task 11.
        const std::string tail = "\tstart\t" + std::to_string(++number) + "\t" + task.name + "\t";
        QVERIFY2(test::countOf(written, "T09:00:00" + tail) == task.startsAt0900, task.name);
        QVERIFY2(test::countOf(written, "T09:01:00" + tail) == task.startsAt0901, task.name);
    }
    // Compared with the whole output, so a message said twice, or one about another row, fails
    // here. The log, in the working folder, is held to the same below.
    QCOMPARE(scheduler->readAllStandardError(), QByteArray("quillmorrow: ") + kBadRepeatSaid + "\n");
    QCOMPARE(workDir.read("QUILLMO.LOG"), std::string("Error: ") + kBadRepeatSaid + "\r\n");

    auto list = test::startWithoutDisplay(QUILLMORROW_BINARY, {"--list", "--settings", settings, "RepeatEnds"},
                                          work, fakedAt("2027-02-28 09:03:30"));
    QVERIFY(list->waitForFinished(10000));
    QCOMPARE(list->exitCode(), 0);
    // At 09:03:30 the day's series is over, its last start being the one at 09:00. The next is
    // therefore the first of tomorrow's series, at 08:58.
    QCOMPARE(list->readAllStandardOutput(),
             QByteArray("2\tRepeatEnds\tEvery Day in Every Month, every 1 min until 09:00\t2027-03-01T08:58\t"
                        "2027-02-28T09:00:00\texit 0\t-\n"));
    auto json = test::startWithoutDisplay(QUILLMORROW_BINARY, {"--list", "--json", "--settings", settings},
                                          work, fakedAt("2027-02-28 09:03:30"));
    QVERIFY(json->waitForFinished(10000));
    const QJsonArray tasks = QJsonDocument::fromJson(json->readAllStandardOutput()).array();
    QCOMPARE(tasks.size(), int(std::size(kTasks)));
    const QJsonObject thisWeek = tasks[10].toObject();
    QCOMPARE(thisWeek["from"].toString(), "2027-02-11");
    QCOMPARE(thisWeek["every_weeks"].toInt(), 2);
    // 11 February lies in the week from Monday the 8th, and two weeks on is the week from the
    // 22nd. Sunday's 09:00 is past by now, so the next counted week begins on 8 March.
    QCOMPARE(thisWeek["next"].toString(), "2027-03-08T09:00");
    // isNull() is false for a field that is missing, so an option that is not set must still be
    // there, as JSON null.
    QVERIFY(thisWeek["repeat"].isNull() && thisWeek["repeat_until"].isNull() && thisWeek["weekdays"].isNull()
            && thisWeek["or_last_day"].isNull() && thisWeek["until"].isNull());
    QCOMPARE(tasks[2].toObject()["weekdays"].toArray(), (QJsonArray{1, 4}));
    QCOMPARE(tasks[4].toObject()["or_last_day"].toBool(), true);
    QCOMPARE(tasks[4].toObject()["next"].toString(), "2027-03-31T09:00");
    QCOMPARE(tasks[1].toObject()["repeat"].toInt(), 1);
    QCOMPARE(tasks[1].toObject()["repeat_until"].toString(), "09:00");
    QCOMPARE(tasks[9].toObject()["until"].toString(), "2027-02-27");
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::ScheduleOptionsProgramTest)
#include "schedulekeys_test.moc"
