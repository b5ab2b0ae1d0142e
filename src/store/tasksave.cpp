#include "store/tasksave.h"

#include "platform/ini/textcapacity.h"
#include "platform/launch/shellwords.h"
#include "platform/text/translation.h"
#include "store/dateorder.h"
#include "store/descriptions.h"
#include "store/namelist.h"
#include "store/rulecodes.h"
#include "store/taskfile.h"
#include "store/taskflags.h"

#include <algorithm>

namespace quill {
namespace {

constexpr const char *kBadHour = QT_TRANSLATE_NOOP(
    "quill::checks", "Invalid Hour number selected for execution time");
constexpr const char *kBadMinute = QT_TRANSLATE_NOOP(
    "quill::checks", "Invalid Minute number selected for execution time");
constexpr const char *kNoPath = QT_TRANSLATE_NOOP(
    "quill::checks", "No program or shortcut selected");
constexpr const char *kBadPath = QT_TRANSLATE_NOOP(
    "quill::checks",
    "That program path cannot be stored. Please choose a program whose full path has at most "
    "249 characters, no line breaks and no blanks at either end.");
constexpr const char *kBadCmdLine = QT_TRANSLATE_NOOP(
    "quill::checks",
    "Those Command Line parameters cannot be stored. Please use at most 249 characters and no "
    "line breaks.");
constexpr const char *kOpenQuote = QT_TRANSLATE_NOOP(
    "quill::checks", "The parameters have a quote that is not closed");
constexpr const char *kNoName = QT_TRANSLATE_NOOP(
    "quill::checks", "No task name given");
constexpr const char *kBadName = QT_TRANSLATE_NOOP(
    "quill::checks",
    "That Task Name cannot be stored. Please use a name of at most 249 characters, without \"]\", "
    "tabs, line breaks or other control characters, without blanks at either end, that does not "
    "begin with \"[\" or \";\".");
constexpr const char *kReservedName = QT_TRANSLATE_NOOP(
    "quill::checks",
    "That Task Name is the name of the settings file's own [General] section. Please use a "
    "different one.");
constexpr const char *kNameInUse = QT_TRANSLATE_NOOP(
    "quill::checks", "That Task Name is already in use. Please use a different one.");
constexpr const char *kBadYear = QT_TRANSLATE_NOOP(
    "quill::checks", "Invalid Year given for Date");
constexpr const char *kBadDay = QT_TRANSLATE_NOOP(
    "quill::checks", "Invalid Day given for Date");
constexpr const char *kBadMonth = QT_TRANSLATE_NOOP(
    "quill::checks", "Invalid Month given for Date");
constexpr const char *kBadDayNo = QT_TRANSLATE_NOOP(
    "quill::checks", "Invalid Day of the Month");
constexpr const char *kTaskGone = QT_TRANSLATE_NOOP(
    "quill::checks",
    "This task is no longer in the task list: it was deleted or renamed while it was open here, "
    "so nothing was saved.");

// Longer values would be read back cut (counted in characters, as the readers count).
constexpr std::size_t kMaxStoredLength = kTextCapacity - 1;

bool inRange(const std::string &text, int low, int high)
{
    const auto value = toInteger(text);
    return value && *value >= low && *value <= high;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The file holds the value faithfully: it is read back whole and unchanged.
bool isStorableValue(const std::string &value, bool blanksAtEndsMatter)
{
    const bool blankAtEnd = !value.empty() && (isBlank(value.front()) || isBlank(value.back()));
    return IniDocument::isValidValue(value) && characterCount(value) <= kMaxStoredLength
        && !(blanksAtEndsMatter && blankAtEnd);
}

// C0 controls, DEL, and the C1 controls as UTF-8 encodes them (U+0080 to U+009F).
bool holdsControlCharacter(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size()
            && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (byte < 0x20 || byte == 0x7F || c1)
            return true;
    }
    return false;
}

// The name is both a section's name and a value of [General], and it is shown as one column
// of the list line and of --list, whose fields a tab separates.
bool isStorableName(const std::string &name)
{
    return IniDocument::isValidSection(name) && characterCount(name) <= kMaxStoredLength
        && name.front() != '[' && name.front() != ';' && !holdsControlCharacter(name);
}

// A task of that name would write its keys among the list's own.
bool isReservedName(const std::string &name) { return IniDocument::sameName(name, kGeneral); }

// Names that differ only in letter case would share one section.
bool nameInUse(const IniDocument &doc, const std::string &name, int taskNo)
{
    const int count = taskCountIn(doc);
    for (int i = 1; i <= count; ++i)
        if (i != taskNo
            && IniDocument::sameName(profileString(doc, kGeneral, taskKey(i), "", kTextCapacity), name))
            return true;
    return false;
}

// Every fourth year is a leap year, the century years included.
int monthLength(std::optional<int> month, int year)
{
    switch (month.value_or(0)) {
    case 2: return year % 4 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
    }
}

TaskCheck checkDate(const std::array<std::string, 3> &date, int americanDates)
{
    const auto year = toInteger(date[2]);
    if (!year)
        return {kBadYear};
    const auto day = toInteger(americanDates == 1 ? date[1] : date[0]);
    const auto month = toInteger(americanDates == 1 ? date[0] : date[1]);
    if (!day || *day < 1 || *day > monthLength(month, *year))
        return {kBadDay};
    if (!month || *month < 1 || *month > 12)
        return {kBadMonth};
    return {};
}

ScheduleOptionsRead optionsOf(const TaskForm &form)
{
    const int time = toInteger(form.hour).value_or(0) * 60 + toInteger(form.minute).value_or(0);
    return parseScheduleOptions(form.scheduleOptions.value_or(ScheduleOptionTexts{}), time);
}

std::string wholeNumber(const std::string &text) { return std::to_string(toInteger(text).value_or(0)); }

// Applies writes in order until the first one that fails.
class Writes {
public:
    explicit Writes(IniDocument &doc) : doc_(doc) {}
    void set(const std::string &section, const std::string &key, const std::string &value)
    {
        if (status_)
            status_ = setProfileValue(doc_, section, key, value);
    }
    ProfileStatus status() const { return status_; }

private:
    IniDocument &doc_;
    ProfileStatus status_;
};

void writeRule(Writes &writes, const TaskForm &form, int americanDates)
{
    const std::string &section = form.name;
    if (form.rule == kOnceType) {
        writes.set(section, "Type", std::to_string(kOnceType));
        if (americanDates == 1) {
            writes.set(section, "DateMonth", wholeNumber(form.date[0]));
            writes.set(section, "DateDay", wholeNumber(form.date[1]));
        } else {
            writes.set(section, "DateDay", wholeNumber(form.date[0]));
            writes.set(section, "DateMonth", wholeNumber(form.date[1]));
        }
        writes.set(section, "DateYear", wholeNumber(form.date[2]));
    } else if (form.rule == kRecurringType) {
        writes.set(section, "Type", std::to_string(kRecurringType));
        writes.set(section, "Every", std::to_string(form.every));
        writes.set(section, "In", std::to_string(form.in));
    } else if (form.rule == kDayNumberType) {
        writes.set(section, "Type", std::to_string(kDayNumberType));
        writes.set(section, "DayNo", wholeNumber(form.dayNo));
    }
}

bool holdsName(const IniDocument &doc, int taskNo, const std::string &name)
{
    return profileString(doc, kGeneral, taskKey(taskNo), "", kTextCapacity) == name;
}

// Where the list holds `name` now: at `hint` while it still stands there, else its first place.
std::optional<int> numberHolding(const IniDocument &doc, const std::string &name, int hint)
{
    const int count = taskCountIn(doc);
    if (hint >= 1 && hint <= count && holdsName(doc, hint, name))
        return hint;
    for (int i = 1; i <= count && !name.empty(); ++i)
        if (holdsName(doc, i, name))
            return i;
    return std::nullopt;
}

}  // namespace

std::optional<int> taskNumberFor(const IniDocument &doc, const AppState &state, const TaskForm &form)
{
    if (state.NewTask == 1)
        return taskCountIn(doc) + 1;
    if (!form.openedName)
        return state.EditTaskNo;
    return numberHolding(doc, *form.openedName, state.EditTaskNo);
}

TaskCheck checkTask(const IniDocument &doc, const TaskForm &form, int taskNo, int americanDates)
{
    if (!inRange(form.hour, 0, 23))
        return {kBadHour};
    if (!inRange(form.minute, 0, 59))
        return {kBadMinute};
    if (form.path.empty())
        return {kNoPath};
    if (!isStorableValue(form.path, true))
        return {kBadPath};
    if (!isStorableValue(form.cmdLine, false))
        return {kBadCmdLine};
    // The parameters are split into words at every start; a task whose split fails never starts.
    if (!splitShellWords(form.cmdLine))
        return {kOpenQuote};
    if (form.name.empty())
        return {kNoName};
    if (!isStorableName(form.name))
        return {kBadName};
    if (isReservedName(form.name))
        return {kReservedName};
    if (nameInUse(doc, form.name, taskNo))
        return {kNameInUse};
    if (form.rule == kOnceType)
        if (TaskCheck date = checkDate(form.date, americanDates); !date)
            return date;
    if (form.rule == kDayNumberType && !inRange(form.dayNo, 1, kLastDayNo))
        return {kBadDayNo};
    if (form.scheduleOptions)
        if (const ScheduleOptionsRead options = optionsOf(form); !options)
            return {options.faults.front().message};
    return {};
}

std::string_view keyOfCheck(const TaskCheck &check)
{
    static const std::pair<const char *, std::string_view> kKeys[] = {
        {kBadHour, "Time"},
        {kBadMinute, "Time"},
        {kNoPath, "Path"},
        {kBadPath, "Path"},
        {kBadCmdLine, "CmdLine"},
        {kNoName, kNameChecked},
        {kBadName, kNameChecked},
        {kReservedName, kNameChecked},
        {kNameInUse, kNameChecked},
        {kBadYear, "DateYear"},
        {kBadDay, "DateDay"},
        {kBadMonth, "DateMonth"},
        {kBadDayNo, "DayNo"},
    };
    for (const auto &[message, key] : kKeys)
        if (check.error == message)
            return key;
    return {};
}

ProfileStatus writeTask(IniDocument &doc, const TaskForm &form, int taskNo, bool newTask,
                        int americanDates)
{
    // A new file keeps the order its first task's date was given in (dateorder.h); without the
    // key a file reads day first.
    const bool writeDateOrder = americanDates == 1 && isNewSettingsFile(doc) && !doc.value(kGeneral, "American");
    Writes writes(doc);
    if (writeDateOrder)
        writes.set(kGeneral, "American", "1");
    writeRule(writes, form, americanDates);
    const std::string &section = form.name;
    // Two digits each, as the readers take the hour and the minute from fixed places.
    writes.set(section, "Time", twoDigits(toInteger(form.hour).value_or(0)) + ":" + twoDigits(toInteger(form.minute).value_or(0)));
    writes.set(section, "Path", form.path);
    writes.set(section, "CmdLine", form.cmdLine);
    writes.set(section, "WinStyle", std::to_string(form.winStyle));
    // A task that never had the key gets none, so the file holds only the keys every reader knows.
    if (form.catchUp && (*form.catchUp || doc.value(section, kCatchUpKey)))
        writes.set(section, kCatchUpKey, *form.catchUp ? "1" : "0");
    // An edited task stays paused under a new name; a new task never takes the pause of a
    // deleted task's section that had its name.
    const bool paused = !newTask && form.openedName && taskFlag(doc, *form.openedName, kPausedKey);
    if (paused || doc.value(section, kPausedKey))
        writes.set(section, kPausedKey, paused ? "1" : "0");
    if (form.scheduleOptions && writes.status() && !writeScheduleOptions(doc, section, optionsOf(form).options))
        return ProfileStatus::failure("the schedule options could not be written");
    const RunPolicy current = readRunPolicy(doc, section);
    const RunPolicy opened =
        !newTask && form.openedName ? readRunPolicy(doc, *form.openedName) : RunPolicy{};
    for (const auto &[key, value] : runPolicyWrites(form.runPolicy.value_or(opened), current))
        writes.set(section, key, value);
    if (newTask)
        writes.set(kGeneral, "NoTasks", std::to_string(taskNo));
    writes.set(kGeneral, taskKey(taskNo), form.name);
    return writes.status();
}

SaveOutcome saveTask(const AppState &state, const TaskForm &form)
{
    using Result = SaveOutcome::Result;
    const std::string file = state.settingsFile();
    // Before the checks, so that an edited task that moved is checked, and later written, under
    // its new number; the name check then never finds the task's own name taken.
    auto checkAt = [&](const IniDocument &doc, std::optional<int> &taskNo) -> TaskCheck {
        taskNo = taskNumberFor(doc, state, form);
        if (!taskNo)
            return {kTaskGone};
        // Another copy may have filled the list since the New button counted its lines.
        if (state.NewTask == 1 && *taskNo > kMaxTasks)
            return {kTooManyTasks};
        return checkTask(doc, form, *taskNo, state.AmericanDates);
    };
    // First on a snapshot, so that bad input is named even when the file cannot be written.
    // Both see a damaged name list as the save will write it again, so that no task the loader
    // left out is stranded and the numbers and names are those of the list written.
    std::optional<int> taskNo;
    IniDocument snapshot = readProfile(file);
    rebuildNameList(snapshot);
    if (const TaskCheck check = checkAt(snapshot, taskNo); !check)
        return {Result::refused, check.error, 0};

    if (const SettingsFolder folder = makeSettingsFolder(state.settings); !folder)
        return {Result::failed, std::string(QT_TRANSLATE_NOOP("quill::checks", "The task was not saved")) + ": " + folder.error, 0};
    TaskCheck check;
    const ProfileStatus status = updateProfile(file, [&](IniDocument &doc) {
        if (ProfileStatus rebuilt = rebuildNameList(doc); !rebuilt)
            return rebuilt;
        check = checkAt(doc, taskNo);
        if (!check)
            return ProfileStatus::failure(check.error);
        return writeTask(doc, form, *taskNo, state.NewTask == 1, state.AmericanDates);
    });
    if (!check)
        return {Result::refused, check.error, 0};
    if (!status)
        return {Result::failed, std::string(QT_TRANSLATE_NOOP("quill::checks", "The task was not saved")) + ": " + status.error, 0};
    return {Result::saved, {}, *taskNo};
}

}  // namespace quill
