/*
 * Checks the choice between month-first and day-first dates in two table-driven suites. The first
 * hands the locale check a lookup over a map, so the real environment plays no part. The second
 * sets the process's own LANG, with LC_ALL and LC_TIME cleared since they would outrank it, and
 * asks for the order of a parsed settings text.
 */
#include "store/dateorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace quill {
namespace {

// Must point at a case's map before fromCase runs, which dereferences it unchecked.
const std::map<std::string, std::string> *current = nullptr;

// Stands in for getenv: a variable absent from the case gives null, and the text returned belongs
// to the map, so it lasts as long as the case does.
const char *fromCase(const char *name)
{
    const auto found = current->find(name);
    return found == current->end() ? nullptr : found->second.c_str();
}

struct LocaleCase {
    const char *name;
    std::map<std::string, std::string> env;
    bool monthFirst;
};

class LocaleDateOrder : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleDateOrder, IsMonthFirstForUnitedStatesEnglishOnly)
{
    current = &GetParam().env;
    EXPECT_EQ(localeIsMonthFirst(fromCase), GetParam().monthFirst);
}

// LC_ALL outranks LC_TIME, which outranks LANG: with LC_TIME en_US over LANG de_DE the answer is
// true, but LC_ALL fr_FR over LC_TIME en_US gives false.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleDateOrder,
    testing::Values(LocaleCase{"Unset", {}, false}, LocaleCase{"C", {{"LANG", "C.UTF-8"}}, false},
                    LocaleCase{"UnitedStates", {{"LANG", "en_US.UTF-8"}}, true},
                    LocaleCase{"UnitedStatesPlain", {{"LANG", "en_US"}}, true},
                    LocaleCase{"Britain", {{"LANG", "en_GB.UTF-8"}}, false},
                    LocaleCase{"German", {{"LANG", "de_DE.UTF-8"}}, false},
                    LocaleCase{"TimeBeatsLang", {{"LC_TIME", "en_US.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, true},
                    LocaleCase{"AllBeatsTime", {{"LC_ALL", "fr_FR.UTF-8"}, {"LC_TIME", "en_US.UTF-8"}}, false},
                    LocaleCase{"MessagesDoNotCount", {{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "de_DE"}}, false}),
    [](const testing::TestParamInfo<LocaleCase> &row) { return row.param.name; });

struct FileCase {
    const char *name;
    const char *text;
    const char *lang;
    // 1 for month first, 0 for day first, as the American key writes it.
    int american;
};

class FileDateOrder : public testing::TestWithParam<FileCase> {};

// The key holds whatever the locale; only a file without any key takes the locale's order.
TEST_P(FileDateOrder, IsTheKeyElseTheLocaleForANewFileElseDayFirst)
{
    ::setenv("LANG", GetParam().lang, 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_TIME");
    const IniDocument doc{std::string(GetParam().text)};
    EXPECT_EQ(dateOrderOf(doc), GetParam().american);
    ::setenv("LANG", "C.UTF-8", 1);
}

// A text of only comments and blank lines still counts as new, so en_US gives 1; a lone NoTasks=0
// makes it an existing file, and the same locale gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileDateOrder,
    testing::Values(FileCase{"NewFileUnitedStates", "", "en_US.UTF-8", 1},
                    FileCase{"NewFileGerman", "", "de_DE.UTF-8", 0},
                    FileCase{"OnlyACommentIsNew", "; my tasks\n\n", "en_US.UTF-8", 1},
                    FileCase{"ExistingFileKeepsDayFirst", "[General]\nNoTasks=0\n", "en_US.UTF-8", 0},
                    FileCase{"TasksWithoutGeneral", "[Backup]\nType=1\n", "en_US.UTF-8", 0},
                    FileCase{"KeyMonthFirstUnderGerman", "[General]\nAmerican=1\n", "de_DE.UTF-8", 1},
                    FileCase{"KeyDayFirstUnderUnitedStates", "[General]\nAmerican=0\n", "en_US.UTF-8", 0}),
    [](const testing::TestParamInfo<FileCase> &row) { return row.param.name; });

}  // namespace
}  // namespace quill
