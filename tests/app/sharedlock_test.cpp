// The real program's turn at scheduling: every copy of the user finds the one lock of a
// settings file, however it was started, and no other user can take it, block it or slip a
// settings file in. The tests with a second local user need root, and skip without.

#include "support/tempdir.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

namespace fs = std::filesystem;

// Runs the built program as child processes and judges it from outside, by its exit status, its
// standard error and the pid in the lock file beside the settings file. A test lays out folders
// with TempDir, describes a launch as a Start and passes it to start(), whose result it keeps for
// as long as that copy should run. Where two copies compete, the test first waits until
// recordedPid() shows the lock taken, since otherwise either copy could win. LocalUsers and
// giveTo() add a second account and the ownership of files for the test that needs root.
constexpr const char *kNoTasks = "[General]\nNoTasks=0\n";

struct Start {
    QStringList arguments;
    QString workDir;
    std::optional<QString> runtimeDir = {};  // XDG_RUNTIME_DIR; none: unset
    QString home = {};
    std::optional<uid_t> asUser = {};  // another user, through setpriv
    QStringList extra = {};            // more variables, NAME=value
};

std::unique_ptr<QProcess> start(const Start &s)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR",
                             "XDG_CONFIG_HOME"})
        env.remove(name);
    if (s.runtimeDir)
        env.insert("XDG_RUNTIME_DIR", *s.runtimeDir);
    env.insert("HOME", s.home);
    for (const QString &assignment : s.extra)
        env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(s.workDir);
    if (s.asUser) {
        const QString id = QString::number(*s.asUser);
        process->start("setpriv", QStringList{"--reuid=" + id, "--regid=" + id, "--clear-groups", QUILLMORROW_BINARY} + s.arguments);
    } else {
        process->start(QUILLMORROW_BINARY, s.arguments);
    }
    return process;
}

// Gives 4321 for a lock that begins "pid 4321". A file that is missing, empty or begins otherwise
// gives 0, so a test can poll this before the lock exists.
int recordedPid(const std::string &lock)
{
    std::ifstream in(lock);
    std::string word;
    int pid = 0;
    in >> word >> pid;
    return word == "pid" ? pid : 0;
}

QString q(const fs::path &path) { return QString::fromStdString(path.string()); }

// Two local users made for the test and removed after it: the victim and the other one.
class LocalUsers {
public:
    // A constructor has no result to return, so a failure just leaves uids_ short and made() tells
    // it. The userdel before each useradd clears an account left by an interrupted run.
    LocalUsers()
    {
        for (const char *name : {"qmt20a", "qmt20b"}) {
            QProcess::execute("userdel", {name});
            if (QProcess::execute("useradd", {"--no-create-home", "--shell", "/bin/false", name}) != 0)
                return;
            const passwd *user = ::getpwnam(name);
            if (!user)
                return;
            // The uid is copied at once because the next getpwnam() may overwrite the record it
            // returned.
            uids_.push_back(user->pw_uid);
        }
    }
    ~LocalUsers()
    {
        for (const char *name : {"qmt20a", "qmt20b"})
            QProcess::execute("userdel", {name});
    }
    // Must be true before victim() or other() is called, since they index uids_ without a check.
    bool made() const { return uids_.size() == 2; }
    uid_t victim() const { return uids_[0]; }
    uid_t other() const { return uids_[1]; }

private:
    std::vector<uid_t> uids_;
};

// Sets the group to the same number as the user, matching the --regid that start() passes.
void giveTo(const fs::path &path, uid_t uid)
{
    QVERIFY(::chown(path.c_str(), uid, uid) == 0);
}

}  // namespace

class SharedLockTest : public QObject {
    Q_OBJECT
private slots:
    void everyCopyOfTheUserFindsTheOneTurn();
    void anotherUserCannotTakeTheTurnOrSlipInSettings();
    void aWindowOnAFileOthersMayChangeStaysButStartsNothing();
};

