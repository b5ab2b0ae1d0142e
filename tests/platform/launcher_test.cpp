/*
 * Starts real programs through PosixLauncher and checks what they receive, which starts are
 * refused with which words, and that ended children are collected. Most successful starts run a
 * recorder program that writes its arguments and surroundings to a file in the test's folder;
 * parseRecord turns that file into a Record to compare. Requests go through the fixture's
 * launch(), which either starts at once or readies the start first, so the same cases can hold
 * both ways to the same results. The record may be read only after the child has been waited for.
 * Environment and current folder belong to the whole test process, so tests change them just
 * around the start they check.
 */
#include "platform/launch/desktopentry.h"
#include "platform/launch/posixlauncher.h"
#include "support/childprocesses.h"
#include "support/readiedoutcome.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quill {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// What the recorder program wrote: its arguments, and one value for each other name.
struct Record {
    // In the order given, with argv[0] first.
    Words args;
    // A name that comes twice keeps its last value.
    std::map<std::string, std::string> facts;
};

// Splits each line at its first blank only, so "arg two words" gives the one argument "two words".
// A line that is just "arg" is an empty argument, which must still be counted.
Record parseRecord(const std::string &text)
{
    Record record;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const auto blank = line.find(' ');
        const std::string name = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : line.substr(blank + 1);
        if (name == "arg")
            record.args.push_back(value);
        else
            record.facts[name] = value;
    }
    return record;
}

// The name may hold folders, as in "my tools/argv recorder"; they are created first. The mode is
// set outright, so neither the source's mode nor the umask decides whether the copy can run.
std::string installExecutable(const test::TempDir &dir, const std::string &name, const std::string &from)
{
    const fs::path target = dir.path() / name;
    fs::create_directories(target.parent_path());
    fs::copy_file(from, target, fs::copy_options::overwrite_existing);
    fs::permissions(target, fs::perms(0755));
    return target.string();
}

std::string installRecorder(const test::TempDir &dir, const std::string &name)
{
    return installExecutable(dir, name, ARGV_RECORDER);
}

// The default mode has no execute bit, and several cases depend on that: a .sh file must start
// without it, and a plain text file must be refused. Setting the mode after the write keeps the
// umask out of it.
std::string writeFile(const test::TempDir &dir, const std::string &name, const std::string &content,
                      fs::perms mode = fs::perms(0644))
{
    dir.write(name, content);
    fs::permissions(dir.path() / name, mode);
    return dir.file(name);
}

// Nobody writes to this FIFO, so an ordinary open for reading would wait forever. A launcher that
// opened the file before checking its kind would hang the test.
std::string makeFifo(const test::TempDir &dir, const std::string &name)
{
    ::mkfifo(dir.file(name).c_str(), 0600);
    return dir.file(name);
}

// How a start is made: spawned when it is asked for, or readied ahead and then released.
enum class Way {
    Spawned,
    Readied
};

std::string nameOf(Way way) { return way == Way::Spawned ? "Spawned" : "Readied"; }

class PosixLauncherTest : public testing::Test {
protected:
    // The variable is set in this process and reaches the recorder by inheritance, also through a
    // shell in between. That puts each test's record in its own folder.
    void SetUp() override
    {
        ::setenv("ARGV_RECORD", dir.file("record.txt").c_str(), 1);
        launcher.setStarter(QUILLMORROW_STARTER);
    }
    void TearDown() override { ::unsetenv("ARGV_RECORD"); }

    // Makes the start in the way the test has chosen. The readied way checks on the side that a
    // request is readied exactly when planLaunch finds no error in it; the launch that follows
    // must then give the same outcome as a direct one, including the reason of a refusal. Tests
    // get the result that outcomes.of returns, not the one straight from the launcher.
    LaunchResult launch(const LaunchRequest &request)
    {
        if (way == Way::Readied) {
            launcher.readyStarts({request}, std::chrono::system_clock::now());
            const bool plannable = launcher.readiedCount() == 1;  // else refused before any exec
            EXPECT_EQ(plannable, planLaunch(request, {}).error.empty());
        }
        return outcomes.of(request, launcher.launch(request));
    }

    // Starts the program and waits for it to have written its record and ended.
    Record run(const std::string &program, const std::string &parameters, int showValue = 1)
    {
        // Waiting for the child before reading is what makes the record complete. After a failed
        // start the empty Record makes a later facts.at() throw, which GoogleTest reports as a
        // failure.
        const LaunchResult result = launch({program, parameters, "", showValue});
        EXPECT_TRUE(result.started) << result.reason;
        if (!result.started)
            return {};
        ::waitpid(result.processId, nullptr, 0);
        return parseRecord(dir.read("record.txt"));
    }

