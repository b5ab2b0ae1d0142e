<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>QObject</name>
    <message>
        <source>last start failed (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (made up for %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next start: %1
Last start: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Paused: only Run Task starts it until it is resumed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next starts: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quill::HistoryWindow</name>
    <message>
        <source>Starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output of the selected start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;older</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History of all tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Older starts are not shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Older starts are not shown: the window keeps the newest %1 events.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No output of this run was kept.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quill::TaskTray</name>
    <message>
        <source>Quillmorrow: no start ahead</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next: %1 at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Task &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quill::checks</name>
    <message>
        <source>its Exec= line names no program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has no Exec= line in its [Desktop Entry] group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its Exec= line has a quote that is not closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is larger than 1 MiB, far more than a .desktop file holds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not an executable file, a .desktop file or a .sh file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a relative path, with no settings folder to take it from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such program along PATH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no program is set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the program&apos;s path holds a NUL character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the parameters hold a NUL character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the parameters have a quote that is not closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Hour number selected for execution time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Minute number selected for execution time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program or shortcut selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That program path cannot be stored. Please choose a program whose full path has at most 249 characters, no line breaks and no blanks at either end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Those Command Line parameters cannot be stored. Please use at most 249 characters and no line breaks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The parameters have a quote that is not closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No task name given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That Task Name cannot be stored. Please use a name of at most 249 characters, without &quot;]&quot;, tabs, line breaks or other control characters, without blanks at either end, that does not begin with &quot;[&quot; or &quot;;&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That Task Name is the name of the settings file&apos;s own [General] section. Please use a different one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That Task Name is already in use. Please use a different one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Year given for Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Day given for Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Month given for Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Day of the Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This task is no longer in the task list: it was deleted or renamed while it was open here, so nothing was saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task was not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A maximum of 100 Tasks is allowed. You cannot add any more.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quill::descriptions</name>
    <message>
        <source>Every Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Weekday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Weekend Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 1st Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 1st Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 1st Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 1st Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 1st Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 1st Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 1st Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 2nd Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 2nd Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 2nd Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 2nd Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 2nd Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 2nd Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 2nd Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 3rd Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 3rd Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 3rd Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 3rd Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 3rd Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 3rd Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 3rd Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 4th Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 4th Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 4th Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 4th Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 4th Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 4th Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The 4th Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>January</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>February</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>March</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>April</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>May</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>June</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>July</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>August</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>September</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>October</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>November</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>December</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal, with Focus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimized, with Focus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximized, with Focus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal, without Focus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimized, without Focus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in Every Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day Number: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quill::frmAbout</name>
    <message>
        <source>About Quillmorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version 1.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright © 2026 the Quillmorrow authors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For updates and product information, check :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillmorrow at quillmorrow.example</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quill::frmEdit</name>
    <message>
        <source>Save &amp;Anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This task could not start now: %1.

Save it anyway? It will start once its program is there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On Wayland the style applies to programs whose window opens through XWayland, as on X11; a program with a native Wayland window opens as it opens itself.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Once, on this day: day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Once, on this day: month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At this time: hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At this time: minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Once, on this day: year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recurring:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recurring: in:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every month, on this day number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Program or Shortcut this task should execute:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any Command Line parameters:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The style of Window the Program should run in:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Name of this task:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When this task should be done:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At this time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the Program this task should Execute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut (*.desktop)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Batch File (*.sh)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The next starts of the rule as it stands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start when &amp;missed (once, as soon as it can)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quill::frmScriptcfg</name>
    <message>
        <source>&amp;New Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Run Task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Invisible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hides this window while the tasks go on starting; start Quillmorrow again to show it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task list has changed; nothing was done. Select the task again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task was not deleted: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task %1 (%2) could not be started: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings file %1 has problems:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>… and %1 more.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Res&amp;ume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;History…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task was not paused: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The task was not resumed: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quill::windowedRun</name>
    <message>
        <source>This window does not start any task.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
