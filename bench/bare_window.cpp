// The floor for the windowed start-up: a bare Qt window with the main window's seven buttons
// and task list, at the same sizes, the list holding the 100 lines that resources.sh's 100
// tasks give, and nothing behind them. With QUILL_QUIT_AFTER_START set it leaves as soon as
// the event loop has taken the shown window, as the program does.

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.setFixedSize(562, 201);
    auto *list = new QListWidget(&window);
    list->setGeometry(120, 8, 433, 184);
    for (int i = 1; i <= 100; ++i)
        list->addItem(QString("Task %1 03:33 Every Day in Every Month").arg(i));
    const char *captions[] = {"&New Task", "&Delete Task", "&Edit Task", "&Run Task",
                              "&Invisible", "&About", "E&xit"};
    const int tops[] = {8, 32, 56, 80, 112, 144, 168};
    for (int i = 0; i < 7; ++i)
        (new QPushButton(captions[i], &window))->setGeometry(8, tops[i], 105, 25);
    window.show();
    if (std::getenv("QUILL_QUIT_AFTER_START"))
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
