// Several copies of the real program on one settings file: one schedules, a later windowless
// start ends with one line, a later windowed start hands its request to the copy with the
// window, and no peer of the window's socket can disturb that copy.

#include "support/programcopy.h"

#include <QTest>

#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace quill {
namespace {

// A raw connection to the window's socket, for peers that do not follow the protocol.
class RawPeer {
public:
    explicit RawPeer(const std::string &path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~RawPeer() { ::close(fd_); }
    bool connected() const { return connected_; }

    // As much of `bytes` as the other end takes without blocking.
    void send(const std::string &bytes)
    {
        ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    // Whether the other end closes the connection within `ms`, with no answer before.
    bool hungUpWithin(int ms)
    {
        pollfd entry{fd_, POLLIN, 0};
        char byte;
        return ::poll(&entry, 1, ms) == 1 && ::recv(fd_, &byte, 1, MSG_DONTWAIT) <= 0;
    }

private:
    int fd_;
    bool connected_ = false;
};

}  // namespace

class InstanceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void secondWindowlessCopyEndsWithOneLine_data();
    void secondWindowlessCopyEndsWithOneLine();
    void windowedStartHandsOverToTheWindowAndEnds();
    void windowedStartOfAnotherLoginFindsTheWindow_data();
    void windowedStartOfAnotherLoginFindsTheWindow();
    void windowedStartBesideAWindowlessSchedulerTakesOverWhenItIsKilled();
    void badPeersLeaveTheWindowAnswering_data();
    void badPeersLeaveTheWindowAnswering();

private:
    void startAndWaitForTurn(const QStringList &arguments, const std::string &kind);
    std::unique_ptr<QProcess> startToEnd(const QStringList &arguments);

    std::unique_ptr<test::ProgramCopy> copy_;
    std::vector<std::unique_ptr<QProcess>> running_;
};

void InstanceTest::init()
{
    copy_ = std::make_unique<test::ProgramCopy>(QUILLMORROW_BINARY, QUILLMORROW_WINDOW_MODULE);
    copy_->install().write("QUILLMO.INI", "[General]\nNoTasks=0\n");
}

void InstanceTest::cleanup()
{
    for (auto &process : running_) {
        process->kill();
        process->waitForFinished(5000);
    }
    running_.clear();
    copy_.reset();
}

// Starts a copy that stays (into running_), and waits until it holds the turn of `kind`
// ("schedule", "window").
void InstanceTest::startAndWaitForTurn(const QStringList &arguments, const std::string &kind)
{
    running_.push_back(copy_->start(arguments));
    const int pid = static_cast<int>(running_.back()->processId());
    QTRY_COMPARE_WITH_TIMEOUT(copy_->recordedPid(kind), pid, 5000);
    // The window's lock records the copy a moment before its socket listens.
    if (kind == "window")
        QTRY_VERIFY_WITH_TIMEOUT(RawPeer(copy_->windowSocket()).connected(), 5000);
}

std::unique_ptr<QProcess> InstanceTest::startToEnd(const QStringList &arguments)
{
    auto process = copy_->start(arguments);
    process->waitForFinished(10000);
    return process;
}

void InstanceTest::secondWindowlessCopyEndsWithOneLine_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::newRow("beside a windowless copy") << QStringList{"invisible"};
    QTest::newRow("beside a windowed copy") << QStringList{};
}

void InstanceTest::secondWindowlessCopyEndsWithOneLine()
{
    QFETCH(QStringList, first);
    startAndWaitForTurn(first, "schedule");
    const auto second = startToEnd({"invisible"});
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 1);
    QCOMPARE(QString::fromUtf8(second->readAllStandardError()),
             QStringLiteral("quillmorrow: already running for %1 (process %2)\n")
                 .arg(copy_->settingsFile())
                 .arg(running_[0]->processId()));
    QCOMPARE(running_[0]->state(), QProcess::Running);
}

void InstanceTest::windowedStartHandsOverToTheWindowAndEnds()
{
    startAndWaitForTurn({}, "window");
    const auto second = startToEnd({});
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(running_[0]->state(), QProcess::Running);
}

void InstanceTest::windowedStartOfAnotherLoginFindsTheWindow_data()
{
    QTest::addColumn<bool>("ownFolder");  // else a value the program does not use
    QTest::newRow("another runtime folder (an ssh login)") << true;
    QTest::newRow("no usable runtime folder (su, a cron job)") << false;
}

// A desktop login and an ssh login of one user have different runtime folders, or one has none:
// the window of one settings file is still one window.
void InstanceTest::windowedStartOfAnotherLoginFindsTheWindow()
{
    QFETCH(bool, ownFolder);
    startAndWaitForTurn({}, "window");
    test::TempDir otherRuntime;
    ::chmod(otherRuntime.path().c_str(), 0700);
    const QString runtimeDir = ownFolder ? QString::fromStdString(otherRuntime.path().string())
                                         : QStringLiteral("not-a-full-path");
    auto second = copy_->start({}, nullptr, {}, runtimeDir);
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(running_[0]->state(), QProcess::Running);
}

// The windowed copy does not schedule while the windowless one runs; once that one is killed,
// the windowed copy has the turn, and a new windowless start names it.
void InstanceTest::windowedStartBesideAWindowlessSchedulerTakesOverWhenItIsKilled()
{
    startAndWaitForTurn({"invisible"}, "schedule");
    startAndWaitForTurn({}, "window");
    QCOMPARE(copy_->recordedPid("schedule"), static_cast<int>(running_[0]->processId()));
    running_[0]->kill();
    QTRY_COMPARE_WITH_TIMEOUT(copy_->recordedPid("schedule"),
                              static_cast<int>(running_[1]->processId()), 5000);
    const auto later = startToEnd({"invisible"});
    QCOMPARE(later->exitCode(), 1);
    QVERIFY(later->readAllStandardError().contains(
        QStringLiteral("(process %1)").arg(running_[1]->processId()).toUtf8()));
}

void InstanceTest::badPeersLeaveTheWindowAnswering_data()
{
    QTest::addColumn<QByteArray>("bytes");  // what each peer sends
    QTest::addColumn<int>("peers");
    QTest::newRow("garbage line") << QByteArray("\x01\xff raise everything\n") << 1;
    QTest::newRow("a NUL in the request") << QByteArray("sh\0ow\n", 6) << 1;
    QTest::newRow("a megabyte without a line end") << QByteArray(1 << 20, 'x') << 1;
    QTest::newRow("a peer that says nothing") << QByteArray() << 1;
    QTest::newRow("more silent peers than it hears at once") << QByteArray() << 20;
}

// Each bad peer is hung up on, the copy keeps running, and a later windowed start still gets
// its answer.
void InstanceTest::badPeersLeaveTheWindowAnswering()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, peers);
    startAndWaitForTurn({}, "window");
    const std::string socket = copy_->windowSocket();
    std::vector<std::unique_ptr<RawPeer>> bad;
    for (int i = 0; i < peers; ++i) {
        bad.push_back(std::make_unique<RawPeer>(socket));
        QVERIFY(bad.back()->connected());
        bad.back()->send(bytes.toStdString());
    }
    const auto later = startToEnd({});
    QCOMPARE(later->exitCode(), 0);
    for (auto &peer : bad)
        QVERIFY(peer->hungUpWithin(3000));
    QCOMPARE(running_[0]->state(), QProcess::Running);
}

}  // namespace quill

QTEST_GUILESS_MAIN(quill::InstanceTest)
#include "instance_test.moc"
