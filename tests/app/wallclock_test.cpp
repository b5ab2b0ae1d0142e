// The real program with its wall clock shifted by libfaketime: started a few seconds before a
// change of the zone's offset (or a minute boundary), with a task program that stamps the
// wall clock first thing in main().

#include "support/childprocesses.h"
#include "support/tempdir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace quill {
namespace {

using namespace std::chrono;

// One task: its name, its time and the keys of its date rule.
struct Task {
    QString name;
    QString time;
    QString rule;
};

const QString kDaily = "Type=2\nEvery=1\nIn=1\n";

QString onceOn(int day, int month, int year)
{
    return QString("Type=1\nDateDay=%1\nDateMonth=%2\nDateYear=%3\n").arg(day).arg(month).arg(year);
}

// A stamp: the task's name and the instant its program began.
struct Stamp {
    QString task;
    sys_seconds second;
    bool operator==(const Stamp &) const = default;
};

// The stamps in order of time, then name: programs started one after another may well reach
// their first instruction in another order.
QString describe(const std::vector<Stamp> &stamps)
{
    QStringList parts;
    for (const Stamp &s : stamps)
        parts << QString("%1 %2").arg(s.second.time_since_epoch().count()).arg(s.task);
    parts.sort();
    return parts.join(", ");
}

sys_seconds utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    return sys_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute)
        + seconds(second);
}

// Waits for the next second boundary of the real clock and gives it: copies started at once
// after it begin their fake clocks within milliseconds of a whole second, as a start at a
// given instant would.
sys_seconds launchSecond()
{
    const sys_seconds next = ceil<seconds>(system_clock::now());
    std::this_thread::sleep_until(next);
    return next;
}

// One copy of the program in its own folder, next to its own settings file.
class Copy {
public:
    Copy(const std::vector<Task> &tasks, const QString &stamps)
    {
        QVERIFY(QFile::copy(QUILLMORROW_BINARY, path() + "/quillmorrow"));
        QVERIFY(QFile::copy(QFileInfo(QUILLMORROW_BINARY).absolutePath() + "/quillmorrow-starter",
                            path() + "/quillmorrow-starter"));
        write(tasks, stamps);
    }

    void write(const std::vector<Task> &tasks, const QString &stamps)
    {
        QString text = QString("[General]\nNoTasks=%1\n").arg(tasks.size());
        for (std::size_t i = 0; i < tasks.size(); ++i)
            text += QString("Task%1=%2\n").arg(i + 1).arg(tasks[i].name);
        for (const Task &t : tasks)
            text += QString("\n[%1]\n%2Time=%3\nPath=%4\nCmdLine=%1 %5\nWinStyle=1\n")
                        .arg(t.name, t.rule, t.time, START_STAMP, stamps);
        dir_.write("QUILLMO.INI", text.toStdString());
    }

