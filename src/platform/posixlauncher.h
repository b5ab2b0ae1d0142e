#pragma once
// The launcher of this platform: posix_spawn, never a shell.

#include "platform/launcher.h"

namespace quill {

class PosixLauncher : public Launcher {
public:
    LaunchResult launch(const LaunchRequest &request) override;
};

}  // namespace quill