// The first copy is started as from the desktop; the others as from ssh, su or cron (no
// XDG_RUNTIME_DIR, another HOME and current folder) or with the path spelt otherwise.
void SharedLockTest::everyCopyOfTheUserFindsTheOneTurn()
{
    test::TempDir settings, runtime, otherRuntime, home, otherHome, work;
    ::chmod(runtime.path().c_str(), 0700);
    ::chmod(otherRuntime.path().c_str(), 0700);
    settings.write("QUILLMO.INI", kNoTasks);
    fs::create_directory(settings.path() / "sub");
    fs::create_directory_symlink(settings.path(), home.path() / "linked");
    const QString file = q(settings.path() / "QUILLMO.INI");

    auto first = start({{"invisible", "--settings", file}, q(work.path()), q(runtime.path()), q(home.path())});
    QVERIFY(first->waitForStarted(5000));
    const std::string lock = settings.file(".QUILLMO.INI.schedule.lock");
    QTRY_COMPARE_WITH_TIMEOUT(recordedPid(lock), static_cast<int>(first->processId()), 10000);

    const std::vector<Start> others{
        {{"invisible", "--settings", file}, q(otherHome.path()), std::nullopt, q(otherHome.path())},
        {{"invisible", "--settings", q(home.path() / "linked" / "QUILLMO.INI")}, q(work.path()), q(otherRuntime.path()), q(home.path())},
        {{"invisible", "--settings", "QUILLMO.INI"}, q(settings.path()), std::nullopt, q(home.path())},
        {{"invisible", "--settings", q(settings.path() / "sub" / ".." / "QUILLMO.INI")},
         q(work.path()),
         std::nullopt,
         q(otherHome.path())},
    };
    for (const Start &other : others) {
        auto second = start(other);
        QVERIFY2(second->waitForFinished(10000), qPrintable(other.arguments.join(' ')));
        QCOMPARE(second->exitCode(), 1);
        QVERIFY2(second->readAllStandardError().contains("already running for"),
                 qPrintable(other.arguments.join(' ')));
    }
    QCOMPARE(first->state(), QProcess::Running);
    first->terminate();
    QVERIFY(first->waitForFinished(5000));
}