    test::TempDir dir;
    // Must stay above outcomes, which is built from it and has to be destroyed before it.
    PosixLauncher launcher;
    test::Outcomes outcomes{launcher};
    // Plain TEST_F tests keep this value; parameterized suites that cover both ways set it before
    // their first start.
    Way way = Way::Spawned;
};

// A kind of program, set up in the test's folder: returns the Path to start and the argv[0]
// that the started recorder sees.
using Prepare = std::pair<std::string, std::string> (*)(const test::TempDir &);

struct StartCase {
    const char *name;
    Prepare prepare;
    std::string parameters;
    // The words after argv[0]. That first word depends on the temporary folder, so prepare returns
    // it instead.
    Words expectedAfterFirst;
};

void PrintTo(const StartCase &c, std::ostream *os) { *os << c.name; }

// Blanks in both the folder and the file name show that the Path is taken whole and not split into
// words as the parameters are.
std::pair<std::string, std::string> recorderWithBlanks(const test::TempDir &dir)
{
    const std::string path = installRecorder(dir, "my tools/argv recorder");
    return {path, path};
}

// With no files to pass, %U must vanish and %% must become one percent sign, which leaves
// "--from-desktop" and "100%" before the task's own parameters. The second group has an Exec= line
// too, and running /bin/false from there would leave no record.
std::pair<std::string, std::string> desktopFile(const test::TempDir &dir)
{
    const std::string recorder = installRecorder(dir, "apps/rec");
    return {writeFile(dir, "Rec.desktop",
                      "[Desktop Entry]\nType=Application\nName=Rec\nExec=\"" + recorder
                          + "\" --from-desktop %U 100%%\n[Desktop Action other]\nExec=/bin/false\n"),
            recorder};
}

// No execute bit and no #! line, so the kernel cannot start it and the launcher has to hand it to
// a shell. The quoted "$@" keeps 'b c' one word on its way to the recorder.
std::pair<std::string, std::string> plainShellScript(const test::TempDir &dir)
{
    const std::string recorder = installRecorder(dir, "rec");
    return {writeFile(dir, "job.sh", "exec \"" + recorder + "\" from-sh \"$@\"\n"), recorder};
}

// The kernel itself can run this one through its #! line; the recorder must see the same words as
// with the plain script.
std::pair<std::string, std::string> executableShellScript(const test::TempDir &dir)
{
    const std::string recorder = installRecorder(dir, "rec");
    return {writeFile(dir, "job2.sh", "#!/bin/sh\nexec \"" + recorder + "\" from-sh \"$@\"\n",
                      fs::perms(0755)),
            recorder};
}

// Executable, but exec fails with ENOEXEC on text without a #! line. The start must still succeed,
// as it does when a shell is asked to run such a file.
std::pair<std::string, std::string> scriptWithoutInterpreterLine(const test::TempDir &dir)
{
    const std::string recorder = installRecorder(dir, "rec");
    return {writeFile(dir, "job3", "exec \"" + recorder + "\" from-sh \"$@\"\n", fs::perms(0755)),
            recorder};
}

class PosixLauncherStarts : public PosixLauncherTest,
                            public testing::WithParamInterface<std::tuple<StartCase, Way>> {};

TEST_P(PosixLauncherStarts, TheProgramWithItsWords)
{
    const StartCase &c = std::get<0>(GetParam());
    way = std::get<1>(GetParam());
    const auto [program, firstArg] = c.prepare(dir);
    const Record record = run(program, c.parameters);
    // Stops here on an empty record, since front() and begin() + 1 below need at least one
    // argument.
    ASSERT_FALSE(record.args.empty());
    EXPECT_EQ(record.args.front(), firstArg);
    EXPECT_EQ(Words(record.args.begin() + 1, record.args.end()), c.expectedAfterFirst);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PosixLauncherStarts,
    testing::Combine(testing::Values(
                         StartCase{"PathWithBlanks", recorderWithBlanks, R"(one "two words" 'three $(x)' four\ five)", {"one", "two words", "three $(x)", "four five"}},
                         StartCase{"NoParameters", recorderWithBlanks, "", {}},
                         StartCase{"ShellCharactersStayLiteral", recorderWithBlanks, "$(touch gotcha) ; * $HOME `id` >out", {"$(touch", "gotcha)", ";", "*", "$HOME", "`id`", ">out"}},
                         StartCase{"DesktopFile", desktopFile, "extra 'x y'", {"--from-desktop", "100%", "extra", "x y"}},
                         StartCase{"NonExecutableShellScript", plainShellScript, "a 'b c'", {"from-sh", "a", "b c"}},
                         StartCase{"ExecutableShellScript", executableShellScript, "a 'b c'", {"from-sh", "a", "b c"}},
                         StartCase{"ScriptWithoutInterpreterLine", scriptWithoutInterpreterLine, "a 'b c'", {"from-sh", "a", "b c"}}),
                     testing::Values(Way::Spawned, Way::Readied)),
    [](const auto &row) { return std::get<0>(row.param).name + nameOf(std::get<1>(row.param)); });

