// The user's way back to a hidden window, on a real X server with a window manager (Xvfb and
// openbox), driven by xdotool: the window is hidden by "&Invisible" or minimized, the program
// is started again, and the first copy's window is shown and restored while the new start
// ends with status 0; or the status icon is clicked, through a panel of the test's own on a
// session bus of its own (StatusNotifierItem, as Qt speaks it where a panel watches for icons).

#include "support/notificationservice.h"
#include "support/programcopy.h"

#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

#include <QProcess>
#include <QTest>

#include <memory>

namespace quill {

// A panel's side of the status icons (StatusNotifierWatcher): it says a host is there, so that
// Qt shows the program's icon on the bus, and it notes each icon that registers.
class RecordingStatusWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    explicit RecordingStatusWatcher(const QString &address)
        : bus_(QDBusConnection::connectToBus(address, "status-watcher"))
    {
        registered_ = bus_.registerObject("/StatusNotifierWatcher", this,
                                          QDBusConnection::ExportAllSlots
                                              | QDBusConnection::ExportAllProperties)
            && bus_.registerService("org.kde.StatusNotifierWatcher");
    }
    ~RecordingStatusWatcher() override { QDBusConnection::disconnectFromBus("status-watcher"); }
    bool registered() const { return registered_; }
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return items_; }
    QDBusConnection &bus() { return bus_; }

public slots:
    void RegisterStatusNotifierItem(const QString &service, const QDBusMessage &message)
    {
        items_ << (service.startsWith('/') ? message.service() : service);
    }
    void RegisterStatusNotifierHost(const QString &) {}

private:
    QDBusConnection bus_;
    bool registered_ = false;
    QStringList items_;
};

