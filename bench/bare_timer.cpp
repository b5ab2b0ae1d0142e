// The floor for the windowless run's idle cost: a Qt core program whose only work is a
// repeating 1000 ms precise timer, as tmrSched is. resources.sh measures both side by side.

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, &app, [&ticks] { ++ticks; });
    timer.start(1000);
    return app.exec();
}
