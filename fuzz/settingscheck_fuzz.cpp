// Any bytes as a hand-edited settings file, checked as --edit checks it before installing it.
// The check never crashes or hangs, names only lines the file has, and a file it passes loads
// without a single damaged task: every listed task has a name, a rule and a time.
#include "platform/ini/profile.h"
#include "store/loadtasks.h"
#include "store/settingscheck.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace quill;

constexpr std::size_t kMaxInput = 16384;

const std::string &fuzzDir()
{
    static const std::string dir = [] {
        char pattern[] = "/dev/shm/quill-fuzz-XXXXXX";
        const char *made = ::mkdtemp(pattern);
        return std::string(made ? made : "/tmp") + "/";
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput)
        return 0;
    const std::string text(reinterpret_cast<const char *>(data), size);
    const IniDocument doc(text);
    const auto problems = checkSettings(doc);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const SettingsProblem &problem : problems)
        if (problem.line > lines || problem.message.empty())
            std::abort();
    if (!problems.empty())
        return 0;

    std::ofstream(fuzzDir() + "QUILLMO.INI", std::ios::binary | std::ios::trunc) << text;
    AppState state;
    state.AppDir = fuzzDir();
    state.settings.file = fuzzDir() + "QUILLMO.INI";
    state.AmericanDates = profileInt(doc, "General", "American", 0);
    PlainTaskList list;
    if (!LoadTasks(state, list).empty())
        std::abort();
    for (int i = 1; i <= list.taskCount(); ++i)
        if (state.table.TaskType[i] < 1 || state.table.TaskType[i] > 3)
            std::abort();
    return 0;
}