    // Runs the windowless program in `zone` with its wall clock at `fakeStart` when the real
    // one is at `realStart` (a second boundary just passed, see launchSecond). The clock is an
    // offset from the real one, so the program and every task program it starts read the same
    // clock each on its own; a start time instead would rest on libfaketime's shared record of
    // it, which a heavily loaded machine was seen to give a started program two seconds early.
    void start(const char *zone, sys_seconds fakeStart, sys_seconds realStart)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FAKETIME", offset(fakeStart - realStart));
        start(zone, env);
    }

    // The same, with the offset read from a file that setBack() rewrites: libfaketime reads it
    // again every second, and the kernel knows nothing of the change.
    void startWithClockFile(const char *zone, sys_seconds fakeStart, sys_seconds realStart)
    {
        offset_ = fakeStart - realStart;
        dir_.write("faketime", offset(offset_).toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("FAKETIME");
        env.insert("FAKETIME_TIMESTAMP_FILE", path() + "/faketime");
        env.insert("FAKETIME_CACHE_DURATION", "1");
        start(zone, env);
    }

    void setBack(seconds by)
    {
        offset_ -= by;
        dir_.write("faketime", offset(offset_).toStdString());
    }

    void start(const char *zone, QProcessEnvironment env)
    {
        env.insert("TZ", zone);
        env.insert("LD_PRELOAD", LIBFAKETIME);
        env.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
        env.insert("ASAN_OPTIONS", "verify_asan_link_order=0");  // libfaketime is preloaded
        process_.setProcessEnvironment(env);
        process_.setWorkingDirectory(path());
        process_.start(path() + "/quillmorrow", {"invisible"});
        QVERIFY(process_.waitForStarted(5000));
    }

    ~Copy()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }

    QString path() const { return QString::fromStdString(dir_.path().string()); }
    bool running() const { return process_.state() == QProcess::Running; }

    // The copy's children that are starters waiting to run a task's program.
    int waitingStarters() const
    {
        int waiting = 0;
        for (const test::ProcessState &child : test::childrenOf(static_cast<int>(process_.processId()))) {
            std::error_code error;
            const auto exe = std::filesystem::read_symlink(
                "/proc/" + std::to_string(child.processId) + "/exe", error);
            waiting += exe.filename() == "quillmorrow-starter";
        }
        return waiting;
    }

private:
    static QString offset(seconds s) { return QString::asprintf("%+lld", static_cast<long long>(s.count())); }

    test::TempDir dir_;
    QProcess process_;
    seconds offset_{0};
};

class Stamps {
public:
    QString file() const { return QString::fromStdString((dir_.path() / "stamps").string()); }

    std::vector<Stamp> read() const
    {
        std::vector<Stamp> out;
        QFile in(file());
        if (!in.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray &line : in.readAll().split('\n')) {
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 2)
                out.push_back({QString::fromUtf8(words[0]),
                               floor<seconds>(sys_time<nanoseconds>(nanoseconds(words[1].toLongLong())))});
        }
        return out;
    }

private:
    test::TempDir dir_;
};

using Tasks = std::vector<Task>;
using Runs = std::vector<sys_seconds>;  // the fake start of each copy, run side by side
using Stamped = std::vector<Stamp>;

}  // namespace
}  // namespace quill

Q_DECLARE_METATYPE(quill::Tasks)
Q_DECLARE_METATYPE(quill::Runs)
Q_DECLARE_METATYPE(quill::Stamped)
Q_DECLARE_METATYPE(std::chrono::sys_seconds)

namespace quill {

class WallClockTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void startsAtTheChangeOfOffset_data();
    void startsAtTheChangeOfOffset();
    void startInsideSecondZeroHandlesItsMinuteAtOnce();
    void fileChangedUnderTheTableStartsEachDueTaskOnce();
    void aBusyMinuteIsReadiedAheadAndStartsAtItsBoundary();
    void aMinuteAddedByAReloadIsReadiedLikeAnyOther();
    void aClockSetBackWithoutNoticeStartsItsMinuteAgain();
};

void WallClockTest::initTestCase()
{
    QVERIFY2(QFile::exists(LIBFAKETIME), "libfaketime is missing: install the faketime package");
}