void SharedLockTest::anotherUserCannotTakeTheTurnOrSlipInSettings()
{
    if (::geteuid() != 0)
        QSKIP("needs root to make the local users qmt20a and qmt20b");
    if (QProcess::execute("setpriv", {"--version"}) != 0)
        QSKIP("needs setpriv to run the program as another user");
    LocalUsers users;
    if (!users.made())
        QSKIP("useradd could not make the local users qmt20a and qmt20b");
    const std::string fallback = "/tmp/quillmorrow-" + std::to_string(users.victim());
    fs::remove_all(fallback);
    // The other user makes the victim's fallback folder first, open to all.
    QCOMPARE(QProcess::execute("setpriv", {"--reuid=" + QString::number(users.other()), "--regid=" + QString::number(users.other()), "--clear-groups", "mkdir", "-m", "0777", QString::fromStdString(fallback)}),
             0);

    test::TempDir mine, shared, installed;
    ::chmod(mine.path().c_str(), 0700);
    giveTo(mine.path(), users.victim());
    mine.write("QUILLMO.INI", kNoTasks);
    giveTo(mine.path() / "QUILLMO.INI", users.victim());
    const QString file = q(mine.path() / "QUILLMO.INI");
    const QString work = q(mine.path());

    // Copies without XDG_RUNTIME_DIR still share one turn, beside the file.
    auto first = start({{"invisible", "--settings", file}, work, std::nullopt, work, users.victim()});
    QVERIFY(first->waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(recordedPid(mine.file(".QUILLMO.INI.schedule.lock")) != 0, 10000);
    auto second = start({{"invisible", "--settings", file}, work, std::nullopt, work, users.victim()});
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitCode(), 1);
    QVERIFY(second->readAllStandardError().contains("already running for"));
    QCOMPARE(first->state(), QProcess::Running);
    first->terminate();
    QVERIFY(first->waitForFinished(5000));

    // In a sticky folder of the victim's own the lock would be in the folder the other user
    // made: the copy does not schedule without it, and says why.
    ::chmod(shared.path().c_str(), 01777);
    giveTo(shared.path(), users.victim());
    shared.write("QUILLMO.INI", kNoTasks);
    giveTo(shared.path() / "QUILLMO.INI", users.victim());
    auto locked = start({{"invisible", "--settings", q(shared.path() / "QUILLMO.INI")}, work, std::nullopt, work, users.victim()});
    QVERIFY2(locked->waitForFinished(10000), "it scheduled without its lock");
    QCOMPARE(locked->exitCode(), 1);
    const QByteArray lockRefusal = locked->readAllStandardError();
    QVERIFY2(lockRefusal.contains("Cannot schedule the tasks of")
                 && lockRefusal.contains("belongs to another user"),
             lockRefusal.constData());
    QCOMPARE(lockRefusal.count('\n'), 1);

    // The other user's file, named on the command line, starts nothing.
    shared.write("team.ini", kNoTasks);
    giveTo(shared.path() / "team.ini", users.other());
    auto team = start({{"invisible", "--settings", q(shared.path() / "team.ini")}, work, std::nullopt, work, users.victim()});
    QVERIFY(team->waitForFinished(10000));
    QCOMPARE(team->exitCode(), 1);
    QVERIFY(team->readAllStandardError().contains("is not used: it belongs to another user"));

    // Root's QUILLMO.INI beside an installed program is not the victim's settings file.
    ::chmod(installed.path().c_str(), 0755);
    fs::copy_file(QUILLMORROW_BINARY, installed.path() / "quillmorrow");
    installed.write("QUILLMO.INI", "[General]\nNoTasks=1\nTask1=RootTask\n[RootTask]\nType=2\n"
                                   "Time=17:00\nPath=/bin/true\n");
    fs::create_directories(mine.path() / "config" / "quillmorrow");
    mine.write("config/quillmorrow/QUILLMO.INI", "[General]\nNoTasks=1\nTask1=MyTask\n[MyTask]\n"
                                                 "Type=2\nTime=17:00\nPath=/bin/true\n");
    QVERIFY(QProcess::execute("chown", {"-R", QString::number(users.victim()), q(mine.path() / "config")}) == 0);
    QProcess list;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", q(mine.path() / "config"));
    list.setProcessEnvironment(env);
    list.setWorkingDirectory(work);
    list.start("setpriv", {"--reuid=" + QString::number(users.victim()), "--regid=" + QString::number(users.victim()), "--clear-groups", q(installed.path() / "quillmorrow"), "--list"});
    QVERIFY(list.waitForFinished(10000));
    const QByteArray listed = list.readAllStandardOutput();
    QVERIFY2(listed.contains("MyTask") && !listed.contains("RootTask"), listed.constData());

    fs::remove_all(fallback);
}

// --run starts nothing from it; the window still opens (to list and edit), says why it
// schedules nothing, and keeps running.
void SharedLockTest::aWindowOnAFileOthersMayChangeStaysButStartsNothing()
{
    test::TempDir settings, runtime, work;
    ::chmod(runtime.path().c_str(), 0700);
    settings.write("QUILLMO.INI", kNoTasks);
    ::chmod(settings.path().c_str(), 0777);
    auto run = start({{"--settings", q(settings.path() / "QUILLMO.INI"), "--run", "Any"},
                      q(work.path()),
                      q(runtime.path()),
                      q(work.path())});
    QVERIFY(run->waitForFinished(10000));
    QCOMPARE(run->exitCode(), 1);
    QVERIFY(run->readAllStandardError().contains("is not used: other users may write its folder"));
    auto window = start({{"--settings", q(settings.path() / "QUILLMO.INI")}, q(work.path()), q(runtime.path()), q(work.path()), std::nullopt, {"QT_QPA_PLATFORM=offscreen"}});
    QVERIFY(window->waitForStarted(5000));
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += window->readAllStandardError()).contains("is not used"), 10000);
    QVERIFY2(said.contains("other users may write its folder"), said.constData());
    QCOMPARE(window->state(), QProcess::Running);
    QVERIFY(!settings.exists(".QUILLMO.INI.schedule.lock"));
    window->terminate();
    QVERIFY(window->waitForFinished(5000));
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::SharedLockTest)
#include "sharedlock_test.moc"
