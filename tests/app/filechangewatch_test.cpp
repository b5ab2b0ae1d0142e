// The settings file watched for every way it changes on disk.

#include "app/run/qteventloop.h"
#include "app/filechangewatch.h"
#include "platform/ini/profile.h"
#include "support/tempdir.h"

#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace quill {

// Each test makes its own folder, counter and watch, with the watch declared last. It is therefore
// destroyed first, while the counter its callback refers to still exists.
class FileChangeWatchTest : public QObject {
    Q_OBJECT
private slots:
    void eachChangeIsReportedOnce_data();
    void eachChangeIsReportedOnce();
    void otherFilesOfTheFolderAreNotReported();
    void aFolderThatAppearsLaterIsWatchedFromThen();

private:
    // Outlives the watches, which are locals of the test functions.
    QtEventLoop loop_;
};

void FileChangeWatchTest::eachChangeIsReportedOnce_data()
{
    // The test compares these values as text. "in place" and "link target" have no branch of their
    // own and share the final else, where a misspelt value would also end up.
    QTest::addColumn<QString>("change");
    QTest::newRow("saved (temporary file and rename)") << "save";
    QTest::newRow("rewritten in place") << "in place";
    QTest::newRow("removed") << "remove";
    QTest::newRow("its link's target rewritten") << "link target";
    // Nothing it holds changes, but whether it may be used does.
    QTest::newRow("its mode changed") << "file mode";
    QTest::newRow("its folder's mode changed") << "folder mode";
}

void FileChangeWatchTest::eachChangeIsReportedOnce()
{
    QFETCH(QString, change);
    test::TempDir dir;
    dir.write("QUILLMO.INI", "[General]\nNoTasks=0\n");
    std::string file = dir.file("QUILLMO.INI");
    // Writing through the link lands in elsewhere/, so neither the link nor the folder holding it
    // changes. A watch on that folder alone would miss it.
    if (change == "link target") {
        std::filesystem::create_directory(dir.path() / "elsewhere");
        dir.write("elsewhere/QUILLMO.INI", "[General]\nNoTasks=0\n");
        std::filesystem::create_symlink(dir.path() / "elsewhere/QUILLMO.INI", dir.path() / "link.ini");
        file = dir.file("link.ini");
    }
    // The files are all in place before the watch starts, so that making them is not counted.
    int changed = 0;
    FileChangeWatch watch(loop_, file, [&changed] { ++changed; });
    // A watch that could not be set up fails here with a clear cause, not later as a timeout.
    QVERIFY(watch.error().empty());
    if (change == "save")
        QVERIFY(WritePrivateProfileString("General", "NoTasks", "1", file).ok);
    else if (change == "remove")
        std::filesystem::remove(file);
    else if (change == "file mode")
        ::chmod(file.c_str(), 0666);
    else if (change == "folder mode")
        ::chmod(dir.path().c_str(), 0777);
    else
        std::ofstream(file, std::ios::trunc) << "[General]\nNoTasks=1\n";
    QTRY_COMPARE(changed, 1);
    // Leaves time for a surplus second report. Rewriting in place first empties the file and then
    // fills it, two steps on disk that must be told as one change.
    QTest::qWait(200);
    QCOMPARE(changed, 1);
}

void FileChangeWatchTest::otherFilesOfTheFolderAreNotReported()
{
    test::TempDir dir;
    dir.write("QUILLMO.INI", "[General]\nNoTasks=0\n");
    int changed = 0;
    FileChangeWatch watch(loop_, dir.file("QUILLMO.INI"), [&changed] { ++changed; });
    dir.write("QUILLMO.LOG", "Error Code: 13\r\n");
    // Starts with the watched file's whole name, so matching by prefix would be caught here.
    dir.write("QUILLMO.INI.bak", "[General]\n");
    QTest::qWait(200);
    QCOMPARE(changed, 0);
}

// The per-user settings folder is made on the first save.
void FileChangeWatchTest::aFolderThatAppearsLaterIsWatchedFromThen()
{
    test::TempDir dir;
    const std::string file = dir.file("config/quillmorrow/QUILLMO.INI");
    int changed = 0;
    FileChangeWatch watch(loop_, file, [&changed] { ++changed; });
    // Makes two levels, config and then quillmorrow inside it, so more than one report is allowed
    // for this step.
    std::filesystem::create_directories(dir.path() / "config/quillmorrow");
    QTRY_VERIFY(changed >= 1);
    // From here the count is to show the write alone, which proves that the new folder itself is
    // now watched.
    changed = 0;
    dir.write("config/quillmorrow/QUILLMO.INI", "[General]\nNoTasks=1\n");
    QTRY_COMPARE(changed, 1);
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::FileChangeWatchTest)
#include "filechangewatch_test.moc"