// Each row runs one copy per fake start at once, all with the same tasks and one stamps file,
// until a few seconds past the last expected start. Both changes, in two zones whose changes
// fall on other days and at other instants.
void WallClockTest::startsAtTheChangeOfOffset_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<Tasks>("tasks");
    QTest::addColumn<Runs>("runs");
    QTest::addColumn<sys_seconds>("until");
    QTest::addColumn<Stamped>("expected");

    // The skipped 02:00 to 02:59 starts at the change, in task-number order with 03:00's own
    // tasks, where its date rule holds that day.
    auto spring = [](const char *zone, sys_seconds change, int day) {
        const Tasks tasks{{"AtChange", "03:00", kDaily},
                          {"InGap", "02:30", kDaily},
                          {"GapOtherDay", "02:15", onceOn(day + 1, 3, 2024)},
                          {"GapToday", "02:45", onceOn(day, 3, 2024)},
                          {"BeforeChange", "01:59", kDaily},
                          {"AfterChange", "03:01", kDaily}};
        QTest::newRow(zone + QByteArray(", clock put forward"))
            << QByteArray(zone) << tasks << Runs{change - seconds(2)} << change + seconds(1)
            << Stamped{{"AtChange", change}, {"InGap", change}, {"GapToday", change}};
    };
    spring("Europe/Berlin", utc(2024, 3, 31, 1, 0), 31);
    spring("America/New_York", utc(2024, 3, 10, 7, 0), 10);

    // The repeated hour's 02:30 (Berlin) or 01:30 (New York) starts in the first pass only:
    // one copy runs into the first pass, another into the second.
    auto autumn = [](const char *zone, const char *time, sys_seconds firstPass) {
        const sys_seconds secondPass = firstPass + hours(1);
        QTest::newRow(zone + QByteArray(", clock put back"))
            << QByteArray(zone) << Tasks{{"Repeated", time, kDaily}}
            << Runs{firstPass - seconds(2), secondPass - seconds(2)} << secondPass + seconds(1)
            << Stamped{{"Repeated", firstPass}};
    };
    autumn("Europe/Berlin", "02:30", utc(2024, 10, 27, 0, 30));
    autumn("America/New_York", "01:30", utc(2024, 11, 3, 5, 30));
}

void WallClockTest::startsAtTheChangeOfOffset()
{
    QFETCH(QByteArray, zone);
    QFETCH(Tasks, tasks);
    QFETCH(Runs, runs);
    QFETCH(sys_seconds, until);
    QFETCH(Stamped, expected);
    Stamps stamps;
    std::vector<std::unique_ptr<Copy>> copies;
    for (std::size_t i = 0; i < runs.size(); ++i)
        copies.push_back(std::make_unique<Copy>(tasks, stamps.file()));
    const sys_seconds realStart = launchSecond();
    QElapsedTimer sinceStart;
    sinceStart.start();
    for (std::size_t i = 0; i < runs.size(); ++i)
        copies[i]->start(zone.constData(), runs[i], realStart);
    QTRY_VERIFY_WITH_TIMEOUT(stamps.read().size() >= expected.size(), 8000);
    // Then until the last copy's clock has passed `until`: time for a start that must not come.
    const auto untilMs = duration_cast<milliseconds>(until - runs.back()).count();
    QTest::qWait(int(std::max<qint64>(0, untilMs - sinceStart.elapsed())));
    for (const auto &copy : copies)
        QVERIFY(copy->running());
    QCOMPARE(describe(stamps.read()), describe(expected));
}

// Started at 17:00:00 (inside second 0), the tasks of 17:00 start in that second, not at 17:01
// nor at 17:00:01.
void WallClockTest::startInsideSecondZeroHandlesItsMinuteAtOnce()
{
    Stamps stamps;
    Copy copy({{"Now", "17:00", kDaily}, {"Next", "17:01", kDaily}}, stamps.file());
    const sys_seconds fakeStart = utc(2024, 5, 6, 15, 0, 0);  // 17:00:00 in Berlin's summer
    copy.start("Europe/Berlin", fakeStart, launchSecond());
    QTRY_VERIFY_WITH_TIMEOUT(!stamps.read().empty(), 5000);
    QCOMPARE(describe(stamps.read()), describe({{"Now", fakeStart}}));
}

