// A name list that does not agree with the file's sections, as a hand edit leaves it: the load
// says so, and the next save keeps every task the file holds. Golden files under
// tests/data/namelist/: <case>.ini is the file before, <case>.saved.ini the file after the save.

#include "store/loadtasks.h"
#include "store/taskfile.h"
#include "store/namelist.h"
#include "store/tasksave.h"
#include "support/settingsfile.h"
#include "support/tempdir.h"
#include "support/testdata.h"

#include <gtest/gtest.h>

#include <algorithm>

using quill::test::TempDir;

namespace quill {
namespace {

struct NameListCase {
    const char *name;                      // the fixture's name
    int editTaskNo;                        // 0: a new task named New; else this task renamed Edited
    std::string opened;                    // the name the edited task was opened with
    std::vector<std::string> linesBefore;  // the names of the list as loaded before the save
    std::vector<std::string> said;         // words each problem of the load begins with
    int savedAs;                           // the task's number after the save
};
void PrintTo(const NameListCase &c, std::ostream *os) { *os << c.name; }

class NameListSave : public testing::TestWithParam<NameListCase> {
protected:
    std::string fixture(const std::string &suffix) const
    {
        return test::testData(std::string("namelist/") + GetParam().name + suffix);
    }

    TempDir dir;
    AppState state;
    PlainTaskList list;
};

std::vector<std::string> namesOf(const PlainTaskList &list)
{
    std::vector<std::string> names;
    for (const std::string &line : list.lines)
        names.push_back(line.substr(0, line.find(' ')));
    return names;
}

TEST_P(NameListSave, TheLoadSaysWhatIsWrongAndTheSaveKeepsEveryTask)
{
    const NameListCase &c = GetParam();
    const std::string before = fixture(".ini");
    ASSERT_FALSE(before.empty());
    test::writeSettings(state, dir, before);

    const std::vector<LoadProblem> problems = LoadTasks(state, list);
    EXPECT_EQ(namesOf(list), c.linesBefore);
    ASSERT_EQ(problems.size(), c.said.size());
    for (std::size_t i = 0; i < problems.size(); ++i)
        EXPECT_TRUE(problems[i].detail.starts_with(c.said[i])) << problems[i].detail;

    state.NewTask = c.editTaskNo == 0 ? 1 : 0;
    state.EditTaskNo = c.editTaskNo == 0 ? list.taskCount() + 1 : c.editTaskNo;
    TaskForm form{"09", "00", 3, {}, 1, 1, "9", "/bin/true", "", 1, c.editTaskNo == 0 ? "New" : "Edited", {}};
    if (c.editTaskNo != 0)
        form.openedName = c.opened;
    const SaveOutcome outcome = saveTask(state, form);
    ASSERT_EQ(outcome.result, SaveOutcome::Result::saved) << outcome.message;
    EXPECT_EQ(outcome.taskNo, c.savedAs);
    EXPECT_EQ(dir.read("QUILLMO.INI"), fixture(".saved.ini"));
    for (const LoadProblem &problem : LoadTasks(state, list))
        EXPECT_EQ(problem.code, kConversionError) << "only a name without its section stays: " << problem.detail;
}

const std::string kRebuilt = "The next save writes the task list of [General] again";

const NameListCase kNameListCases[] = {
    {"count-not-a-number", 0, "", {}, {"[General] NoTasks is \"six\", not a number of tasks, so it reads as 0", "[General] names 3 tasks beyond NoTasks, which the list leaves out: Task1 (A), Task2 (B), Task3 (C)", kRebuilt + ", with the 3 tasks the file holds: A, B, C"}, 4},
    {"gap", 0, "", {"A", "", "C"}, {"Task 2: [General] Task2 is missing", kRebuilt + ", with the 3 tasks the file holds: A, C, then B, a task section that no name"}, 4},
    {"gap-edited", 3, "C", {"A", "", "C"}, {"Task 2: [General] Task2 is missing", kRebuilt}, 2},
    // A typo: the name keeps its line, and the section it missed comes back beside it.
    {"name-without-section", 0, "", {"A", "Reprot"}, {"Task 2 (Reprot): [General] Task2 names \"Reprot\", but the file has no section [Reprot]", kRebuilt + ", with the 3 tasks the file holds: A, Reprot, then Report, a task section"}, 4},
    {"no-list", 0, "", {}, {"[General] has no NoTasks, so it reads as 0", kRebuilt + ", with the 2 tasks the file holds: A, B, task sections that no name"}, 3},
    {"names-beyond-count", 0, "", {"A"}, {"[General] names 1 task beyond NoTasks, which the list leaves out: Task2 (B)", kRebuilt + ", with the 2 tasks the file holds: A, B"}, 3},
    // Sound: a deleted task's section stays, and its name is gone for good.
    {"sound-after-a-delete", 0, "", {"A"}, {}, 2},
};
INSTANTIATE_TEST_SUITE_P(Cases, NameListSave, testing::ValuesIn(kNameListCases),
                         [](const auto &row) {
                             std::string name = row.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The file as a save finds it, whatever the list: a save that fails writes nothing, so only a
// sound list is ever left behind by one.
TEST(NameListRebuild, LeavesASoundListAsItIs)
{
    for (const char *text : {"", "[General]\nAmerican=1\n", "[General]\nNoTasks=0\nTask1=\n[Gone]\nType=1\n",
                             "[General]\nNoTasks=2\nTask1=A\nTask2=b\n[a]\nTime=01:00\n[B]\nTime=02:00\n"}) {
        IniDocument doc{std::string(text)};
        EXPECT_FALSE(checkNameList(doc).damaged) << text;
        ASSERT_TRUE(rebuildNameList(doc)) << text;
        EXPECT_EQ(doc.text(), text);
    }
}

}  // namespace
}  // namespace quill
