/*
 * Reads the arguments into a CommandLine and builds the help text, both from one table of options.
 * parseCommandLine walks the arguments once: applyOption looks each option up and lets its table
 * entry write to the CommandLine, and the other arguments are gathered as words. Rules that join
 * several options are checked after the walk, so --json may stand before --list. A refusal is a
 * CommandLine too, with the action refuse and a finished error line; nothing is printed here.
 */
#include "app/commandline.h"

#include "platform/text/translation.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace quill {
namespace {

using Action = CommandLine::Action;

// One entry of the table. apply and refuse are plain function pointers, so their lambdas can
// capture nothing and work only on what they are passed. The last three members have defaults and
// are left out where those fit; an entry with a refuse function must spell out both flags before
// it.
struct Option {
    std::string_view name;       // with its leading "--"
    std::string_view valueName;  // shown in the usage; empty when the option takes no value
    std::string_view help;
    void (*apply)(CommandLine &line, const std::string &value);
    bool mayBeEmpty = false;  // an empty value is a value ("--args ''")
    bool forAdd = false;      // only with --add
    // Why a value is refused, after the option's name; nullptr for a value that is taken.
    const char *(*refuse)(const std::string &value) = nullptr;
};

// The --style names and the window-style codes they stand for; 0 for any other name. The
// style the list calls "Minimized, without Focus" is the one that keeps a window out of sight.
int windowStyleCode(const std::string &name)
{
    constexpr std::pair<std::string_view, int> kStyles[] = {
        {"normal", 1}, {"minimized", 2}, {"maximized", 3}, {"hidden", 5}};
    // The match is exact, so "Hidden" gives 0. No style may have the code 0, because --style's
    // refuse function reads 0 as an unknown name.
    for (const auto &[styleName, code] : kStyles)
        if (name == styleName)
            return code;
    return 0;
}

// The options that act on one named task.
void actOnTask(CommandLine &line, Action action, const std::string &name)
{
    // Both fields are overwritten, so the last such option counts: "--pause A --resume B" resumes
    // B and leaves A alone.
    line.action = action;
    line.taskName = name;
}

// The order here is the order of the help. QT_TRANSLATE_NOOP only marks a text for the translators
// and leaves the literal as it is; said() translates it when it is shown, so a new text needs
// both. Options that choose what to do set line.action, and the last one given wins.
const std::array kOptions{
    Option{"--settings", "FILE", QT_TRANSLATE_NOOP("quill::usage", "use FILE as the settings file"),
           [](CommandLine &line, const std::string &value) { line.settingsFile = value; }},
    Option{"--list", "", QT_TRANSLATE_NOOP("quill::usage", "print each task (or task NAME, given after it) with its next and last start, and exit"),
           [](CommandLine &line, const std::string &) { line.action = Action::list; }},
    Option{"--json", "", QT_TRANSLATE_NOOP("quill::usage", "with --list: print the tasks as a JSON array"),
           [](CommandLine &line, const std::string &) { line.json = true; }},
    Option{"--run", "NAME", QT_TRANSLATE_NOOP("quill::usage", "start task NAME now, whatever its rule, and exit"),
           [](CommandLine &line, const std::string &value) { actOnTask(line, Action::runTask, value); }},
    Option{"--stop", "NAME", QT_TRANSLATE_NOOP("quill::usage", "end the running program of task NAME, and exit"),
           [](CommandLine &line, const std::string &value) { actOnTask(line, Action::stopTask, value); }},
    Option{"--pause", "NAME", QT_TRANSLATE_NOOP("quill::usage", "keep task NAME from starting at its times until it is resumed"),
           [](CommandLine &line, const std::string &value) { actOnTask(line, Action::pause, value); }},
    Option{"--resume", "NAME", QT_TRANSLATE_NOOP("quill::usage", "let a paused task NAME start at its times again"),
           [](CommandLine &line, const std::string &value) { actOnTask(line, Action::resume, value); }},
    Option{"--edit", "", QT_TRANSLATE_NOOP("quill::usage", "edit the settings file in $VISUAL, $EDITOR, sensible-editor or vi; it is\n"
                                                           "                    checked and installed in one step"),
           [](CommandLine &line, const std::string &) { line.action = Action::edit; }},
    Option{"--add", "NAME", QT_TRANSLATE_NOOP("quill::usage", "add task NAME, given by --at, --on and --program"),
           [](CommandLine &line, const std::string &value) { actOnTask(line, Action::add, value); }},
    Option{"--at", "HH:MM", QT_TRANSLATE_NOOP("quill::usage", "with --add: the time of day"),
           [](CommandLine &line, const std::string &value) { line.newTask.at = value; }, false, true},
    Option{"--on", "RULE", QT_TRANSLATE_NOOP("quill::usage", "with --add: the rule as --list writes it: a date (DD-MM-YYYY, or\n"
                                                             "                    MM-DD-YYYY with American=1), \"Every Weekday\", \"The 2nd Friday\n"
                                                             "                    in March\", \"Day Number: 15\""),
           [](CommandLine &line, const std::string &value) { line.newTask.on = value; }, false, true},
    Option{"--program", "PATH", QT_TRANSLATE_NOOP("quill::usage", "with --add: the program to start"),
           [](CommandLine &line, const std::string &value) { line.newTask.program = value; }, false, true},
    Option{"--args", "TEXT", QT_TRANSLATE_NOOP("quill::usage", "with --add: its parameters"),
           [](CommandLine &line, const std::string &value) { line.newTask.args = value; }, true, true},
    Option{"--style", "STYLE", QT_TRANSLATE_NOOP("quill::usage", "with --add: normal (the default), minimized, maximized, or hidden\n"
                                                                 "                    (minimized, without focus)"),
           [](CommandLine &line, const std::string &value) { line.newTask.winStyle = windowStyleCode(value); },
           false, true,
           [](const std::string &value) -> const char * {
               // The text ends a sentence that applyOption begins: "option '--style' takes normal,
               // minimized, ...". It runs before apply, so the code 0 never reaches winStyle.
               return windowStyleCode(value) ? nullptr : QT_TRANSLATE_NOOP("quill::usage", "takes normal, minimized, maximized or hidden");
           }},
    Option{"--set", "KEY=VALUE", QT_TRANSLATE_NOOP("quill::usage", "with --add: one more key of the task (Paused, CatchUp, Repeat, RepeatUntil, Weekdays, OrLastDay, From, Until, EveryWeeks, IfRunning, StopAfter, Retry, RetryEvery, KeepAwake, CatchUpWithin); repeatable"),
           [](CommandLine &line, const std::string &value) { line.newTask.keys.push_back(value); }, false, true,
           [](const std::string &value) -> const char * {
               // Only the '=' is looked for here; readSettings judges the key and the value later.
               // Both "--set Paused=1" and "--set=Paused=1" arrive as "Paused=1", because
               // applyOption cuts at the first '=' alone.
               return value.find('=') == std::string::npos ? QT_TRANSLATE_NOOP("quill::usage", "needs a value: --set KEY=VALUE") : nullptr;
           }},
    Option{"--delete", "NAME", QT_TRANSLATE_NOOP("quill::usage", "delete task NAME, as Delete Task does"),
           [](CommandLine &line, const std::string &value) { actOnTask(line, Action::deleteTask, value); }},
    Option{"--export", "", QT_TRANSLATE_NOOP("quill::usage", "print every task, with its keys as stored, as JSON"),
           [](CommandLine &line, const std::string &) { line.action = Action::exportTasks; }},
    Option{"--import", "FILE", QT_TRANSLATE_NOOP("quill::usage", "add the tasks of FILE (\"-\": standard input) as --export writes them,\n"
                                                                 "                    all or none"),
           [](CommandLine &line, const std::string &value) {
               // The value is a file and not a task, so actOnTask does not fit and taskName stays
               // empty.
               line.action = Action::importTasks;
               line.importFile = value;
           }},
    Option{"--help", "", QT_TRANSLATE_NOOP("quill::usage", "show this help and exit"),
           [](CommandLine &line, const std::string &) { line.action = Action::help; }},
    Option{"--version", "", QT_TRANSLATE_NOOP("quill::usage", "show the version and exit"),
           [](CommandLine &line, const std::string &) { line.action = Action::version; }},
};

// Names must match in full, with no shortened forms. The pointer leads into kOptions and stays
// valid for the whole run; nullptr means there is no such option.
const Option *findOption(std::string_view name)
{
    const auto found = std::find_if(kOptions.begin(), kOptions.end(),
                                    [&](const Option &option) { return option.name == name; });
    return found == kOptions.end() ? nullptr : &*found;
}

std::string lowerCase(std::string word)
{
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold for bytes above 0x7F.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return word;
}

// A text of the help or of a refusal, in the user's language.
std::string said(const char *text) { return translated("quill::usage", text); }

std::string refusal(const std::string &why)
{
    // A whole line comes out, as in "quillmorrow: unknown option '--foo' (see quillmorrow
    // --help)".
    return "quillmorrow: " + withArgs(said(QT_TRANSLATE_NOOP("quill::usage", "%1 (see quillmorrow --help)")), {why}) + "\n";
}

CommandLine refused(const std::string &why)
{
    // A fresh CommandLine is used, so nothing that earlier options had set goes along with the
    // refusal.
    CommandLine line;
    line.action = Action::refuse;
    line.error = refusal(why);
    return line;
}

bool isOption(std::string_view argument)
{
    // A lone "-" and an empty argument are words. One dash is enough to count as an option, so
    // "-x" is refused as unknown instead of passing as a word.
    return argument.size() > 1 && argument.front() == '-';
}

struct AppliedOption {
    std::string error;  // why the option was refused; empty when it was applied
    explicit operator bool() const { return error.empty(); }
};

// Applies the option argv[i], whose value follows "=" or is the next argument (then i moves
// on to it).
AppliedOption applyOption(CommandLine &line, int argc, const char *const *argv, int &i)
{
    const std::string argument = argv[i];
    // Without an '=', find gives npos and substr takes the whole argument as the name.
    // "--args=a=b" is the option --args with the value "a=b".
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const Option *option = findOption(name);
    if (!option)
        return {withArgs(said(QT_TRANSLATE_NOOP("quill::usage", "unknown option '%1'")), {name})};
    const bool takesValue = !option->valueName.empty();
    // Even an empty value is refused here: "--list=" fails although nothing follows the '='.
    if (!takesValue && equals != std::string::npos)
        return {withArgs(said(QT_TRANSLATE_NOOP("quill::usage", "option '%1' takes no value")), {name})};
    std::string value;
    // The next argument is taken whatever it looks like, so "--args --list" makes "--list" the
    // parameter text. Moving i also moves the caller's loop, which would otherwise read the value
    // again as an option or a word. With no argument left the value stays empty, and the next
    // check decides whether that will do.
    if (equals != std::string::npos)
        value = argument.substr(equals + 1);
    else if (takesValue && i + 1 < argc)
        value = argv[++i];
    // %1 stands twice in the text, which gives "option '--run' needs a value: --run NAME".
    if (takesValue && value.empty() && !option->mayBeEmpty)
        return {withArgs(said(QT_TRANSLATE_NOOP("quill::usage", "option '%1' needs a value: %1 %2")), {name, std::string(option->valueName)})};
    if (const char *why = option->refuse ? option->refuse(value) : nullptr)
        return {withArgs(said(QT_TRANSLATE_NOOP("quill::usage", "option '%1' %2")), {name, said(why)})};
    option->apply(line, value);
    // Recorded only after the value was taken, in the order given, so that checkedAdd can tell
    // that a field was given and name it.
    if (option->forAdd)
        line.newTask.givenOptions.push_back(name);
    return {};
}

// --at, --on, --program and the other fields of a new task go with --add, and --add needs the
// first three.
CommandLine checkedAdd(CommandLine line)
{
    if (line.action != Action::add) {
        // The first such option is the one named: "--at 08:00 --on RULE" without --add complains
        // of --at.
        if (!line.newTask.givenOptions.empty())
            return refused(withArgs(said(QT_TRANSLATE_NOOP("quill::usage", "option '%1' goes with --add")), {line.newTask.givenOptions.front()}));
        return line;
    }
    // All that is missing is said at once: --add with only --on gives "--add needs --at,
    // --program". An empty field means the option was not given, since applyOption refuses an
    // empty value for these three.
    std::string missing;
    for (const auto &[name, value] : {std::pair{"--at", &line.newTask.at}, std::pair{"--on", &line.newTask.on},
                                      std::pair{"--program", &line.newTask.program}})
        if (value->empty())
            missing += std::string(missing.empty() ? "" : ", ") + name;
    if (!missing.empty())
        return refused(withArgs(said(QT_TRANSLATE_NOOP("quill::usage", "--add needs %1")), {missing}));
    return line;
}

// After --list, a word names the one task to list.
CommandLine withListedName(CommandLine line, const std::vector<std::string> &words)
{
    if (words.size() > 1)
        return refused(said(QT_TRANSLATE_NOOP("quill::usage", "--list takes one task name at most")));
    if (words.size() == 1)
        line.taskName = words.front();
    return line;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char *const *argv)
{
    CommandLine line;
    std::vector<std::string> words;
    bool optionsEnded = false;
    // argv[0] is the program's own name, so the walk starts at 1. applyOption may move i past a
    // value.
    for (int i = 1; i < argc; ++i) {
        if (optionsEnded || !isOption(argv[i])) {
            words.emplace_back(argv[i]);
        } else if (std::string_view(argv[i]) == "--") {
            // This must be tested before applyOption, which would refuse "--" as an unknown
            // option. From here on even "--list" is a word, so a listed task's name may begin with
            // a dash.
            optionsEnded = true;
        } else if (const AppliedOption applied = applyOption(line, argc, argv, i); !applied) {
            return refused(applied.error);
        }
    }
    // This can be judged only now, as --list may follow --json and a later option may have
    // replaced the action.
    if (line.json && line.action != Action::list)
        return refused(said(QT_TRANSLATE_NOOP("quill::usage", "option '--json' goes with --list")));
    if (line.action == Action::list)
        return withListedName(line, words);
    // checkedAdd is called without --add as well when one of its fields was given, so that it can
    // refuse that field.
    if (line.action == Action::add || !line.newTask.givenOptions.empty())
        return checkedAdd(line);
    // Exactly one word counts: "INVISIBLE" does, "invisible now" does not, and no words leave it
    // false.
    line.invisible = words.size() == 1 && lowerCase(words.front()) == "invisible";
    return line;
}

std::string usageText()
{
    // These synopsis lines stay outside said() and read the same in every language; the sentences
    // after them are translated.
    std::string text = std::string("Usage: quillmorrow [OPTION]... [invisible]\n"
                                   "  or:  quillmorrow [--settings FILE] --list [--json] [NAME]\n"
                                   "  or:  quillmorrow [--settings FILE] --run|--stop|--pause|--resume|--delete NAME\n"
                                   "  or:  quillmorrow [--settings FILE] --edit | --export | --import FILE|-\n"
                                   "  or:  quillmorrow [--settings FILE] --add NAME --at HH:MM --on RULE --program PATH\n"
                                   "         [--args TEXT] [--style normal|minimized|maximized|hidden] [--set KEY=VALUE]...\n")
        + said(QT_TRANSLATE_NOOP("quill::usage", "Starts programs at set times. With the single word \"invisible\" it\n"
                                                 "runs without a window and needs no display.\n\nOptions:\n"));
    for (const Option &option : kOptions) {
        std::string left = "  " + std::string(option.name);
        if (!option.valueName.empty())
            left += " " + std::string(option.valueName);
        // Help texts begin at column 20, or two spaces after a longer option. "  --list" has 8
        // characters and "  --set KEY=VALUE" has 17, so both are filled up to 20. The texts that
        // run over several lines indent their later lines by hand to that column, so a new width
        // means changing them too.
        left.resize(std::max<std::size_t>(left.size() + 2, 20), ' ');
        // data() is enough because each help text is a string literal and so ends in a null
        // character.
        text += left + said(option.help.data()) + "\n";
    }
    text += "\n";
    text += said(QT_TRANSLATE_NOOP("quill::usage", "The settings file is QUILLMO.INI beside the program when that file exists or the\n"
                                                   "program's folder is writable, else ~/.config/quillmorrow/QUILLMO.INI.\n"
                                                   "\n--edit checks every task as the editor does, and the file's own rules (the\n"
                                                   "name list, NoTasks, each key and its value, nothing given twice). It says\n"
                                                   "\"quillmorrow: installed N tasks\" or \"quillmorrow: no changes made\"; a problem\n"
                                                   "is said as <copy>:<line>: <task name>: <message>, and on a terminal it asks\n"
                                                   "\"Edit again? (y/n)\". Otherwise the settings file is left as it was and the copy\n"
                                                   "kept, its path said; so too when the file was changed meanwhile, or the editor\n"
                                                   "failed.\n"
                                                   "--add and --import say the editor's message for a task that fails a check\n"
                                                   "(--import: <file>: <task name>: <message>) and write nothing; --import refuses\n"
                                                   "names in use (\"already in use: NAME, ...\") and says \"imported N tasks\".\n"
                                                   "A name the settings file does not hold: \"no task named 'NAME' in FILE\".\n"
                                                   "\nExit status: 0 on success (--edit: also when nothing changed); 1 when a task\n"
                                                   "fails a check, an edit is not installed, a task is not found, the settings\n"
                                                   "file cannot be read or written, the list cannot be written, or another copy\n"
                                                   "already schedules its tasks; 2 for a refused option or a display that cannot\n"
                                                   "be reached.\n"));
    return text;
}

std::string versionText()
{
    // QUILL_VERSION has to be a string literal from the build, as the compiler joins it with its
    // neighbours.
    return "quillmorrow " QUILL_VERSION "\n";
}

}  // namespace quill
