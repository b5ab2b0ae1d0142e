#pragma once
// Facts about this test's own child processes, read from /proc.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quill::test {

struct ProcessState {
    int processId = 0;
    char state = 0;  // R, S, Z …
    int parent = 0;
};

// The state /proc gives for a process; state 0 when it has gone.
inline ProcessState processState(int processId)
{
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return {processId, 0, 0};
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return {processId, 0, 0};
    std::istringstream rest(text.substr(close + 2));
    ProcessState found{processId, 0, 0};
    rest >> found.state >> found.parent;
    return found;
}

inline std::vector<ProcessState> childrenOf(int parent)
{
    std::vector<ProcessState> children;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const ProcessState process = processState(std::stoi(name));
        if (process.state != 0 && process.parent == parent)
            children.push_back(process);
    }
    return children;
}

// Children of this process that have ended but were never collected.
inline int zombieChildren()
{
    int zombies = 0;
    for (const ProcessState &child : childrenOf(::getpid()))
        zombies += child.state == 'Z';
    return zombies;
}

// Children of this process that have not ended.
inline std::vector<int> livingChildren()
{
    std::vector<int> living;
    for (const ProcessState &child : childrenOf(::getpid()))
        if (child.state != 'Z')
            living.push_back(child.processId);
    return living;
}

}  // namespace quill::test
