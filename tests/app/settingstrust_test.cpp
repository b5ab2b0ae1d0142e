// A settings file, or its folder, that another user may write once the scheduler has started
// with it: the file is judged at every read, so nothing starts from it from then on, the user
// is told once why, and the tasks start again as soon as nobody else can change the file. The
// wall clock is shifted (libfaketime) to just before a minute boundary. The refusal is also a
// desktop notice, on a session bus of the test's own with a notification service of its own.

#include "support/notificationservice.h"
#include "support/programcopy.h"
#include "support/settingstext.h"

#include <QTest>

#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace quill {
namespace {

constexpr const char *kStamp = "#!/bin/sh\necho \"$1\" >> \"$(dirname \"$0\")/starts\"\n";

std::string settingsWithTask(const test::ProgramCopy &copy, const QDateTime &minute,
                             const std::string &who)
{
    return test::settingsWith({{"Stamp",
                                "Type=2\nEvery=1\nIn=1\nTime=" + minute.toString("HH:mm").toStdString() + "\n",
                                copy.install().file("stamp.sh"), who}});
}

int countOf(const QByteArray &text, const char *part)
{
    return static_cast<int>(text.count(part));
}

// A copy started with DBUS_SESSION_BUS_ADDRESS set to `busAddress`.
std::unique_ptr<QProcess> startOnBus(const test::ProgramCopy &copy, const QStringList &arguments,
                                     const QString &busAddress)
{
    const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toUtf8());
    auto program = copy.start(arguments);
    if (before.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", before);
    return program;
}

}  // namespace

class SettingsTrustTest : public QObject {
    Q_OBJECT
private slots:
    void aFileOpenedToOthersStartsNothingUntilItIsMended_data();
    void aFileOpenedToOthersStartsNothingUntilItIsMended();
    void eachRefusalIsOneDesktopNotice_data();
    void eachRefusalIsOneDesktopNotice();
};

void SettingsTrustTest::aFileOpenedToOthersStartsNothingUntilItIsMended_data()
{
    QTest::addColumn<QString>("opened");  // what the user made writable by others
    QTest::addColumn<bool>("mended");     // and made safe again before the minute
    QTest::newRow("file, rewritten by another user") << "file" << false;
    QTest::newRow("folder, rewritten by another user") << "folder" << false;
    QTest::newRow("file, mended") << "file" << true;
    QTest::newRow("folder, mended") << "folder" << true;
}

void SettingsTrustTest::aFileOpenedToOthersStartsNothingUntilItIsMended()
{
    QFETCH(QString, opened);
    QFETCH(bool, mended);
    test::ProgramCopy copy(QUILLMORROW_BINARY, QUILLMORROW_WINDOW_MODULE);
    copy.install().write("stamp.sh", kStamp);
    ::chmod(copy.install().file("stamp.sh").c_str(), 0755);
    QDateTime boundary;
    const test::ShiftedClock clock = test::clockBeforeBoundary(6, boundary);
    const std::string file = copy.settingsFile().toStdString();
    copy.install().write("QUILLMO.INI", settingsWithTask(copy, boundary, "user"));
    ::chmod(file.c_str(), 0600);
    auto scheduler = copy.start({"invisible"}, &clock);
    QTRY_COMPARE_WITH_TIMEOUT(copy.recordedPid("schedule"), int(scheduler->processId()), 5000);

    const std::string place = opened == "file" ? file : copy.dir().toStdString();
    struct stat before {};
    ::stat(place.c_str(), &before);
    ::chmod(place.c_str(), before.st_mode | S_IWGRP | S_IWOTH);
    if (!mended)  // in place, as another user who may write the file or the folder could
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << settingsWithTask(copy, boundary, "attacker");
    QByteArray err;
    if (mended) {
        QTRY_VERIFY_WITH_TIMEOUT((err += scheduler->readAllStandardError()).contains("is not used"),
                                 5000);
        ::chmod(place.c_str(), before.st_mode);
        QTRY_VERIFY_WITH_TIMEOUT((err += scheduler->readAllStandardError()).contains("used again"),
                                 5000);
        QVERIFY2(clock.now() < boundary.addMSecs(-1500), "the test took too long to mend the file");
    }
    clock.waitUntil(boundary.addMSecs(1500));
    err += scheduler->readAllStandardError();
    QCOMPARE(copy.install().read("starts"), mended ? std::string("user\n") : std::string());
    QCOMPARE(countOf(err, "is not used"), 1);
    // The log is held to the same rule: a folder open to all takes no log either.
    const QByteArray log = QByteArray::fromStdString(copy.install().read("QUILLMO.LOG"));
    QCOMPARE(countOf(log, "is not used"), opened == "file" ? 1 : 0);
    QVERIFY2(err.contains(opened == "file" ? "other users may write it (mode 0622)"
                                           : "other users may write its folder"),
             err.constData());
    QCOMPARE(scheduler->state(), QProcess::Running);
    scheduler->terminate();
    QVERIFY(scheduler->waitForFinished(5000));
}