// The file changes after the program loaded it and before the minute: a task dated 2030 now
// stands where a due task stood. The tasks due by the file start, each once, and that one not.
void WallClockTest::fileChangedUnderTheTableStartsEachDueTaskOnce()
{
    Stamps stamps;
    const Task a{"A", "08:00", kDaily};
    const Task b{"B", "08:00", kDaily};
    const Task c{"C", "08:00", onceOn(6, 5, 2024)};
    Copy copy({a, b, c}, stamps.file());
    const sys_seconds minute = utc(2024, 5, 6, 8, 0);
    copy.start("UTC", minute - seconds(2), launchSecond());
    QTest::qWait(800);
    copy.write({a, {"Later", "08:00", onceOn(6, 5, 2030)}, b, c}, stamps.file());
    QTRY_VERIFY_WITH_TIMEOUT(stamps.read().size() >= 3, 8000);
    QTest::qWait(300);
    QCOMPARE(describe(stamps.read()), describe({{"A", minute}, {"B", minute}, {"C", minute}}));
}

// Twenty tasks in one minute, the program started 3 s before it: every one of their starters
// waits before it, and every program starts at the boundary, none before it; no starter is
// left waiting after it.
void WallClockTest::aBusyMinuteIsReadiedAheadAndStartsAtItsBoundary()
{
    Stamps stamps;
    Tasks tasks;
    Stamped expected;
    const sys_seconds minute = utc(2024, 5, 6, 9, 0);
    for (int i = 1; i <= 20; ++i) {
        tasks.push_back({QString("T%1").arg(i), "09:00", kDaily});
        expected.push_back({QString("T%1").arg(i), minute});
    }
    Copy copy(tasks, stamps.file());
    copy.start("UTC", minute - seconds(3), launchSecond());
    QTRY_VERIFY_WITH_TIMEOUT(copy.waitingStarters() == 20, 2800);
    QVERIFY(stamps.read().empty());
    QTRY_VERIFY_WITH_TIMEOUT(stamps.read().size() >= expected.size(), 8000);
    QTest::qWait(300);
    QCOMPARE(describe(stamps.read()), describe(expected));
    QCOMPARE(copy.waitingStarters(), 0);
}

// The file gains twenty tasks of the next minute 15 s before it: they are readied as the
// minute's own would be, and start at its boundary.
void WallClockTest::aMinuteAddedByAReloadIsReadiedLikeAnyOther()
{
    Stamps stamps;
    const sys_seconds minute = utc(2024, 5, 6, 9, 0);
    Tasks tasks{{"Later", "10:00", kDaily}};
    Copy copy(tasks, stamps.file());
    copy.start("UTC", minute - seconds(18), launchSecond());
    QTest::qWait(3000);
    Stamped expected;
    for (int i = 1; i <= 20; ++i) {
        tasks.push_back({QString("T%1").arg(i), "09:00", kDaily});
        expected.push_back({QString("T%1").arg(i), minute});
    }
    copy.write(tasks, stamps.file());
    QTRY_VERIFY_WITH_TIMEOUT(copy.waitingStarters() == 20, 16000);
    QVERIFY(stamps.read().empty());
    QTRY_VERIFY_WITH_TIMEOUT(stamps.read().size() >= expected.size(), 8000);
    QTest::qWait(300);
    QCOMPARE(describe(stamps.read()), describe(expected));
}

// Started at 12:00:50 (the tasks of 12:00 count as handled), the clock is set back 70 s by the
// file libfaketime reads, of which the kernel knows nothing. The wakeup aimed at 12:01 comes at
// 11:59:50 by the clock; the program aims again from there, and the 12:00 task starts at the
// 12:00 that comes again, not 70 s later.
void WallClockTest::aClockSetBackWithoutNoticeStartsItsMinuteAgain()
{
    Stamps stamps;
    Copy copy({{"At", "12:00", kDaily}}, stamps.file());
    const sys_seconds noon = utc(2024, 5, 6, 12, 0);
    copy.startWithClockFile("UTC", noon + seconds(50), launchSecond());
    QTest::qWait(3000);
    copy.setBack(seconds(70));
    QTRY_VERIFY_WITH_TIMEOUT(!stamps.read().empty(), 22000);
    QTest::qWait(300);
    QCOMPARE(describe(stamps.read()), describe({{"At", noon}}));
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::WallClockTest)
#include "wallclock_test.moc"
