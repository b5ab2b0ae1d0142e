// The real program on a shifted clock tells why each task of a minute starts or not, on
// standard error, once QT_LOGGING_RULES turns its debug log on; without that it says nothing.

#include "support/fakedclockcopy.h"

#include <QTest>

namespace quill {

using namespace std::chrono;

class DecisionLogTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(LIBFAKETIME), "libfaketime is missing: install the faketime package");
    }
    void saysWhyEachTaskOfAMinuteStartsOrNot();
};

namespace {

// The program started two seconds before 09:00 on Monday 3 June 2024 with `rules`.
void startBeforeNine(test::Copy &copy, const char *rules, sys_seconds realStart)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const sys_seconds fakeStart = test::utc(2024, 6, 3, 8, 59, 58);
    const long long offset = (fakeStart - realStart).count();
    env.insert("FAKETIME", QString::asprintf("%+lld", offset));
    if (rules)
        env.insert("QT_LOGGING_RULES", rules);
    else
        env.remove("QT_LOGGING_RULES");
    copy.start("UTC", env);
}

}  // namespace

// Task 3's name holds a right-to-left override, which the log writes as an escape.
void DecisionLogTest::saysWhyEachTaskOfAMinuteStartsOrNot()
{
    const test::Tasks tasks{{"Due", "09:00", test::kDaily},
                            {"Later", "09:05", test::kDaily},
                            {QString::fromUtf8("Tomorrow\u202E"), "09:00", test::onceOn(4, 6, 2024)}};
    test::Stamps logged;
    test::Stamps silent;
    test::Stamps offByLaterRule;
    test::Copy withLog(tasks, logged.file());
    test::Copy withoutLog(tasks, silent.file());
    test::Copy turnedOff(tasks, offByLaterRule.file());
    const sys_seconds realStart = test::launchSecond();
    startBeforeNine(withLog, "quillmorrow.*.debug=true", realStart);
    startBeforeNine(withoutLog, nullptr, realStart);
    startBeforeNine(turnedOff, "quillmorrow.*.debug=true;quillmorrow.minute.debug=false", realStart);

    QTRY_VERIFY_WITH_TIMEOUT(withLog.errors().contains("(Due): started, process "), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(withLog.errors().contains("): not due"), 5000);
    const QString log = withLog.errors();
    const QString at = "quillmorrow.minute: 2024-06-03T09:00: ";
    QVERIFY2(log.contains(at + "on time\n"), qPrintable(log));
    QVERIFY2(log.contains(at + "task 1 (Due): due: 09:00, \"Every Day in Every Month\" holds on "
                               "2024-06-03\n"),
             qPrintable(log));
    QVERIFY2(log.contains(at + "task 1 (Due): claimed: starts now\n"), qPrintable(log));
    QVERIFY2(log.contains(at + "task 2 (Later): not due: its time is 09:05\n"), qPrintable(log));
    QVERIFY2(log.contains(at + "task 3 (Tomorrow\\u202e): not due: \"04-06-2024\" does not hold "
                               "on 2024-06-03\n"),
             qPrintable(log));

    QTRY_VERIFY_WITH_TIMEOUT(silent.read().size() == 1 && offByLaterRule.read().size() == 1, 15000);
    QVERIFY(withLog.running() && withoutLog.running() && turnedOff.running());
    QVERIFY2(!withoutLog.errors().contains("quillmorrow.minute"), qPrintable(withoutLog.errors()));
    QVERIFY2(!turnedOff.errors().contains("quillmorrow.minute"), qPrintable(turnedOff.errors()));
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::DecisionLogTest)
#include "decisionlog_test.moc"
