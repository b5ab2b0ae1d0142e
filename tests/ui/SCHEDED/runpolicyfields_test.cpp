// The editor's run policy fields on their own: what they show of a policy, what they refuse,
// and the policy they give back.

#include "ui/SCHEDED/runpolicyfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// Lets a QVariant hold the policy, which the addColumn and QFETCH calls below rely on; the macro
// has to stand at global scope, outside the namespace.
Q_DECLARE_METATYPE(quill::RunPolicy)

namespace quill {

// Qt Test runs a slot ending in _data first, then its namesake once per row. Every run builds
// fresh fields, so no row sees another's input.
class RunPolicyFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void aLoadedPolicyComesBackAsItWas_data();
    void aLoadedPolicyComesBackAsItWas();
    void theFirstBadFieldIsSaid_data();
    void theFirstBadFieldIsSaid();
    void choicesMadeInTheFieldsAreThePolicy();

private:
    // The name must match the widget's object name and type: findChild gives null otherwise, and
    // callers use the result unchecked.
    static QLineEdit *field(RunPolicyFields &fields, const char *name)
    {
        return fields.findChild<QLineEdit *>(name);
    }
};

void RunPolicyFieldsTest::aLoadedPolicyComesBackAsItWas_data()
{
    QTest::addColumn<RunPolicy>("policy");
    QTest::newRow("none") << RunPolicy{};
    // 10080, 10 and 744 are the upper limits quoted in the messages below, so this row also pins
    // those limits as allowed.
    QTest::newRow("every key") << RunPolicy{2, 10080, 10, 1440, 1, 744};
    // IfRunning=0 written by hand stays written.
    QTest::newRow("the default named") << RunPolicy{.ifRunning = 0, .retry = 3};
}

void RunPolicyFieldsTest::aLoadedPolicyComesBackAsItWas()
{
    QFETCH(RunPolicy, policy);
    RunPolicyFields fields;
    fields.load(policy);
    // An empty string means no field was refused.
    QCOMPARE(fields.check(), QString());
    QVERIFY(fields.policy() == policy);
}

void RunPolicyFieldsTest::theFirstBadFieldIsSaid_data()
{
    QTest::addColumn<QString>("stopAfter");
    QTest::addColumn<QString>("retry");
    QTest::addColumn<QString>("catchUpWithin");
    QTest::addColumn<QString>("message");
    // A week is 7 * 24 * 60 = 10080 minutes, so 10081 is the first value too many.
    QTest::newRow("stop after a week and a minute")
        << "10081"
        << ""
        << ""
        << "Invalid number of minutes given for Stop after (1 to 10080)";
    // The valid 5 lets the check move on to Retry, where 0 is just under the minimum.
    QTest::newRow("no tries") << "5"
                              << "0"
                              << ""
                              << "Invalid number of tries given for Retry (1 to 10)";
    // Both 'x' and 1000 are bad; expecting the Retry message fixes the order of checking.
    QTest::newRow("words, and the first is said")
        << ""
        << "x"
        << "1000"
        << "Invalid number of tries given for Retry (1 to 10)";
    // 31 * 24 = 744 hours, plus one.
    QTest::newRow("a month and more") << ""
                                      << ""
                                      << "745"
                                      << "Invalid number of hours given for Make up within (1 to 744)";
    // An empty field means not set, and is no error.
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << "";
}

void RunPolicyFieldsTest::theFirstBadFieldIsSaid()
{
    QFETCH(QString, stopAfter);
    QFETCH(QString, retry);
    QFETCH(QString, catchUpWithin);
    QFETCH(QString, message);
    RunPolicyFields fields;
    field(fields, "txtStopAfter")->setText(stopAfter);
    field(fields, "txtRetry")->setText(retry);
    field(fields, "txtCatchUpWithin")->setText(catchUpWithin);
    QCOMPARE(fields.check(), message);
}

void RunPolicyFieldsTest::choicesMadeInTheFieldsAreThePolicy()
{
    RunPolicyFields fields;
    fields.load(RunPolicy{.stopAfter = 30, .keepAwake = 1});
    fields.findChild<QComboBox *>("cmbIfRunning")->setCurrentIndex(1);
    // Retry was not set by the load, so the typed 3 is its whole text.
    QTest::keyClicks(field(fields, "txtRetry"), "3");
    field(fields, "txtStopAfter")->clear();
    fields.findChild<QCheckBox *>("chkKeepAwake")->setChecked(false);
    // The cleared and unticked fields must equal ones never named. The extra parentheses keep the
    // macro from splitting at the comma inside the braces.
    QVERIFY(fields.policy() == (RunPolicy{.ifRunning = 1, .retry = 3}));
}

}  // namespace quill

QTEST_MAIN(quill::RunPolicyFieldsTest)
#include "runpolicyfields_test.moc"
