// Where the desktop has no session bus at all, the window does without one: the bus library
// would otherwise start dbus-launch for the display (and the window wait for it at its start,
// and a bus be left running that nothing asked for). A dbus-launch of the test's own, first on
// the program's PATH, tells whether it was started.

#include "support/tempdir.h"
#include "support/x11desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>

namespace quill::test {
namespace {

namespace fs = std::filesystem;

TEST(NoSessionBus, TheWindowStartsNoBusOfItsOwn)
{
    Desktop desktop{X11_TEST_WINDOW};
    if (!desktop.ready())
        GTEST_SKIP() << "no Xvfb with openbox here";
    TempDir folder, runtime;
    folder.write("QUILLMO.INI", "[General]\nNoTasks=0\n");
    folder.write("dbus-launch", "#!/bin/sh\necho started >> " + folder.file("launched") + "\nexit 1\n");
    fs::permissions(folder.file("dbus-launch"), fs::perms::owner_all);

    const pid_t program = spawnProgram(
        {QUILLMORROW_BINARY, "--settings", folder.file("QUILLMO.INI")}, -1,
        {"PATH=" + folder.dir() + ":/usr/bin:/bin", std::string("HOME=") + std::getenv("HOME"),
         std::string("DISPLAY=") + std::getenv("DISPLAY"), "XDG_RUNTIME_DIR=" + runtime.dir(),
         "QUILL_QUIT_AFTER_START=1"});
    int status = -1;
    ASSERT_TRUE(eventually([&] { return ::waitpid(program, &status, WNOHANG) == program; }, 20s));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(folder.exists("launched")) << "the window started dbus-launch";
}

}  // namespace
}  // namespace quill::test
