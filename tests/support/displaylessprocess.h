#pragma once
// Starting the real program as a child with no display of any kind.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <memory>

namespace quill::test {

// Starts `program` in `workDir` with no display, plus `extra` variables ("NAME=value").
inline std::unique_ptr<QProcess> startWithoutDisplay(const QString &program,
                                                     const QStringList &arguments,
                                                     const QString &workDir,
                                                     const QStringList &extra = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    for (const QString &assignment : extra)
        env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(workDir);
    process->start(program, arguments);
    return process;
}

}  // namespace quill::test
