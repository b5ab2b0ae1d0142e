#pragma once
// A copy of the real program with its wall clock shifted by libfaketime, in a folder of its
// own beside its settings file, and the stamps its task programs leave: each task's program
// stamps the wall clock first thing in main(), with the task's name.

#include "support/childprocesses.h"
#include "support/tempdir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <vector>

namespace quill::test {

using namespace std::chrono;

// One task: its name, its time and the keys of its date rule; its program stamps `stampAs`,
// or its name.
struct Task {
    QString name;
    QString time;
    QString rule;
    QString stampAs = {};
};
using Tasks = std::vector<Task>;

inline const QString kDaily = "Type=2\nEvery=1\nIn=1\n";

inline QString onceOn(int day, int month, int year)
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
inline QString describe(const std::vector<Stamp> &stamps)
{
    QStringList parts;
    for (const Stamp &s : stamps)
        parts << QString("%1 %2").arg(s.second.time_since_epoch().count()).arg(s.task);
    parts.sort();
    return parts.join(", ");
}

inline sys_seconds utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    return sys_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute)
        + seconds(second);
}

// Waits for the next second boundary of the real clock and gives it: copies started at once
// after it begin their fake clocks within milliseconds of a whole second, as a start at a
// given instant would.
inline sys_seconds launchSecond()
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
            text += QString("\n[%1]\n%2Time=%3\nPath=%4\nCmdLine=%6 %5\nWinStyle=1\n")
                        .arg(t.name, t.rule, t.time, START_STAMP, stamps,
                             t.stampAs.isEmpty() ? t.name : t.stampAs);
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
    // again every second (or, `cached` false, at every reading, so that every process sees a
    // step at once), and the kernel knows nothing of the change.
    void startWithClockFile(const char *zone, sys_seconds fakeStart, sys_seconds realStart,
                            bool cached = true)
    {
        offset_ = fakeStart - realStart;
        dir_.write("faketime", offset(offset_).toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("FAKETIME");
        env.insert("FAKETIME_TIMESTAMP_FILE", path() + "/faketime");
        if (cached)
            env.insert("FAKETIME_CACHE_DURATION", "1");
        else
            env.insert("FAKETIME_NO_CACHE", "1");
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
    int waitingStarters() const { return static_cast<int>(waitingStarterIds().size()); }
    std::vector<int> waitingStarterIds() const
    {
        std::vector<int> waiting;
        for (const test::ProcessState &child : test::childrenOf(static_cast<int>(process_.processId()))) {
            std::error_code error;
            const auto exe = std::filesystem::read_symlink(
                "/proc/" + std::to_string(child.processId) + "/exe", error);
            if (exe.filename() == "quillmorrow-starter")
                waiting.push_back(child.processId);
        }
        return waiting;
    }
    void signalStarters(int signal) const
    {
        for (const int starter : waitingStarterIds())
            ::kill(starter, signal);
    }
    // Stops (SIGSTOP) or continues (SIGCONT) the program itself.
    void signal(int signal) const { ::kill(static_cast<pid_t>(process_.processId()), signal); }

    // What the program has written on its standard error so far.
    QString errors()
    {
        errors_ += QString::fromUtf8(process_.readAllStandardError());
        return errors_;
    }

    std::string history() const { return dir_.exists("QUILLMO.HISTORY") ? dir_.read("QUILLMO.HISTORY") : ""; }

private:
    static QString offset(seconds s) { return QString::asprintf("%+lld", static_cast<long long>(s.count())); }

    test::TempDir dir_;
    QProcess process_;
    QString errors_;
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

}  // namespace quill::test