TEST_F(PosixLauncherTest, NothingInTheParametersIsRunByAShell)
{
    const std::string recorder = installRecorder(dir, "rec");
    const fs::path saved = fs::current_path();
    // The names in the parameters are relative, so a shell that did run them would create the
    // files here, where the checks below look.
    fs::current_path(dir.path());
    run(recorder, "$(touch gotcha) `touch gotcha2`; touch gotcha3 >gotcha4");
    fs::current_path(saved);
    for (const char *file : {"gotcha", "gotcha2", "gotcha3", "gotcha4"})
        EXPECT_FALSE(dir.exists(file)) << file;
}

TEST_F(PosixLauncherTest, ADesktopProgramWithoutFolderIsFoundAlongPath)
{
    installRecorder(dir, "bin/quill-recorder");
    const std::string desktop =
        writeFile(dir, "r.desktop", "[Desktop Entry]\nExec=quill-recorder --found\n");
    // getenv may return null, and a std::string must not be built from that. The old PATH stays
    // behind the test's folder, so other programs are still found.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.file("bin") + ":" + savedPath).c_str(), 1);
    const Record record = run(desktop, "");
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(record.args, (Words{"quill-recorder", "--found"}));  // argv[0] as a shell gives it
}

// The tests that hold for a start made either way.
class PosixLauncherEitherWay : public PosixLauncherTest, public testing::WithParamInterface<Way> {
protected:
    void SetUp() override
    {
        // The override replaces the base SetUp, so it has to be called here; without it there
        // would be no record file and no starter.
        PosixLauncherTest::SetUp();
        way = GetParam();
    }
};

TEST_P(PosixLauncherEitherWay, ADesktopProgramRunsInItsPathFolder)
{
    const std::string recorder = installRecorder(dir, "rec");
    fs::create_directories(dir.path() / "work place");
    // The value after Path= is written without quotes, blank included, and must be used whole as
    // the folder.
    const std::string desktop = writeFile(
        dir, "w.desktop", "[Desktop Entry]\nExec=" + recorder + "\nPath=" + dir.file("work place") + "\n");
    EXPECT_EQ(run(desktop, "").facts.at("cwd"), dir.file("work place"));
}

// The started program must not hold our files open, share our session or read our input, nor
// keep the scheduler's own way with SIGPIPE.
TEST_P(PosixLauncherEitherWay, TheProgramGetsItsOwnSessionAndOnlyStandardOutputAndError)
{
    const std::string recorder = installRecorder(dir, "rec");
    // An ignored signal stays ignored across exec, unlike one with a handler, so the child gets
    // the default back only if the launcher resets it.
    const auto savedPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    const int leaky = ::open("/dev/null", O_RDONLY);  // opened without O_CLOEXEC on purpose
    // pipe() also leaves its ends open across exec. With the file above, the child would inherit
    // three extra descriptors if the launcher did not close them.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const Record record = run(recorder, "", 6);
    std::signal(SIGPIPE, savedPipeHandler);
    ::close(leaky);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    EXPECT_EQ(record.facts.at("fds"), "0,1,2");
    EXPECT_EQ(record.facts.at("stdin"), "/dev/null");
    EXPECT_EQ(record.facts.at("sessionleader"), "yes");
    EXPECT_EQ(record.facts.at("sigpipe"), "default");
    // The request names no folder of its own, so the program runs where the test process is.
    EXPECT_EQ(record.facts.at("cwd"), fs::current_path().string());
}

// What the launcher hands to a window styler.
struct StyledStart {
    int processId;
    int showValue;
    std::string startupId;
};

class RecordingStyler : public WindowStyler {
public:
    void started(int processId, int showValue, const std::string &startupId) override
    {
        starts.push_back({processId, showValue, startupId});
    }
    // In the order of the calls, so an index matches the order of the styled starts.
    std::vector<StyledStart> starts;
};