namespace {

// The title of an icon's tooltip, (s a(iiay) s s), as a panel reads it.
QString toolTipOf(RecordingStatusWatcher &watcher, const QString &item)
{
    QDBusMessage get = QDBusMessage::createMethodCall(item, "/StatusNotifierItem",
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << QString("org.kde.StatusNotifierItem") << QString("ToolTip");
    const QDBusMessage reply = watcher.bus().call(get, QDBus::Block, 5000);
    if (reply.arguments().isEmpty())
        return {};
    const QDBusArgument tip = reply.arguments().front().value<QDBusVariant>().variant().value<QDBusArgument>();
    QString icon, title, text;
    tip.beginStructure();
    tip >> icon;
    tip.beginArray();
    while (!tip.atEnd()) {
        int width = 0, height = 0;
        QByteArray pixels;
        tip.beginStructure();
        tip >> width >> height >> pixels;
        tip.endStructure();
    }
    tip.endArray();
    tip >> title >> text;
    tip.endStructure();
    return title;
}

// Runs a tool against the display and gives its standard output.
QString run(const QString &program, const QStringList &arguments, const QString &display)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    tool.waitForFinished(5000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

}  // namespace

class WindowReturnTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void aLaterStartBringsTheWindowBack_data();
    void aLaterStartBringsTheWindowBack();
    void aClickOnTheStatusIconBringsTheWindowBack();

private:
    QString shownWindow() const
    {
        return run("xdotool", {"search", "--onlyvisible", "--name", "^Quillmorrow$"}, display_);
    }
    // What the server knows of the program's windows, for a failure's message.
    QString windowStates() const
    {
        return run("sh", {"-c", "for w in $(xdotool search --name '^Quillmorrow$'); do "
                                "xwininfo -id $w | grep 'Map State'; xprop -id $w WM_STATE; done; "
                                "xprop -root _NET_CLIENT_LIST"},
                   display_);
    }
    std::unique_ptr<QProcess> startWindowed() const;

    QProcess server_;
    QProcess manager_;
    QString display_;
    std::unique_ptr<test::ProgramCopy> copy_;
    std::unique_ptr<QProcess> first_;
};

void WindowReturnTest::initTestCase()
{
    // Nobody reads what they print: a full pipe would stop them.
    server_.setStandardErrorFile(QProcess::nullDevice());
    manager_.setStandardOutputFile(QProcess::nullDevice());
    manager_.setStandardErrorFile(QProcess::nullDevice());
    server_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
    if (!server_.waitForStarted(5000))
        QSKIP("no Xvfb here");
    QTRY_VERIFY_WITH_TIMEOUT(server_.canReadLine(), 10000);
    display_ = ":" + QString::fromUtf8(server_.readLine()).trimmed();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    manager_.setProcessEnvironment(env);
    manager_.start("openbox", {"--sm-disable"});
    if (!manager_.waitForStarted(5000))
        QSKIP("no openbox here");
    // The manager announces itself before it takes windows, and under load it may take
    // seconds more: a window it lists as its client shows that it does.
    test::TempDir probeDir;
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(X11_TEST_WINDOW, {QString::fromStdString(probeDir.file("probe"))});
    QTRY_VERIFY_WITH_TIMEOUT(probeDir.exists("probe"), 10000);
    const QString id = QString::fromStdString(probeDir.read("probe")).section(' ', 0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(run("xprop", {"-root", "_NET_CLIENT_LIST"}, display_).contains(id),
                             30000);
    probe.kill();
    probe.waitForFinished(5000);
}

void WindowReturnTest::cleanupTestCase()
{
    manager_.terminate();
    manager_.waitForFinished(5000);
    server_.terminate();
    server_.waitForFinished(5000);
}

void WindowReturnTest::init()
{
    copy_ = std::make_unique<test::ProgramCopy>(QUILLMORROW_BINARY, QUILLMORROW_WINDOW_MODULE);
    copy_->install().write("QUILLMO.INI", "[General]\nNoTasks=0\n");
}

void WindowReturnTest::cleanup()
{
    if (first_) {
        first_->kill();
        first_->waitForFinished(5000);
    }
    first_.reset();
    copy_.reset();
}

std::unique_ptr<QProcess> WindowReturnTest::startWindowed() const
{
    return copy_->start({}, nullptr, display_);
}

void WindowReturnTest::aLaterStartBringsTheWindowBack_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("hidden by Invisible") << "invisible";
    QTest::newRow("minimized") << "minimized";
}

void WindowReturnTest::aLaterStartBringsTheWindowBack()
{
    QFETCH(QString, how);
    first_ = startWindowed();
    QTRY_VERIFY2_WITH_TIMEOUT(!shownWindow().isEmpty(), qPrintable(windowStates()), 10000);
    const QString window = shownWindow();
    if (how == "invisible") {
        run("xdotool", {"windowactivate", "--sync", window}, display_);
        run("xdotool", {"key", "--window", window, "alt+i"}, display_);
    } else {
        run("xdotool", {"windowminimize", "--sync", window}, display_);
    }
    QTRY_VERIFY_WITH_TIMEOUT(shownWindow().isEmpty(), 5000);

    const auto second = startWindowed();
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(shownWindow(), window, 5000);
    QVERIFY(!run("xprop", {"-id", window, "_NET_WM_STATE"}, display_).contains("HIDDEN"));
    QCOMPARE(first_->state(), QProcess::Running);
}

// Through a panel of the test's own on a session bus of its own: the program's icon registers
// with it, and the click a panel sends (Activate) shows the window hidden by "&Invisible".
void WindowReturnTest::aClickOnTheStatusIconBringsTheWindowBack()
{
    test::TestSessionBus bus;
    if (bus.address().isEmpty())
        QSKIP("dbus-daemon cannot be started here");
    RecordingStatusWatcher watcher(bus.address());
    QVERIFY(watcher.registered());
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    first_ = startWindowed();
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QTRY_VERIFY2_WITH_TIMEOUT(!shownWindow().isEmpty(), qPrintable(windowStates()), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.items().size(), 1, 10000);
    QCOMPARE(toolTipOf(watcher, watcher.items().front()), QString("Quillmorrow: no start ahead"));
    const QString window = shownWindow();
    run("xdotool", {"windowactivate", "--sync", window}, display_);
    run("xdotool", {"key", "--window", window, "alt+i"}, display_);
    QTRY_VERIFY_WITH_TIMEOUT(shownWindow().isEmpty(), 5000);

    QDBusMessage click = QDBusMessage::createMethodCall(
        watcher.items().front(), "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate");
    click << 0 << 0;
    QCOMPARE(watcher.bus().call(click, QDBus::Block, 5000).type(), QDBusMessage::ReplyMessage);
    QTRY_COMPARE_WITH_TIMEOUT(shownWindow(), window, 5000);
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::WindowReturnTest)
#include "windowreturn_test.moc"
