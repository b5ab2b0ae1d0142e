/*
 * Feeds the text of desktop entries to parseDesktopExec and compares the program's words, its
 * folder and the error. The cases are rows of one table, run by a single parameterised test, and
 * cover quoting, escapes, field codes, groups and relative paths.
 */
#include "platform/launch/desktopentry.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using Words = std::vector<std::string>;

struct ExecCase {
    const char *name;
    std::string content;
    Words words;
    std::string error;
    // Compared in every case, so a row that leaves it out expects no folder.
    std::string folder = {};
};

void PrintTo(const ExecCase &c, std::ostream *os) { *os << c.name; }

class DesktopExec : public testing::TestWithParam<ExecCase> {};

TEST_P(DesktopExec, ReadsTheEntrysCommand)
{
    const ExecCase &c = GetParam();
    const DesktopCommand command = parseDesktopExec(c.content);
    EXPECT_EQ(command.words, c.words);
    EXPECT_EQ(command.error, c.error);
    EXPECT_EQ(command.folder, c.folder);
}

// Has no Exec= line and ends with a newline, so a case appends its own lines and they fall in this
// group.
const std::string kEntry = "[Desktop Entry]\nType=Application\nName=Editor\n";

// StringEscapesFirst is undone in two passes: the value's escapes turn \\$ into \$, \s into a
// blank and \t into a tab, then the quoting turns \$ into $. A field code alone (%U) leaves no
// word, one inside a word leaves the rest (-x%f gives -x), and %%U gives %U, which is not read
// again as a code. Rows with an error expect no words, even where the Exec= line itself is sound,
// as in RelativeFolder.
INSTANTIATE_TEST_SUITE_P(
    Files, DesktopExec,
    testing::Values(
        ExecCase{"Plain", kEntry + "Exec=editor --new-window\n", {"editor", "--new-window"}, ""},
        ExecCase{"FieldCodesDropped", kEntry + "Exec=editor %U --name=%c -x%f\n", {"editor", "--name=", "-x"}, ""},
        ExecCase{"DoublePercentKept", kEntry + "Exec=printf 100%% %%U\n", {"printf", "100%", "%U"}, ""},
        ExecCase{"QuotedProgramWithBlanks", kEntry + "Exec=\"/opt/my apps/ed\" 'a b'\n", {"/opt/my apps/ed", "a b"}, ""},
        ExecCase{"StringEscapesFirst", kEntry + R"(Exec=sh -c "echo \\$HOME\stab\t")"
                                                "\n",
                 {"sh", "-c", "echo $HOME tab\t"},
                 ""},
        ExecCase{"BlanksAroundEquals", kEntry + "Exec = editor\r\n", {"editor"}, ""},
        ExecCase{"OnlyTheEntryGroupCounts",
                 "[Desktop Action new]\nExec=wrong\n" + kEntry + "Exec=right\n[Desktop Action x]\nExec=late\n",
                 {"right"},
                 ""},
        ExecCase{"LocalisedKeyIsNotExec", kEntry + "ExecFoo=wrong\nExec=right\n", {"right"}, ""},
        ExecCase{"NoExec", kEntry + "[Desktop Action new]\nExec=wrong\n", {}, "it has no Exec= line in its [Desktop Entry] group"},
        ExecCase{"EmptyExec", kEntry + "Exec=\n", {}, "it has no Exec= line in its [Desktop Entry] group"},
        ExecCase{"OnlyFieldCodes", kEntry + "Exec=%U\n", {}, "its Exec= line names no program"},
        ExecCase{"Folder", kEntry + "Exec=editor\nPath=/srv/my\\sfiles\n", {"editor"}, "", "/srv/my files"},
        ExecCase{"RelativeFolder", kEntry + "Exec=editor\nPath=work\n", {}, "its Path= folder, work, is not a full path"},
        ExecCase{"DotSlashProgram", kEntry + "Exec=./prog --x\n", {}, "its Exec= line names its program, ./prog, by a relative path; "
                                                                      "give the full path or the name alone"},
        ExecCase{"ProgramInARelativeFolder", kEntry + "Exec=bin/prog\n", {}, "its Exec= line names its program, bin/prog, by a relative path; "
                                                                             "give the full path or the name alone"},
        ExecCase{"OpenQuote", kEntry + "Exec=\"editor\n", {}, "its Exec= line has a quote that is not closed"}),
    [](const auto &row) { return std::string(row.param.name); });

}  // namespace
}  // namespace quill