// A start that asks for a style carries a startup id of its own, which the styler learns;
// any other start carries none, not even one the scheduler itself was started with.
TEST_P(PosixLauncherEitherWay, AStyledStartGetsAStartupIdOfItsOwn)
{
    // The launcher gets a bare pointer to this local and outlives it as a member of the fixture,
    // so nothing may be started after the test body ends.
    RecordingStyler styler;
    launcher.setWindowStyler(&styler);
    ::setenv("DESKTOP_STARTUP_ID", "ours-from-the-desktop", 1);
    const std::string recorder = installRecorder(dir, "rec");

    // Show value 1 asks for no style, so the styler must hear of only two of these three starts.
    const std::string unstyled = run(recorder, "", 1).facts.at("startupid");
    const std::string first = run(recorder, "", 6).facts.at("startupid");
    const std::string second = run(recorder, "", 3).facts.at("startupid");
    ::unsetenv("DESKTOP_STARTUP_ID");

    EXPECT_EQ(unstyled, "(none)");
    // Guards the two indexes below; a third entry would mean that the unstyled start was reported
    // as well.
    ASSERT_EQ(styler.starts.size(), 2u);
    EXPECT_EQ(styler.starts[0].showValue, 6);
    EXPECT_EQ(styler.starts[0].startupId, first);
    EXPECT_EQ(styler.starts[1].startupId, second);
    EXPECT_NE(first, second);
    // The id inherited from the environment must be replaced, not passed on.
    EXPECT_NE(first, "ours-from-the-desktop");
}

INSTANTIATE_TEST_SUITE_P(Ways, PosixLauncherEitherWay, testing::Values(Way::Spawned, Way::Readied),
                         [](const auto &row) { return nameOf(row.param); });

struct FailCase {
    const char *name;
    // A function and not a fixed string, because most paths lie in a folder that exists only once
    // the test runs.
    std::string (*prepare)(const test::TempDir &);  // the Path
    std::string parameters;
    std::string reasonAfterPath;  // the reason, after "Path: " where the Path is not empty
};

void PrintTo(const FailCase &c, std::ostream *os) { *os << c.name; }

class PosixLauncherRefuses : public PosixLauncherTest,
                             public testing::WithParamInterface<std::tuple<FailCase, Way>> {};

