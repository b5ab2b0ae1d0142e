// A second process for the store's crash and concurrency tests. It changes the settings file
// in AppDir with the same operations as the editor's Save and "&Delete Task".
//
//   taskchurn <appdir> add <prefix> <count>   saves <count> new tasks named <prefix>1, <prefix>2 ...
//   taskchurn <appdir> churn <count>          runs churnStep(1) ... churnStep(count), writing each
//                                             step's number and a line end to stdout before it
#include "churnsteps.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    quill::AppState state;
    state.AppDir = argv[1];
    state.settings.file = std::string(argv[1]) + "QUILLMO.INI";
    const std::string mode = argv[2];
    if (mode == "add" && argc == 5) {
        for (int i = 1; i <= std::atoi(argv[4]); ++i)
            if (!quill::test::saveNewTask(state, argv[3] + std::to_string(i)))
                return 1;
        return 0;
    }
    if (mode == "churn") {
        for (int step = 1; step <= std::atoi(argv[3]); ++step) {
            const std::string announce = std::to_string(step) + "\n";
            if (::write(STDOUT_FILENO, announce.data(), announce.size()) < 0)
                return 1;
            if (!quill::test::churnStep(state, step))
                return 1;
        }
        return 0;
    }
    return 2;
}
