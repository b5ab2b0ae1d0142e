// What the user is told as the settings file is opened to other users and mended again: each
// loss of trust once, wherever it is said, and the window only of a loss.

#include "app/run/trustreport.h"
#include "support/currentdirectory.h"
#include "support/tempdir.h"

#include <QTest>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace quill {

// Checks a settings trust report against a real file whose mode is changed with chmod between
// calls to check(). What is said is caught in two ways: callbacks append to local vectors, and
// QUILLMO.LOG is read back from the temporary directory, which is the working directory meanwhile.
// One test walks through loss, mend and second loss with the window callback set from the start.
// The other sets the notice callback only after a loss, so the order of check() and setNotice() is
// what it tests.
class TrustReportTest : public QObject {
    Q_OBJECT
private slots:
    void eachLossOfTrustIsSaidOnceAndAMendOnceToo();
    void aLossBeforeTheNoticesComeIsNoticedWhenTheyDo_data();
    void aLossBeforeTheNoticesComeIsNoticedWhenTheyDo();
};

void TrustReportTest::eachLossOfTrustIsSaidOnceAndAMendOnceToo()
{
    test::TempDir dir;
    const test::CurrentDirectoryGuard cwd(dir.path());  // QUILLMO.LOG goes here
    dir.write("QUILLMO.INI", "[General]\nNoTasks=0\n");
    // The chmod that follows fixes the starting mode, whatever the umask gave the new file.
    const std::string file = dir.file("QUILLMO.INI");
    ::chmod(file.c_str(), 0600);
    SettingsTrustReport report(file);
    std::vector<std::string> shown;
    report.setWindowMessage([&shown](const std::string &text) { shown.push_back(text); });

    QVERIFY(report.check());
    ::chmod(file.c_str(), 0666);
    QVERIFY(!report.check());
    QVERIFY(!report.check());  // still refused: nothing more is said
    QVERIFY(report.refused());
    ::chmod(file.c_str(), 0600);
    QVERIFY(report.check());
    ::chmod(file.c_str(), 0660);
    QVERIFY(!report.check());

    // The losses at 0666 and 0660 make two; the repeated check and the mend add none. A failed
    // QCOMPARE returns here, so the indexing below stays in range.
    QCOMPARE(shown.size(), std::size_t(2));
    QVERIFY2(shown[0].find("other users may write it (mode 0666)") != std::string::npos,
             shown[0].c_str());
    QVERIFY2(shown[1].find("(mode 0660)") != std::string::npos, shown[1].c_str());
    const std::string log = dir.read("QUILLMO.LOG");
    // Equal first and last positions mean one occurrence, or none when both are npos; the next
    // line rules out none.
    QCOMPARE(log.find("is used again"), log.rfind("is used again"));
    QVERIFY(log.find("is used again") != std::string::npos);
    QCOMPARE(log.find("0666"), log.rfind("0666"));
}

void TrustReportTest::aLossBeforeTheNoticesComeIsNoticedWhenTheyDo_data()
{
    QTest::addColumn<bool>("mendedBefore");  // the file made safe again before the notices come
    QTest::newRow("still refused") << false;
    QTest::newRow("mended") << true;
}

void TrustReportTest::aLossBeforeTheNoticesComeIsNoticedWhenTheyDo()
{
    QFETCH(bool, mendedBefore);
    test::TempDir dir;
    const test::CurrentDirectoryGuard cwd(dir.path());
    dir.write("QUILLMO.INI", "[General]\nNoTasks=0\n");
    const std::string file = dir.file("QUILLMO.INI");
    ::chmod(file.c_str(), 0600);
    SettingsTrustReport report(file);
    ::chmod(file.c_str(), 0606);
    QVERIFY(!report.check());
    if (mendedBefore) {
        ::chmod(file.c_str(), 0600);
        QVERIFY(report.check());
    }

    std::vector<std::string> notices;
    report.setNotice([&notices](const std::string &summary, const std::string &body) {
        // Joining with "|" lets one starts_with below match the whole summary and the beginning of
        // the body.
        notices.push_back(summary + "|" + body);
    });
    QCOMPARE(report.check(), mendedBefore);  // nothing new: no second notice
    // Counted after both setNotice() and another check(): 1 while the mode is still 0606, 0 once
    // it is back to 0600.
    QCOMPARE(notices.size(), std::size_t(mendedBefore ? 0 : 1));
    if (!mendedBefore)
        QVERIFY2(notices[0].starts_with("Quillmorrow does not use QUILLMO.INI|The settings file ")
                     && notices[0].find("(mode 0606)") != std::string::npos,
                 notices[0].c_str());
}

}  // namespace quill

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(quill::TrustReportTest)
#include "trustreport_test.moc"
