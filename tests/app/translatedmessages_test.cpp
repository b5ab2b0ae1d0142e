// The command line's messages in the user's language, through the real program: the
// executable loads its translations module only for a language other than English.

#include "support/tempdir.h"

#include <QProcess>
#include <QTest>

namespace quill {
namespace {

// Starts the built executable as a child process under a chosen locale environment and compares
// what it writes with the expected wording. run() sorts the child's standard error into the
// program's own lines and the loader's trace, and a Said carries both results back to the tests.
// The table-driven test checks two refusals for each environment, and the last test checks
// refusals of options and the help text, which it reads from standard output with a process of its
// own.
struct Said {
    QString err;
    bool loadedTranslations = false;
};

// What `quillmorrow --settings FILE args...` says on standard error under the environment
// `env` (LC_ALL, LC_MESSAGES and LANGUAGE unset unless given), and whether it mapped its
// translations module (LD_DEBUG names every object the loader maps).
Said run(const QString &settings, const QStringList &args, const QStringList &env)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Cleared before `env` is applied, so that the locale of whoever runs the tests cannot decide
    // the child's language.
    for (const char *name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(name);
    // Splits at the first '=' only: "LANGUAGE=de:fr" gives the name LANGUAGE and the value
    // "de:fr".
    for (const QString &entry : env)
        environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
    // The loader writes this trace to standard error, where it mixes with the program's messages;
    // the loop below has to separate them.
    environment.insert("LD_DEBUG", "files");
    program.setProcessEnvironment(environment);
    program.start(QUILLMORROW_BINARY, QStringList{"--settings", settings} + args);
    program.waitForFinished(60000);
    Said said;
    for (const QString &line : QString::fromUtf8(program.readAllStandardError()).split('\n')) {
        // A line that is neither a mapping of the module nor prefixed with the program's name is
        // dropped. Each kept line gets its newline back, so an unexpected second message would
        // make the comparison fail.
        if (line.contains("file=") && line.contains("quillmorrow-translations.so"))
            said.loadedTranslations = true;
        else if (line.startsWith("quillmorrow: "))
            said.err += line + '\n';
    }
    return said;
}

}  // namespace

class TranslatedMessagesTest : public QObject {
    Q_OBJECT
private slots:
    void saidInTheLanguage_data();
    void saidInTheLanguage();
    void helpAndRefusalsInTheLanguage();
};

void TranslatedMessagesTest::saidInTheLanguage_data()
{
    QTest::addColumn<QStringList>("env");
    QTest::addColumn<QString>("noSuchTask");
    QTest::addColumn<QString>("badHour");
    QTest::addColumn<bool>("loads");
    const QString english = "no task named 'Nothing' in ";
    const QString englishHour = "Invalid Hour number selected for execution time";
    QTest::newRow("unset") << QStringList{} << english << englishHour << false;
    QTest::newRow("C") << QStringList{"LANG=C"} << english << englishHour << false;
    // A C locale in LC_ALL switches LANGUAGE off, so German is not even looked for.
    QTest::newRow("C.UTF-8 beats LANGUAGE") << QStringList{"LC_ALL=C.UTF-8", "LANGUAGE=de"} << english
                                            << englishHour << false;
    QTest::newRow("en_US") << QStringList{"LANG=en_US.UTF-8"} << english << englishHour << false;
    QTest::newRow("de_DE") << QStringList{"LANG=de_DE.UTF-8"} << "keine Aufgabe namens „Nothing“ in "
                           << "Ungültige Stunde für die Ausführungszeit" << true;
    // With LC_ALL unset, LC_MESSAGES outranks LANG for messages, so French wins over German.
    QTest::newRow("LC_MESSAGES fr over LANG de")
        << QStringList{"LANG=de_DE.UTF-8", "LC_MESSAGES=fr_FR.UTF-8"}
        << QString::fromUtf8("aucune tâche nommée «\u00a0Nothing\u00a0» dans ")
        << "Heure non valable pour l'heure d'exécution" << true;
    // LANGUAGE is a list in order of preference and outranks LANG: de is taken before fr.
    QTest::newRow("LANGUAGE first") << QStringList{"LANG=fr_FR.UTF-8", "LANGUAGE=de:fr"}
                                    << "keine Aufgabe namens „Nothing“ in "
                                    << "Ungültige Stunde für die Ausführungszeit" << true;
    // The one row that expects the module mapped and the text still English: Swedish is not
    // English, but has no translation to show.
    QTest::newRow("a language without a translation")
        << QStringList{"LANG=sv_SE.UTF-8"} << english << englishHour << true;
}

void TranslatedMessagesTest::saidInTheLanguage()
{
    QFETCH(QStringList, env);
    QFETCH(QString, noSuchTask);
    QFETCH(QString, badHour);
    QFETCH(bool, loads);
    test::TempDir dir;
    const QString settings = QString::fromStdString(dir.file("QUILLMO.INI"));
    const Said pause = run(settings, {"--pause", "Nothing"}, env);
    // The rows stop at "in " because the message ends with the settings path, which differs for
    // each temporary directory.
    QCOMPARE(pause.err, "quillmorrow: " + noSuchTask + settings + '\n');
    QCOMPARE(pause.loadedTranslations, loads);
    const Said add = run(settings, {"--add", "Late", "--at", "25:00", "--on", "Every Day", "--program", "/bin/true"}, env);
    QCOMPARE(add.err, "quillmorrow: " + badHour + '\n');
}

// The usage lines are the command's syntax and stay as written; what they mean is translated.
void TranslatedMessagesTest::helpAndRefusalsInTheLanguage()
{
    test::TempDir dir;
    const QString settings = QString::fromStdString(dir.file("QUILLMO.INI"));
    QCOMPARE(run(settings, {"--bogus"}, {"LANG=de_DE.UTF-8"}).err,
             "quillmorrow: unbekannte Option „--bogus“ (siehe quillmorrow --help)\n");
    QCOMPARE(run(settings, {"--json"}, {"LANG=fr_FR.UTF-8"}).err,
             QString::fromUtf8("quillmorrow: l'option «\u00a0--json\u00a0» va avec --list (voir quillmorrow --help)\n"));
    // run() keeps only standard error lines with the program's prefix, so the help text needs a
    // process of its own.
    QProcess help;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LANG", "de_DE.UTF-8");
    environment.remove("LC_ALL");
    environment.remove("LANGUAGE");
    help.setProcessEnvironment(environment);
    help.start(QUILLMORROW_BINARY, {"--help"});
    QVERIFY(help.waitForFinished(60000));
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    QVERIFY(text.startsWith("Usage: quillmorrow [OPTION]... [invisible]\n"));
    QVERIFY2(text.contains("  --settings FILE   FILE als Einstellungsdatei verwenden\n"), qPrintable(text));
    QVERIFY(text.contains("Optionen:\n"));
    // A phrase of the English help; finding it would mean that an option's description was left
    // untranslated.
    QVERIFY(!text.contains("show this help"));
}

}  // namespace quill

// Needs no display: the tests only start processes, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(quill::TranslatedMessagesTest)
#include "translatedmessages_test.moc"