TEST_P(PosixLauncherRefuses, WithAClearReason)
{
    const FailCase &c = std::get<0>(GetParam());
    way = std::get<1>(GetParam());
    const std::string program = c.prepare(dir);
    const LaunchResult result = launch({program, c.parameters, "", 1});
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.processId, 0);
    // A refusal reads as the path, a colon and the reason, for example ".../nothing here: No such
    // file or directory". With an empty Path there is nothing to name, so the reason stands alone.
    EXPECT_EQ(result.reason, program.empty() ? c.reasonAfterPath : program + ": " + c.reasonAfterPath);
    // Some refusals come only from exec, after a child exists; that child must not stay in the
    // list.
    EXPECT_TRUE(launcher.running().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, PosixLauncherRefuses,
    testing::Combine(testing::Values(
                         FailCase{"EmptyPath", [](const test::TempDir &) { return std::string(); }, "-x",
                                  "no program is set"},
                         FailCase{"MissingFile", [](const test::TempDir &d) { return d.file("nothing here"); }, "",
                                  "No such file or directory"},
                         FailCase{"Folder", [](const test::TempDir &d) { return d.dir(); }, "", "Is a directory"},
                         FailCase{"NotExecutable",
                                  [](const test::TempDir &d) { return writeFile(d, "notes.txt", "text\n"); }, "",
                                  "not an executable file, a .desktop file or a .sh file"},
                         FailCase{"NotAProgramInside",
                                  [](const test::TempDir &d) {
                                      // The length is given because the second byte is NUL and a
                                      // plain C string would end there. Mode 0755 lets the file
                                      // pass as executable, so the refusal has to come from exec;
                                      // unlike a script without a #! line, it must not go to a
                                      // shell.
                                      return writeFile(d, "garbage", std::string("\x7f\0\x01 not a program\n", 19),
                                                       fs::perms(0755));
                                  },
                                  "", "Exec format error"},
                         FailCase{"DesktopWithoutExec",
                                  [](const test::TempDir &d) { return writeFile(d, "a.desktop", "[Desktop Entry]\nName=A\n"); },
                                  "", "it has no Exec= line in its [Desktop Entry] group"},
                         FailCase{"DesktopProgramMissing",
                                  [](const test::TempDir &d) {
                                      // The reason names just the program, without the %f after
                                      // it.
                                      return writeFile(d, "b.desktop", "[Desktop Entry]\nExec=/no/such/program %f\n");
                                  },
                                  "", "the program of its Exec= line, /no/such/program, is not an executable file"},
                         FailCase{"MissingInterpreter",
                                  [](const test::TempDir &d) {
                                      // For a missing interpreter exec reports the same error as
                                      // for a missing script, which would point at the wrong file,
                                      // so the reason has to name the interpreter. The blank after
                                      // #! and the -x argument are not part of that name.
                                      return writeFile(d, "job", "#! /no/such/interpreter -x\necho\n", fs::perms(0755));
                                  },
                                  "", "the interpreter its #! line names, /no/such/interpreter, cannot be run: "
                                      "No such file or directory"},
                         FailCase{"Fifo", [](const test::TempDir &d) { return makeFifo(d, "pipe"); }, "",
                                  "it is not a regular file"},
                         FailCase{"DesktopFifo", [](const test::TempDir &d) { return makeFifo(d, "p.desktop"); }, "",
                                  "it is not a regular file"},
                         FailCase{"DesktopLinkToADevice",
                                  [](const test::TempDir &d) {
                                      // /dev/zero never ends, so reading it to the end would never
                                      // finish. The kind that counts is that of the link's target.
                                      fs::create_symlink("/dev/zero", d.path() / "z.desktop");
                                      return d.file("z.desktop");
                                  },
                                  "", "it is not a regular file"},
                         FailCase{"DesktopTooLarge",
                                  [](const test::TempDir &d) {
                                      // The filler alone is as long as the limit, so the two lines
                                      // before it push the file over. The Exec= line is good,
                                      // which leaves the size as the sole cause of refusal.
                                      return writeFile(d, "big.desktop", "[Desktop Entry]\nExec=/bin/true\n" + std::string(kDesktopFileLimit, '#'));
                                  },
                                  "", "it is larger than 1 MiB, far more than a .desktop file holds"},
                         FailCase{"DesktopFolderMissing",
                                  [](const test::TempDir &d) {
                                      // /bin/true can run, so only the missing folder can stop
                                      // this start.
                                      return writeFile(d, "f.desktop", "[Desktop Entry]\nExec=/bin/true\nPath=/no/such/folder\n");
                                  },
                                  "", "its Path= folder, /no/such/folder, cannot be used: No such file or directory"},
                         FailCase{"DesktopRelativeProgram",
                                  [](const test::TempDir &d) {
                                      // The program does exist beside the .desktop file, so the
                                      // refusal is due to the relative form and not to a missing
                                      // file.
                                      installRecorder(d, "prog");
                                      return writeFile(d, "r.desktop", "[Desktop Entry]\nExec=./prog\n");
                                  },
                                  "", "its Exec= line names its program, ./prog, by a relative path; "
                                      "give the full path or the name alone"},
                         FailCase{"DesktopOpenQuote",
                                  [](const test::TempDir &d) { return writeFile(d, "c.desktop", "[Desktop Entry]\nExec=\"x\n"); },
                                  "", "its Exec= line has a quote that is not closed"}),
                     testing::Values(Way::Spawned, Way::Readied)),
    [](const auto &row) { return std::get<0>(row.param).name + nameOf(std::get<1>(row.param)); });

// Where a task's program is looked for. The current folder is one another user may have filled
// (a shared folder the scheduler or --run was started in): a program planted there, under the
// bare name or the relative path, must never run.
struct LookupCase {
    const char *name;
    std::string program;   // the task's Path
    std::string pathTail;  // PATH after the test's own bin folder ("" for none of the test's)
    // Whether the settings folder's bin, which holds a real recorder, comes first on PATH.
    bool testBinOnPath;
    // The test looks only at whether this is empty; that the right program ran shows in its
    // argv[0] and its record.
    std::string ran;     // "settings" for the program of the settings folder, "" for none
    std::string reason;  // for none
};

void PrintTo(const LookupCase &c, std::ostream *os) { *os << c.name; }

class ProgramLookup : public PosixLauncherTest, public testing::WithParamInterface<LookupCase> {};