void SettingsTrustTest::eachRefusalIsOneDesktopNotice_data()
{
    QTest::addColumn<QStringList>("run");
    QTest::addColumn<QString>("notify");  // the user's Notify=
    QTest::newRow("windowless") << QStringList{"invisible"} << "1";
    QTest::newRow("windowed") << QStringList{} << "1";
    QTest::newRow("windowless, Notify=0") << QStringList{"invisible"} << "0";
    QTest::newRow("windowed, Notify=0") << QStringList{} << "0";
}

// The folder opened to others and mended, then the file opened and rewritten in another user's
// words (Notify=0 among them, which must not hide the refusal): two refusals, two notices.
void SettingsTrustTest::eachRefusalIsOneDesktopNotice()
{
    QFETCH(QStringList, run);
    QFETCH(QString, notify);
    test::TestSessionBus bus;
    if (bus.address().isEmpty())
        QSKIP("dbus-daemon cannot be started here");
    test::RecordingNotificationService service(bus.address());
    QVERIFY(service.registered());
    test::ProgramCopy copy(QUILLMORROW_BINARY, QUILLMORROW_WINDOW_MODULE);
    const std::string file = copy.settingsFile().toStdString();
    const std::string folder = copy.dir().toStdString();
    copy.install().write("QUILLMO.INI", "[General]\nNoTasks=0\nNotify=" + notify.toStdString() + "\n");
    ::chmod(file.c_str(), 0600);
    auto program = startOnBus(copy, run, bus.address());
    QTRY_COMPARE_WITH_TIMEOUT(copy.recordedPid("schedule"), int(program->processId()), 10000);
    QByteArray err;
    const auto said = [&](const char *part, int times) {
        return countOf(err += program->readAllStandardError(), part) == times;
    };

    struct stat folderMode {};
    ::stat(folder.c_str(), &folderMode);
    ::chmod(folder.c_str(), folderMode.st_mode | S_IWOTH);
    QTRY_VERIFY_WITH_TIMEOUT(said("No task starts from it", 1), 10000);
    ::chmod(folder.c_str(), folderMode.st_mode);
    QTRY_VERIFY_WITH_TIMEOUT(said("used again", 1), 10000);
    ::chmod(file.c_str(), 0622);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "[General]\nNoTasks=0\nNotify=0\n";
    QTRY_VERIFY_WITH_TIMEOUT(said("No task starts from it", 2), 10000);

    if (notify == "0") {
        ::chmod(file.c_str(), 0600);
        QTRY_VERIFY_WITH_TIMEOUT(said("used again", 2), 10000);
        QTest::qWait(500);  // a notice goes out as its refusal is said: time for it to come
        QCOMPARE(service.calls.size(), 0u);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(service.calls.size(), 2u, 10000);
        for (const test::NotifyCall &call : service.calls) {
            QCOMPARE(call.summary, QString("Quillmorrow does not use QUILLMO.INI"));
            QVERIFY2(call.body.contains("No task starts from it"), qPrintable(call.body));
            QCOMPARE(call.replacesId, 0u);
            QCOMPARE(call.actions, QStringList());
        }
        QVERIFY2(service.calls[0].body.contains("other users may write its folder"),
                 qPrintable(service.calls[0].body));
        QVERIFY2(service.calls[1].body.contains("other users may write it (mode 0622)"),
                 qPrintable(service.calls[1].body));
        ::chmod(file.c_str(), 0600);  // the rewrite was a change too, with nothing new to say
        QTRY_VERIFY_WITH_TIMEOUT(said("used again", 2), 10000);
        QTest::qWait(500);  // time for a second notice of either refusal to come
        QCOMPARE(service.calls.size(), 2u);
    }
    QCOMPARE(program->state(), QProcess::Running);
    program->terminate();
    QVERIFY(program->waitForFinished(10000));
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::SettingsTrustTest)
#include "settingstrust_test.moc"
