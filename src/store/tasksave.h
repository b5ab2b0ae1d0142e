#pragma once
// The editor's "&Save": the checks of a task's fields and the writing of the task. No window is
// involved; the editor hands over what its controls hold.

#include "platform/ini/profile.h"
#include "store/appstate.h"
#include "store/scheduleoptions.h"

#include "store/runpolicy.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// What the editor's controls hold when Save runs, as typed and chosen.
struct TaskForm {
    std::string hour;                 // txttim(0)
    std::string minute;               // txttim(1)
    int rule = 0;                     // the TaskTypeCode of the selected option; 0 for none
    std::array<std::string, 3> date;  // txtdte(0), txtdte(1), txtdte(2): day and month in the
                                      // order AmericanDates gives, then the year
    int every = 0;                    // recurrence code: position in cmbRecur(0) + 1
    int in = 0;                       // month code: position in cmbRecur(1) + 1
    std::string dayNo;                // txtmnthday
    std::string path;                 // the file name the file chooser holds
    std::string cmdLine;              // txtCmdline
    int winStyle = 0;                 // window-style code: position in cmbWindow + 1
    std::string name;                 // txtTaskName
    // For an edited task: the name Task<EditTaskNo> held when the editor opened it. The task is
    // saved where the list holds that name when Save runs, so a task that another copy of the
    // program moved is still saved into its own entry; one whose name the list no longer holds
    // is refused rather than written over another task's entry.
    std::optional<std::string> openedName;
    // The "start when missed" check box: CatchUp=1 or 0. Nothing leaves the key as it is.
    std::optional<bool> catchUp = {};
    // The "Schedule options" dialog's fields as typed (Repeat, Weekdays, From ...): checked with
    // the rest and written, the keys not set taken out. Nothing leaves the keys as they are.
    std::optional<ScheduleOptionTexts> scheduleOptions = {};
    // The run's policy as the editor's fields give it (runpolicyfields.h). Nothing keeps the
    // policy the task had, under its new name too.
    std::optional<RunPolicy> runPolicy = {};
};

// The number the task is saved under: for a new task (NewTask = 1) the number after the last
// line of the list `doc` gives (taskCountIn + 1, which is NoTasks + 1 in a sound file); for an edited task the number at which `doc` holds its opened name (EditTaskNo while the
// name still stands there), or nothing when the list no longer holds it; EditTaskNo for a form
// without an opened name.
std::optional<int> taskNumberFor(const IniDocument &doc, const AppState &state, const TaskForm &form);

struct TaskCheck {
    std::string error;  // the message of the first check the form fails; empty when it passes
    explicit operator bool() const { return error.empty(); }
};

// The form's checks, in order: hour (whole number 0 to 23), minute (0 to 59), path given, path
// storable, parameters storable, parameters with every quote closed, name given, name storable (no control characters either), name
// not "General" (the list's own section; letter case aside), name not used by another task of
// `doc` (letter case aside), then for Type 1 the date (year a whole number, day 1 to the month's
// length with every fourth year a leap year, month 1 to 12) and for Type 3 the day number (1 to
// 31), then the schedule options, when the form has them (scheduleoptions.h). Fields that do
// not read as whole numbers fail their own check.
TaskCheck checkTask(const IniDocument &doc, const TaskForm &form, int taskNo, int americanDates);

// The key of the task's section whose value a failed check is about ("Time", "Path", "DateDay"
// ...), kNameChecked for the checks of the name (which [General] holds), or empty for a check
// about none in particular.
inline constexpr std::string_view kNameChecked = "Task";
std::string_view keyOfCheck(const TaskCheck &check);

// Writes a checked form as task `taskNo` into `doc`: the rule's keys (none when no rule is
// selected), Time, Path, CmdLine, WinStyle (and CatchUp, when it is on or the section has it;
// the schedule options' keys, when the form has them)
// into the section named by the task; then, for a new
// task, [General] NoTasks = taskNo; then [General] Task<taskNo> = the name.
ProfileStatus writeTask(IniDocument &doc, const TaskForm &form, int taskNo, bool newTask,
                        int americanDates);

struct SaveOutcome {
    enum class Result {
        saved,
        refused,
        failed
    };
    Result result = Result::saved;
    std::string message;  // for refused and failed: the text to show the user
    int taskNo = 0;       // for saved: the number the task was saved under
};

// Finds the task's number, checks the form and writes it to the settings file as one
// replacement of the file, under the file's lock. The number of a new task, the limit of 100
// tasks and the name check use the file as it is inside the lock, so a second copy of the
// program saving at the same moment cannot take the same number or name, nor bring the list
// past 100 tasks (that save is refused with kTooManyTasks). A name list that does not agree
// with the file's sections is written again first, from what the file holds (namelist.h), and
// the task is saved into that list. A refused or failed save leaves the file exactly as it was.
SaveOutcome saveTask(const AppState &state, const TaskForm &form);

}  // namespace quill
