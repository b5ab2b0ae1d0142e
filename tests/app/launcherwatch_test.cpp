// Programs are collected by the event loop as they end, with no tick and no polling.

#include "app/launcherwatch.h"
#include "app/run/qteventloop.h"
#include "platform/launch/posixlauncher.h"
#include "support/childprocesses.h"

#include <QTest>

#include <vector>

namespace quill {

// Launches one program that ends at once and one that ends 0.2 seconds later, then checks that the
// listener hears of both in that order while the test only runs the Qt event loop.
class LauncherWatchTest : public QObject {
    Q_OBJECT
private slots:
    void eachProgramIsCollectedWhenItEnds();
};

void LauncherWatchTest::eachProgramIsCollectedWhenItEnds()
{
    QtEventLoop loop;
    PosixLauncher launcher;
    LauncherWatch watch(loop, launcher);
    std::vector<ProgramEnd> ends;
    launcher.setEndListener([&](const ProgramEnd &end) { ends.push_back(end); });

    const LaunchResult quick = launcher.launch({"/bin/true", "", "/bin/true", 1});
    // The sleep keeps the two ends apart, and status 4 differs from a plain success.
    const LaunchResult later = launcher.launch({"/bin/sh", "-c 'sleep 0.2; exit 4'", "", 1});
    QVERIFY(quick.started && later.started);

    // QTRY_COMPARE processes events while it waits; a plain QCOMPARE would check before the end
    // could be delivered.
    QTRY_COMPARE(ends.size(), std::size_t(1));
    QCOMPARE(ends[0].processId, quick.processId);
    // An ended child stays a zombie until its parent waits for it, so zero shows it was reaped.
    QCOMPARE(test::zombieChildren(), 0);
    QTRY_COMPARE(ends.size(), std::size_t(2));
    QCOMPARE(ends[1].processId, later.processId);
    QCOMPARE(ends[1].status, 4);
    QCOMPARE(test::zombieChildren(), 0);
    QVERIFY(launcher.running().empty());
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::LauncherWatchTest)
#include "launcherwatch_test.moc"