TEST_P(ProgramLookup, NeverTakesTheCurrentFolder)
{
    const LookupCase &c = GetParam();
    // settingsDir holds the real programs and shared the planted ones; shared becomes the current
    // folder.
    test::TempDir settingsDir, shared;
    // The real programs: the recorder along the test's PATH folder and in the settings folder.
    installRecorder(settingsDir, "bin/quill-rec");
    installRecorder(settingsDir, "tools/quill-rec");
    // The planted ones, in the current folder.
    for (const char *planted : {"quill-rec", "bin/quill-rec", "tools/quill-rec"}) {
        fs::create_directories((shared.path() / planted).parent_path());
        // The marker has a full path, so it lands in the same place whatever folder the script
        // runs in.
        writeFile(shared, planted, "#!/bin/sh\ntouch " + shared.file("gotcha") + "\n", fs::perms(0755));
    }
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", ((c.testBinOnPath ? settingsDir.file("bin") + ":" : std::string()) + c.pathTail).c_str(), 1);
    const fs::path savedFolder = fs::current_path();
    fs::current_path(shared.path());
    launcher.setSettingsFolder(settingsDir.path().string());
    const LaunchResult result = launch({c.program, "--x", c.program, 1});
    // A planted script that did run must have had time to leave its marker before the check for
    // it.
    if (result.started)
        ::waitpid(result.processId, nullptr, 0);
    // Folder and PATH go back before the checks, because a failing ASSERT leaves the test at once.
    fs::current_path(savedFolder);
    ::setenv("PATH", savedPath.c_str(), 1);
    // Checked for refused starts as well: a refusal must not come after the planted program has
    // already run.
    EXPECT_FALSE(shared.exists("gotcha"));
    if (c.ran.empty()) {
        EXPECT_FALSE(result.started);
        EXPECT_EQ(result.reason, c.reason);
        return;
    }
    ASSERT_TRUE(result.started) << result.reason;
    const Record record = parseRecord(dir.read("record.txt"));
    // A bare name stays bare in argv[0], so "quill-rec" is seen as such, while "tools/quill-rec"
    // is seen with the settings folder in front.
    EXPECT_EQ(record.args, (Words{c.program.find('/') == std::string::npos ? c.program : settingsDir.file(c.program), "--x"}));
}

// In PATH an empty entry means the current folder, just as "." does. ":.:/usr/bin" has both, and
// either would lead to the planted quill-rec if it were not skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramLookup,
    testing::Values(
        LookupCase{"BareNameAlongPath", "quill-rec", "/usr/bin:/bin", true, "settings", ""},
        LookupCase{"BareNameNotOnPathIsNotTakenFromHere", "quill-rec", "/usr/bin:/bin", false, "",
                   "quill-rec: no such program along PATH"},
        LookupCase{"EmptyAndDotEntriesOfPathAreSkipped", "quill-rec", ":.:/usr/bin", false, "",
                   "quill-rec: no such program along PATH"},
        LookupCase{"RelativePathFromTheSettingsFolder", "tools/quill-rec", "/usr/bin:/bin", false,
                   "settings", ""},
        LookupCase{"DotSlashFromTheSettingsFolder", "./tools/quill-rec", "/usr/bin:/bin", false,
                   "settings", ""}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(PosixLauncherTest, ParametersWithAnOpenQuoteAreRefused)
{
    // /bin/true would start, so only the quote is at fault. The reason has no path in front
    // because it concerns the parameters and not the program.
    const LaunchResult result = launcher.launch({"/bin/true", "'open", "", 1});
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.reason, "the parameters have a quote that is not closed");
}

TEST(PosixLauncherChildren, TwoHundredStartsLeaveNoZombie)
{
    PosixLauncher launcher;
    std::vector<int> started;
    for (int i = 0; i < 200; ++i) {
        const LaunchResult result = launcher.launch({"/bin/true", "", "/bin/true", 1});
        ASSERT_TRUE(result.started) << result.reason;
        started.push_back(result.processId);
    }
    for (int pid : started) {  // wait until each has ended, leaving it uncollected
        // WNOWAIT waits for the end but leaves the child a zombie, so that collecting it is still
        // reapFinished's work. Without this wait some children might still be running and the
        // checks below would depend on timing.
        siginfo_t info{};
        ::waitid(P_PID, pid, &info, WEXITED | WNOWAIT);
    }
    launcher.reapFinished();
    // This asks the launcher's own list; the next check counts the real zombie children, so
    // forgetting a process without collecting it would still be caught.
    EXPECT_TRUE(launcher.running().empty());
    EXPECT_EQ(test::zombieChildren(), 0);
}

}  // namespace
}  // namespace quill
