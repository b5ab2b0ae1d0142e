// Draws the main window with three tasks, the open About box and the editor on a task into PNG
// files, so that a person
// can look at them. Starts no program. scripts/screenshots.sh runs it under a virtual display.
//
//     quill_screenshots <output folder>

#include "app/translations/qttranslations.h"
#include "platform/text/translation.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"
#include "support/testdata.h"
#include "ui/SCHED/frmscriptcfg.h"
#include "minute/startup.h"
#include "ui/SCHEDABT/frmabout.h"
#include "ui/SCHEDED/frmedit.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

const std::string kThreeTasks = quill::test::testData("example-edited.ini");

class NoLauncher : public quill::Launcher {
public:
    quill::LaunchResult launch(const quill::LaunchRequest &) override
    {
        return {false, 0, "screenshots start nothing"};
    }
};

bool save(QWidget *window, const QDir &folder, const char *name)
{
    const QString path = folder.filePath(name);
    const bool saved = window->grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: quill_screenshots <output folder>\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(".");
    // In the language LANG and the others ask for, as the program shows them.
    const auto translators = quill::loadTranslators(QUILL_TRANSLATIONS, quill::wantedLanguages());
    for (const auto &translator : translators)
        QCoreApplication::installTranslator(translator.get());
    quill::setTranslator([](const char *context, const char *text) {
        return QCoreApplication::translate(context, text).toStdString();
    });

    quill::test::TempDir dir;
    dir.write("QUILLMO.INI", kThreeTasks);
    quill::AppState state = quill::test::stateIn(dir);
    NoLauncher launcher;
    quill::FixedClock clock({1998, 3, 4, 4, 10, 0, 30});
    quill::frmScriptcfg window(state, launcher, clock);
    quill::startUp(state, window, dir.dir());
    window.show();
    window.lstTasks()->setCurrentRow(1);

    int failures = 0;
    // Once the windows have been laid out and painted.
    QTimer::singleShot(300, [&] {
        failures += !save(&window, folder, "main-window.png");
        window.cmd(quill::frmScriptcfg::AboutCommand)->click();
        QTimer::singleShot(300, [&] {
            failures += !save(window.about(), folder, "about-box.png");
            window.cmd(quill::frmScriptcfg::EditCommand)->click();
            QTimer::singleShot(300, [&] {
                failures += !save(window.editor(), folder, "editor.png");
                QApplication::exit(failures == 0 ? 0 : 1);
            });
        });
    });
    return app.exec();
}
