#pragma once
// The real program copied into a fresh folder next to its own QUILLMO.INI, as a user runs it,
// with a private runtime folder of its own, and started as often as a test needs. Optionally
// on a shifted wall clock (libfaketime, at LIBFAKETIME), the same shift for every copy and for
// the test.

#include "platform/instance/instancelock.h"
#include "platform/instance/settingsplace.h"
#include "support/tempdir.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace quill::test {

// A wall clock `offset` seconds ahead of the real one.
struct ShiftedClock {
    int offset = 0;
    QDateTime now() const { return QDateTime::currentDateTime().addSecs(offset); }
    // Waits until the shifted clock shows `when`.
    void waitUntil(const QDateTime &when) const
    {
        const qint64 ms = now().msecsTo(when);
        if (ms > 0)
            QTest::qWait(static_cast<int>(ms));
    }
};

// A shift that puts the next minute boundary `lead` to `lead` + 1 seconds from now; `boundary`
// receives that minute.
inline ShiftedClock clockBeforeBoundary(int lead, QDateTime &boundary)
{
    const QDateTime soon = QDateTime::currentDateTime().addSecs(lead);
    ShiftedClock clock{59 - soon.time().second()};
    const QDateTime shifted = soon.addSecs(clock.offset);
    boundary = QDateTime(shifted.date(), QTime(shifted.time().hour(), shifted.time().minute()))
                   .addSecs(60);
    return clock;
}

class ProgramCopy {
public:
    ProgramCopy(const char *binary, const char *windowModule)
    {
        QFile::copy(binary, program());
        QFile::copy(windowModule, dir() + "/quillmorrow-window.so");
        QFile::copy(QFileInfo(windowModule).absolutePath() + "/quillmorrow-notices.so",
                    dir() + "/quillmorrow-notices.so");
        QFile::copy(QFileInfo(binary).absolutePath() + "/quillmorrow-starter", dir() + "/quillmorrow-starter");
        ::chmod(runtime_.path().c_str(), 0700);
    }

    QString dir() const { return QString::fromStdString(install_.path().string()); }
    QString program() const { return dir() + "/quillmorrow"; }
    QString settingsFile() const { return dir() + "/QUILLMO.INI"; }
    const TempDir &install() const { return install_; }
    std::string runtimeFolder() const { return runtime_.path().string() + "/quillmorrow"; }

    // The first file of the runtime folder whose name begins with `kind`; empty when none.
    std::string runtimeFile(const std::string &kind, const std::string &extension) const
    {
        std::error_code ec;
        for (const auto &entry : std::filesystem::directory_iterator(runtimeFolder(), ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(kind) && name.ends_with(extension))
                return entry.path().string();
        }
        return {};
    }

    // The lock of the turn `kind` ("schedule", "window"), where every copy of the settings
    // file finds it.
    std::string lockFile(const std::string &kind) const
    {
        return settingsLockFile(settingsFile().toStdString(), kind).path;
    }
    // The socket later windowed starts reach the copy with the window through.
    std::string windowSocket() const
    {
        return settingsSocketFile(settingsFile().toStdString(), "window").path;
    }

    // The process id the holder of the turn `kind` ("schedule", "window") has recorded.
    int recordedPid(const std::string &kind) const
    {
        std::ifstream in(lockFile(kind), std::ios::binary);
        return parseLockRecord(std::string(std::istreambuf_iterator<char>(in), {})).pid;
    }

    // Windowless with "invisible", else on the X display `display` or, without one, on the
    // offscreen platform. `runtimeDir`: XDG_RUNTIME_DIR, as another login would have it; empty
    // for the copy's own.
    std::unique_ptr<QProcess> start(const QStringList &arguments,
                                    const ShiftedClock *clock = nullptr,
                                    const QString &display = {}, const QString &runtimeDir = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        env.insert("XDG_RUNTIME_DIR", !runtimeDir.isEmpty() ? runtimeDir : QString::fromStdString(runtime_.path().string()));
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        else if (!arguments.contains("invisible"))
            env.insert("QT_QPA_PLATFORM", "offscreen");
        if (clock) {
#ifdef LIBFAKETIME
            env.insert("LD_PRELOAD", LIBFAKETIME);
#endif
            env.insert("FAKETIME", QStringLiteral("+%1s").arg(clock->offset));
            env.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
            // A sanitizer build would refuse a preloaded library ahead of its own.
            env.insert("ASAN_OPTIONS", "verify_asan_link_order=0");
        }
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setWorkingDirectory(dir());
        process->start(program(), arguments);
        process->waitForStarted(5000);
        return process;
    }

private:
    TempDir install_;
    TempDir runtime_;
};

}  // namespace quill::test
