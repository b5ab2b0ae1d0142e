<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QObject</name>
    <message>
        <source>last start failed (%1)</source>
        <translation>letzter Start fehlgeschlagen (%1)</translation>
    </message>
    <message>
        <source> (made up for %1)</source>
        <translation> (nachgeholt für %1)</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>, paused</source>
        <translation>, angehalten</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>Next start: %1
Last start: %2</source>
        <translation>Nächster Start: %1
Letzter Start: %2</translation>
    </message>
    <message>
        <source>
Paused: only Run Task starts it until it is resumed</source>
        <translation>
Angehalten: bis zum Fortsetzen startet sie nur „Aufgabe ausführen“</translation>
    </message>
    <message>
        <source>Next starts: %1</source>
        <translation>Nächste Starts: %1</translation>
    </message>
</context>
<context>
    <name>quill::DesktopNotices</name>
    <message>
        <source>%1 at %2</source>
        <translation>%1 um %2</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
</context>
<context>
    <name>quill::HistoryWindow</name>
    <message>
        <source>Starts</source>
        <translation>Startliste</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Aufgabe</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Run time</source>
        <translation>Laufzeit</translation>
    </message>
    <message>
        <source>Output of the selected start</source>
        <translation>Ausgabe des gewählten Starts</translation>
    </message>
    <message>
        <source>Show &amp;older</source>
        <translation>&amp;Ältere anzeigen</translation>
    </message>
    <message>
        <source>History of all tasks</source>
        <translation>Verlauf aller Aufgaben</translation>
    </message>
    <message>
        <source>History of %1</source>
        <translation>Verlauf von %1</translation>
    </message>
    <message>
        <source>Older starts are not shown.</source>
        <translation>Ältere Starts werden nicht angezeigt.</translation>
    </message>
    <message>
        <source>Older starts are not shown: the window keeps the newest %1 events.</source>
        <translation>Ältere Starts werden nicht angezeigt: Das Fenster behält die neuesten %1 Ereignisse.</translation>
    </message>
    <message>
        <source>No output of this run was kept.</source>
        <translation>Von diesem Lauf wurde keine Ausgabe aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>quill::RunPolicyFields</name>
    <message>
        <source>Kee&amp;p the computer awake while it runs</source>
        <translation>Com&amp;puter wach halten, solange die Aufgabe läuft</translation>
    </message>
    <message>
        <source>never</source>
        <translation>nie</translation>
    </message>
    <message>
        <source>Invalid number of minutes given for Stop after (1 to 10080)</source>
        <translation>Ungültige Minutenzahl für „Beenden nach“ (1 bis 10080)</translation>
    </message>
    <message>
        <source>Invalid number of tries given for Retry (1 to 10)</source>
        <translation>Ungültige Anzahl der Versuche für „Erneut versuchen“ (1 bis 10)</translation>
    </message>
    <message>
        <source>Invalid number of minutes given for Retry every (1 to 1440)</source>
        <translation>Ungültige Minutenzahl für „Abstand zwischen den Versuchen“ (1 bis 1440)</translation>
    </message>
    <message>
        <source>31 days</source>
        <translation>31 Tage</translation>
    </message>
    <message>
        <source>Invalid number of hours given for Make up within (1 to 744)</source>
        <translation>Ungültige Stundenzahl für „Nachholen innerhalb von“ (1 bis 744)</translation>
    </message>
    <message>
        <source>Start another</source>
        <translation>Zusätzlich starten</translation>
    </message>
    <message>
        <source>Skip this start</source>
        <translation>Diesen Start auslassen</translation>
    </message>
    <message>
        <source>Stop it, then start</source>
        <translation>Beenden, dann neu starten</translation>
    </message>
    <message>
        <source>If it is &amp;still running:</source>
        <translation>&amp;Falls die Aufgabe noch läuft:</translation>
    </message>
    <message>
        <source>S&amp;top it after (minutes):</source>
        <translation>Beenden &amp;nach (Minuten):</translation>
    </message>
    <message>
        <source>If it fails, try &amp;again (times):</source>
        <translation>Nach einem Fehlschlag &amp;erneut versuchen (Anzahl):</translation>
    </message>
    <message>
        <source>Try again &amp;every (minutes):</source>
        <translation>Abstan&amp;d zwischen den Versuchen (Minuten):</translation>
    </message>
    <message>
        <source>&amp;Make up a missed start within (hours):</source>
        <translation>Verpassten Start nac&amp;hholen innerhalb von (Stunden):</translation>
    </message>
</context>
<context>
    <name>quill::ScheduleOptionsDialog</name>
    <message>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>So</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>Schedule options</source>
        <translation>Zeitplanoptionen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>When it starts</source>
        <translation>Wann die Aufgabe startet</translation>
    </message>
    <message>
        <source>&amp;Repeat every (minutes, 1 to 720):</source>
        <translation>&amp;Wiederholen alle n Minuten (1 bis 720):</translation>
    </message>
    <message>
        <source>Repeat every, in minutes</source>
        <translation>Abstand der Wiederholungen, in Minuten</translation>
    </message>
    <message>
        <source>Repeat &amp;until (HH:MM):</source>
        <translation>Wiederholen &amp;bis (HH:MM):</translation>
    </message>
    <message>
        <source>Repeat until, a time of day</source>
        <translation>Wiederholen bis, eine Uhrzeit</translation>
    </message>
    <message>
        <source>Only on these &amp;weekdays:</source>
        <translation>Nur an diesen Wochen&amp;tagen:</translation>
    </message>
    <message>
        <source>With a day number: or the &amp;last day of a shorter month</source>
        <translation>Bei Monatstag: oder am &amp;letzten Tag eines kürzeren Monats</translation>
    </message>
    <message>
        <source>&amp;From (YYYY-MM-DD):</source>
        <translation>&amp;Von (JJJJ-MM-TT):</translation>
    </message>
    <message>
        <source>From, the first date</source>
        <translation>Von, das erste Datum</translation>
    </message>
    <message>
        <source>U&amp;ntil (YYYY-MM-DD):</source>
        <translation>Bi&amp;s (JJJJ-MM-TT):</translation>
    </message>
    <message>
        <source>Until, the last date</source>
        <translation>Bis, das letzte Datum</translation>
    </message>
    <message>
        <source>Every n wee&amp;ks from From (2 to 52):</source>
        <translation>Nur jede n-te Wo&amp;che ab „Von“ (2 bis 52):</translation>
    </message>
    <message>
        <source>Every how many weeks, counted from the week of From</source>
        <translation>Jede wievielte Woche, gezählt ab der Woche von „Von“</translation>
    </message>
</context>
<context>
    <name>quill::TaskTray</name>
    <message>
        <source>Quillmorrow: no start ahead</source>
        <translation>Quillmorrow: kein Start geplant</translation>
    </message>
    <message>
        <source>Next: %1 at %2</source>
        <translation>Als Nächstes: %1 um %2</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Anzeigen</translation>
    </message>
    <message>
        <source>Run Task &quot;%1&quot;</source>
        <translation>Aufgabe „%1“ ausführen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>B&amp;eenden</translation>
    </message>
</context>
<context>
    <name>quill::checks</name>
    <message>
        <source>its Exec= line names no program</source>
        <translation>seine Exec=-Zeile nennt kein Programm</translation>
    </message>
    <message>
        <source>it has no Exec= line in its [Desktop Entry] group</source>
        <translation>sie hat keine Exec=-Zeile in ihrer Gruppe [Desktop Entry]</translation>
    </message>
    <message>
        <source>its Exec= line has a quote that is not closed</source>
        <translation>in ihrer Exec=-Zeile ist ein Anführungszeichen nicht geschlossen</translation>
    </message>
    <message>
        <source>it is larger than 1 MiB, far more than a .desktop file holds</source>
        <translation>sie ist größer als 1 MiB, weit mehr, als eine .desktop-Datei enthält</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>not an executable file, a .desktop file or a .sh file</source>
        <translation>weder eine ausführbare Datei noch eine .desktop- oder .sh-Datei</translation>
    </message>
    <message>
        <source>a relative path, with no settings folder to take it from</source>
        <translation>ein relativer Pfad, aber kein Ordner der Einstellungsdatei, von dem aus er gilt</translation>
    </message>
    <message>
        <source>no such program along PATH</source>
        <translation>kein solches Programm im PATH</translation>
    </message>
    <message>
        <source>no program is set</source>
        <translation>es ist kein Programm angegeben</translation>
    </message>
    <message>
        <source>the program&apos;s path holds a NUL character</source>
        <translation>der Pfad des Programms enthält ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>the parameters hold a NUL character</source>
        <translation>die Parameter enthalten ein NUL-Zeichen</translation>
    </message>
    <message>
        <source>the parameters have a quote that is not closed</source>
        <translation>in den Parametern ist ein Anführungszeichen nicht geschlossen</translation>
    </message>
    <message>
        <source>Invalid Hour number selected for execution time</source>
        <translation>Ungültige Stunde für die Ausführungszeit</translation>
    </message>
    <message>
        <source>Invalid Minute number selected for execution time</source>
        <translation>Ungültige Minute für die Ausführungszeit</translation>
    </message>
    <message>
        <source>No program or shortcut selected</source>
        <translation>Kein Programm und keine Verknüpfung gewählt</translation>
    </message>
    <message>
        <source>That program path cannot be stored. Please choose a program whose full path has at most 249 characters, no line breaks and no blanks at either end.</source>
        <translation>Dieser Programmpfad kann nicht gespeichert werden. Bitte wählen Sie ein Programm, dessen vollständiger Pfad höchstens 249 Zeichen lang ist, keine Zeilenumbrüche enthält und weder mit einem Leerzeichen beginnt noch endet.</translation>
    </message>
    <message>
        <source>Those Command Line parameters cannot be stored. Please use at most 249 characters and no line breaks.</source>
        <translation>Diese Befehlszeilenparameter können nicht gespeichert werden. Bitte verwenden Sie höchstens 249 Zeichen und keine Zeilenumbrüche.</translation>
    </message>
    <message>
        <source>The parameters have a quote that is not closed</source>
        <translation>In den Parametern ist ein Anführungszeichen nicht geschlossen</translation>
    </message>
    <message>
        <source>No task name given</source>
        <translation>Kein Name für die Aufgabe angegeben</translation>
    </message>
    <message>
        <source>That Task Name cannot be stored. Please use a name of at most 249 characters, without &quot;]&quot;, tabs, line breaks or other control characters, without blanks at either end, that does not begin with &quot;[&quot; or &quot;;&quot;.</source>
        <translation>Dieser Aufgabenname kann nicht gespeichert werden. Bitte verwenden Sie einen Namen mit höchstens 249 Zeichen, ohne „]“, Tabulatoren, Zeilenumbrüche oder andere Steuerzeichen, ohne Leerzeichen am Anfang oder Ende, der nicht mit „[“ oder „;“ beginnt.</translation>
    </message>
    <message>
        <source>That Task Name is the name of the settings file&apos;s own [General] section. Please use a different one.</source>
        <translation>Dieser Aufgabenname ist der Name des Abschnitts [General] der Einstellungsdatei selbst. Bitte verwenden Sie einen anderen.</translation>
    </message>
    <message>
        <source>That Task Name is already in use. Please use a different one.</source>
        <translation>Dieser Aufgabenname wird bereits verwendet. Bitte verwenden Sie einen anderen.</translation>
    </message>
    <message>
        <source>Invalid Year given for Date</source>
        <translation>Ungültiges Jahr im Datum</translation>
    </message>
    <message>
        <source>Invalid Day given for Date</source>
        <translation>Ungültiger Tag im Datum</translation>
    </message>
    <message>
        <source>Invalid Month given for Date</source>
        <translation>Ungültiger Monat im Datum</translation>
    </message>
    <message>
        <source>Invalid Day of the Month</source>
        <translation>Ungültiger Tag des Monats</translation>
    </message>
    <message>
        <source>This task is no longer in the task list: it was deleted or renamed while it was open here, so nothing was saved.</source>
        <translation>Diese Aufgabe steht nicht mehr in der Aufgabenliste: Sie wurde gelöscht oder umbenannt, während sie hier geöffnet war, daher wurde nichts gespeichert.</translation>
    </message>
    <message>
        <source>The task was not saved</source>
        <translation>Die Aufgabe wurde nicht gespeichert</translation>
    </message>
    <message>
        <source>A maximum of 100 Tasks is allowed. You cannot add any more.</source>
        <translation>Es sind höchstens 100 Aufgaben erlaubt. Sie können keine weitere hinzufügen.</translation>
    </message>
    <message>
        <source>Invalid Repeat: give the minutes between starts, from 1 to 720</source>
        <translation>Ungültige Wiederholung: Geben Sie die Minuten zwischen zwei Starts an, von 1 bis 720</translation>
    </message>
    <message>
        <source>Invalid time given for Repeat Until (HH:MM, 00:00 to 23:59)</source>
        <translation>Ungültige Uhrzeit für „Wiederholen bis“ (HH:MM, 00:00 bis 23:59)</translation>
    </message>
    <message>
        <source>Repeat Until must not be before the task&apos;s time</source>
        <translation>„Wiederholen bis“ darf nicht vor der Uhrzeit der Aufgabe liegen</translation>
    </message>
    <message>
        <source>No weekday selected</source>
        <translation>Kein Wochentag gewählt</translation>
    </message>
    <message>
        <source>Invalid Weekdays: give weekday numbers from 1 (Sunday) to 7 (Saturday), separated by commas</source>
        <translation>Ungültige Wochentage: Geben Sie Nummern von 1 (Sonntag) bis 7 (Samstag) an, durch Kommas getrennt</translation>
    </message>
    <message>
        <source>Invalid Or Last Day: it must be 1 (or 0 for off)</source>
        <translation>Ungültiger Wert für „Oder letzter Tag“: Er muss 1 sein (oder 0 für aus)</translation>
    </message>
    <message>
        <source>Invalid From date (YYYY-MM-DD, a day of the calendar)</source>
        <translation>Ungültiges Von-Datum (JJJJ-MM-TT, ein Tag im Kalender)</translation>
    </message>
    <message>
        <source>Invalid Until date (YYYY-MM-DD, a day of the calendar)</source>
        <translation>Ungültiges Bis-Datum (JJJJ-MM-TT, ein Tag im Kalender)</translation>
    </message>
    <message>
        <source>The Until date must not be before the From date</source>
        <translation>Das Bis-Datum darf nicht vor dem Von-Datum liegen</translation>
    </message>
    <message>
        <source>Invalid Every Weeks number: give one from 2 to 52</source>
        <translation>Ungültige Zahl für „Jede n-te Woche“: Geben Sie eine von 2 bis 52 an</translation>
    </message>
    <message>
        <source>Every Weeks needs a From date to count the weeks from</source>
        <translation>„Jede n-te Woche“ braucht ein Von-Datum, ab dem die Wochen gezählt werden</translation>
    </message>
    <message>
        <source>task &apos;%1&apos; is not running</source>
        <translation>Aufgabe „%1“ läuft nicht</translation>
    </message>
    <message>
        <source>the stop could not be recorded</source>
        <translation>das Beenden konnte nicht im Verlauf vermerkt werden</translation>
    </message>
</context>
<context>
    <name>quill::descriptions</name>
    <message>
        <source>Every Day</source>
        <translation>Jeden Tag</translation>
    </message>
    <message>
        <source>Every Sunday</source>
        <translation>Jeden Sonntag</translation>
    </message>
    <message>
        <source>Every Monday</source>
        <translation>Jeden Montag</translation>
    </message>
    <message>
        <source>Every Tuesday</source>
        <translation>Jeden Dienstag</translation>
    </message>
    <message>
        <source>Every Wednesday</source>
        <translation>Jeden Mittwoch</translation>
    </message>
    <message>
        <source>Every Thursday</source>
        <translation>Jeden Donnerstag</translation>
    </message>
    <message>
        <source>Every Friday</source>
        <translation>Jeden Freitag</translation>
    </message>
    <message>
        <source>Every Saturday</source>
        <translation>Jeden Samstag</translation>
    </message>
    <message>
        <source>Every Weekday</source>
        <translation>Jeden Werktag</translation>
    </message>
    <message>
        <source>Every Weekend Day</source>
        <translation>Jeden Wochenendtag</translation>
    </message>
    <message>
        <source>The 1st Sunday</source>
        <translation>Der 1. Sonntag</translation>
    </message>
    <message>
        <source>The 1st Monday</source>
        <translation>Der 1. Montag</translation>
    </message>
    <message>
        <source>The 1st Tuesday</source>
        <translation>Der 1. Dienstag</translation>
    </message>
    <message>
        <source>The 1st Wednesday</source>
        <translation>Der 1. Mittwoch</translation>
    </message>
    <message>
        <source>The 1st Thursday</source>
        <translation>Der 1. Donnerstag</translation>
    </message>
    <message>
        <source>The 1st Friday</source>
        <translation>Der 1. Freitag</translation>
    </message>
    <message>
        <source>The 1st Saturday</source>
        <translation>Der 1. Samstag</translation>
    </message>
    <message>
        <source>The 2nd Sunday</source>
        <translation>Der 2. Sonntag</translation>
    </message>
    <message>
        <source>The 2nd Monday</source>
        <translation>Der 2. Montag</translation>
    </message>
    <message>
        <source>The 2nd Tuesday</source>
        <translation>Der 2. Dienstag</translation>
    </message>
    <message>
        <source>The 2nd Wednesday</source>
        <translation>Der 2. Mittwoch</translation>
    </message>
    <message>
        <source>The 2nd Thursday</source>
        <translation>Der 2. Donnerstag</translation>
    </message>
    <message>
        <source>The 2nd Friday</source>
        <translation>Der 2. Freitag</translation>
    </message>
    <message>
        <source>The 2nd Saturday</source>
        <translation>Der 2. Samstag</translation>
    </message>
    <message>
        <source>The 3rd Sunday</source>
        <translation>Der 3. Sonntag</translation>
    </message>
    <message>
        <source>The 3rd Monday</source>
        <translation>Der 3. Montag</translation>
    </message>
    <message>
        <source>The 3rd Tuesday</source>
        <translation>Der 3. Dienstag</translation>
    </message>
    <message>
        <source>The 3rd Wednesday</source>
        <translation>Der 3. Mittwoch</translation>
    </message>
    <message>
        <source>The 3rd Thursday</source>
        <translation>Der 3. Donnerstag</translation>
    </message>
    <message>
        <source>The 3rd Friday</source>
        <translation>Der 3. Freitag</translation>
    </message>
    <message>
        <source>The 3rd Saturday</source>
        <translation>Der 3. Samstag</translation>
    </message>
    <message>
        <source>The 4th Sunday</source>
        <translation>Der 4. Sonntag</translation>
    </message>
    <message>
        <source>The 4th Monday</source>
        <translation>Der 4. Montag</translation>
    </message>
    <message>
        <source>The 4th Tuesday</source>
        <translation>Der 4. Dienstag</translation>
    </message>
    <message>
        <source>The 4th Wednesday</source>
        <translation>Der 4. Mittwoch</translation>
    </message>
    <message>
        <source>The 4th Thursday</source>
        <translation>Der 4. Donnerstag</translation>
    </message>
    <message>
        <source>The 4th Friday</source>
        <translation>Der 4. Freitag</translation>
    </message>
    <message>
        <source>The 4th Saturday</source>
        <translation>Der 4. Samstag</translation>
    </message>
    <message>
        <source>Every Month</source>
        <translation>Jeden Monat</translation>
    </message>
    <message>
        <source>January</source>
        <translation>Januar</translation>
    </message>
    <message>
        <source>February</source>
        <translation>Februar</translation>
    </message>
    <message>
        <source>March</source>
        <translation>März</translation>
    </message>
    <message>
        <source>April</source>
        <translation>April</translation>
    </message>
    <message>
        <source>May</source>
        <translation>Mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>Juni</translation>
    </message>
    <message>
        <source>July</source>
        <translation>Juli</translation>
    </message>
    <message>
        <source>August</source>
        <translation>August</translation>
    </message>
    <message>
        <source>September</source>
        <translation>September</translation>
    </message>
    <message>
        <source>October</source>
        <translation>Oktober</translation>
    </message>
    <message>
        <source>November</source>
        <translation>November</translation>
    </message>
    <message>
        <source>December</source>
        <translation>Dezember</translation>
    </message>
    <message>
        <source>Normal, with Focus</source>
        <translation>Normal, mit Fokus</translation>
    </message>
    <message>
        <source>Minimized, with Focus</source>
        <translation>Minimiert, mit Fokus</translation>
    </message>
    <message>
        <source>Maximized, with Focus</source>
        <translation>Maximiert, mit Fokus</translation>
    </message>
    <message>
        <source>Normal, without Focus</source>
        <translation>Normal, ohne Fokus</translation>
    </message>
    <message>
        <source>Minimized, without Focus</source>
        <translation>Minimiert, ohne Fokus</translation>
    </message>
    <message>
        <source>%1 in Every Month</source>
        <translation>%1 in jedem Monat</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 im %2</translation>
    </message>
    <message>
        <source>Day Number: %1</source>
        <translation>Monatstag: %1</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>So</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>Di</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>Mi</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>Do</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>Fr</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>Sa</translation>
    </message>
    <message>
        <source>every %1 min until %2</source>
        <translation>alle %1 Min. bis %2</translation>
    </message>
    <message>
        <source>every %1 min</source>
        <translation>alle %1 Min.</translation>
    </message>
    <message>
        <source>on %1</source>
        <translation>nur %1</translation>
    </message>
    <message>
        <source>or the last day</source>
        <translation>oder am letzten Tag</translation>
    </message>
    <message>
        <source>every %1 weeks</source>
        <translation>alle %1 Wochen</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>ab %1</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>bis %1</translation>
    </message>
</context>
<context>
    <name>quill::frmAbout</name>
    <message>
        <source>About Quillmorrow</source>
        <translation>Über Quillmorrow</translation>
    </message>
    <message>
        <source>Version 1.0</source>
        <translation>Version 1.0</translation>
    </message>
    <message>
        <source>Copyright © 2026 the Quillmorrow authors</source>
        <translation>Copyright © 2026 die Autoren von Quillmorrow</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>For updates and product information, check :</source>
        <translation>Aktualisierungen und Informationen zum Programm:</translation>
    </message>
    <message>
        <source>Quillmorrow at quillmorrow.example</source>
        <translation>Quillmorrow auf quillmorrow.example</translation>
    </message>
</context>
<context>
    <name>quill::frmEdit</name>
    <message>
        <source>Save &amp;Anyway</source>
        <translation>&amp;Trotzdem speichern</translation>
    </message>
    <message>
        <source>New Task</source>
        <translation>Neue Aufgabe</translation>
    </message>
    <message>
        <source>Edit Task</source>
        <translation>Aufgabe bearbeiten</translation>
    </message>
    <message>
        <source>This task could not start now: %1.

Save it anyway? It will start once its program is there.</source>
        <translation>Diese Aufgabe könnte jetzt nicht starten: %1.

Trotzdem speichern? Sie startet, sobald ihr Programm vorhanden ist.</translation>
    </message>
    <message>
        <source>On Wayland the style applies to programs whose window opens through XWayland, as on X11; a program with a native Wayland window opens as it opens itself.</source>
        <translation>Unter Wayland gilt der Stil, wie unter X11, für Programme, deren Fenster über XWayland geöffnet wird; ein Programm mit eigenem Wayland-Fenster öffnet sich so, wie es selbst es vorsieht.</translation>
    </message>
    <message>
        <source>Once, on this day: day</source>
        <translation>Einmal, an diesem Tag: Tag</translation>
    </message>
    <message>
        <source>Once, on this day: month</source>
        <translation>Einmal, an diesem Tag: Monat</translation>
    </message>
    <message>
        <source>At this time: hour</source>
        <translation>Uhrzeit: Stunde</translation>
    </message>
    <message>
        <source>At this time: minute</source>
        <translation>Uhrzeit: Minute</translation>
    </message>
    <message>
        <source>Once, on this day: year</source>
        <translation>Einmal, an diesem Tag: Jahr</translation>
    </message>
    <message>
        <source>Recurring:</source>
        <translation>Regelmäßig:</translation>
    </message>
    <message>
        <source>Recurring: in:</source>
        <translation>Regelmäßig: im:</translation>
    </message>
    <message>
        <source>Every month, on this day number:</source>
        <translation>Jeden Monat am Tag Nummer:</translation>
    </message>
    <message>
        <source>The Program or Shortcut this task should execute:</source>
        <translation>Das Programm oder die Verknüpfung, die diese Aufgabe starten soll:</translation>
    </message>
    <message>
        <source>Any Command Line parameters:</source>
        <translation>Parameter für die Befehlszeile, falls nötig:</translation>
    </message>
    <message>
        <source>The style of Window the Program should run in:</source>
        <translation>Die Art des Fensters, in dem das Programm laufen soll:</translation>
    </message>
    <message>
        <source>The Name of this task:</source>
        <translation>Der Name dieser Aufgabe:</translation>
    </message>
    <message>
        <source>When this task should be done:</source>
        <translation>Wann diese Aufgabe ausgeführt werden soll:</translation>
    </message>
    <message>
        <source>At this time:</source>
        <translation>Uhrzeit:</translation>
    </message>
    <message>
        <source>in:</source>
        <translation>im:</translation>
    </message>
    <message>
        <source>&amp;Now</source>
        <translation>&amp;Jetzt</translation>
    </message>
    <message>
        <source>&amp;Today</source>
        <translation>&amp;Heute</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Durchsuchen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Select the Program this task should Execute</source>
        <translation>Das Programm wählen, das diese Aufgabe starten soll</translation>
    </message>
    <message>
        <source>Program (*)</source>
        <translation>Programm (*)</translation>
    </message>
    <message>
        <source>Shortcut (*.desktop)</source>
        <translation>Verknüpfung (*.desktop)</translation>
    </message>
    <message>
        <source>Batch File (*.sh)</source>
        <translation>Skript (*.sh)</translation>
    </message>
    <message>
        <source>The next starts of the rule as it stands</source>
        <translation>Die nächsten Starts nach der Regel, wie sie jetzt steht</translation>
    </message>
    <message>
        <source>Once, on this day:</source>
        <translation>Einmal, an diesem Tag:</translation>
    </message>
    <message>
        <source>Start when m&amp;issed (once, as soon as it can)</source>
        <translation>&amp;Verpasste Starts nachholen (einmal, sobald es geht)</translation>
    </message>
    <message>
        <source>&amp;More…</source>
        <translation>&amp;Mehr…</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Opens the schedule options: repeats, weekdays, dates</source>
        <translation>Öffnet die Zeitplanoptionen: Wiederholungen, Wochentage, Daten</translation>
    </message>
</context>
<context>
    <name>quill::frmScriptcfg</name>
    <message>
        <source>&amp;New Task</source>
        <translation>&amp;Neue Aufgabe</translation>
    </message>
    <message>
        <source>&amp;Delete Task</source>
        <translation>Aufgabe &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Edit Task</source>
        <translation>Aufgabe &amp;bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Run Task</source>
        <translation>Aufgabe &amp;ausführen</translation>
    </message>
    <message>
        <source>&amp;Invisible</source>
        <translation>&amp;Unsichtbar</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Übe&amp;r</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <source>Hides this window while the tasks go on starting; start Quillmorrow again to show it.</source>
        <translation>Blendet dieses Fenster aus, während die Aufgaben weiter starten; starten Sie Quillmorrow erneut, um es wieder anzuzeigen.</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>The task list has changed; nothing was done. Select the task again.</source>
        <translation>Die Aufgabenliste hat sich geändert; es wurde nichts getan. Wählen Sie die Aufgabe erneut.</translation>
    </message>
    <message>
        <source>The task was not deleted: %1</source>
        <translation>Die Aufgabe wurde nicht gelöscht: %1</translation>
    </message>
    <message>
        <source>Task %1 (%2) could not be started: %3</source>
        <translation>Aufgabe %1 (%2) konnte nicht gestartet werden: %3</translation>
    </message>
    <message>
        <source>The settings file %1 has problems:</source>
        <translation>Die Einstellungsdatei %1 hat Fehler:</translation>
    </message>
    <message>
        <source>… and %1 more.</source>
        <translation>… und %1 weitere.</translation>
    </message>
    <message>
        <source>Ctrl+H</source>
        <translation>Ctrl+H</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Ausführen</translation>
    </message>
    <message>
        <source>Res&amp;ume</source>
        <translation>&amp;Fortsetzen</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>An&amp;halten</translation>
    </message>
    <message>
        <source>&amp;History…</source>
        <translation>&amp;Verlauf…</translation>
    </message>
    <message>
        <source>The task was not paused: </source>
        <translation>Die Aufgabe wurde nicht angehalten: </translation>
    </message>
    <message>
        <source>The task was not resumed: </source>
        <translation>Die Aufgabe wurde nicht fortgesetzt: </translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>B&amp;eenden</translation>
    </message>
    <message>
        <source>The task was not stopped: </source>
        <translation>Die Aufgabe wurde nicht beendet: </translation>
    </message>
</context>
<context>
    <name>quill::main</name>
    <message>
        <source>already running for %1 (process %2)</source>
        <translation>läuft bereits für %1 (Prozess %2)</translation>
    </message>
    <message>
        <source>no display (neither DISPLAY nor WAYLAND_DISPLAY is set); start it as &quot;quillmorrow invisible&quot; to run without a window.</source>
        <translation>keine Anzeige (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt); starten Sie es als „quillmorrow invisible“, um ohne Fenster zu laufen.</translation>
    </message>
    <message>
        <source>cannot open its window: %1</source>
        <translation>kann sein Fenster nicht öffnen: %1</translation>
    </message>
</context>
<context>
    <name>quill::results</name>
    <message>
        <source>exit %1</source>
        <translation>Rückgabewert %1</translation>
    </message>
    <message>
        <source>signal %1</source>
        <translation>Signal %1</translation>
    </message>
    <message>
        <source>could not start: %1</source>
        <translation>konnte nicht starten: %1</translation>
    </message>
    <message>
        <source>running</source>
        <translation>läuft</translation>
    </message>
    <message>
        <source>missed</source>
        <translation>verpasst</translation>
    </message>
    <message>
        <source>%1 (retry %2 of %3)</source>
        <translation>%1 (Wiederholung %2 von %3)</translation>
    </message>
    <message>
        <source>stopped after %1 min</source>
        <translation>nach %1 min beendet</translation>
    </message>
    <message>
        <source>skipped: still running</source>
        <translation>ausgelassen: lief noch</translation>
    </message>
    <message>
        <source>stopped by the user</source>
        <translation>vom Benutzer beendet</translation>
    </message>
    <message>
        <source>stopped to start again</source>
        <translation>für einen neuen Start beendet</translation>
    </message>
</context>
<context>
    <name>quill::terminal</name>
    <message>
        <source>no task named &apos;%1&apos; in %2</source>
        <translation>keine Aufgabe namens „%1“ in %2</translation>
    </message>
    <message>
        <source>task %1 (%2) would not start now: %3</source>
        <translation>Aufgabe %1 (%2) würde jetzt nicht starten: %3</translation>
    </message>
    <message>
        <source>the settings file was left as it was; your edit is kept in %1</source>
        <translation>die Einstellungsdatei blieb unverändert; Ihre Bearbeitung ist in %1 aufbewahrt</translation>
    </message>
    <message>
        <source>%1 was changed by someone else while you edited it, so your edit was not installed; it is kept in %2</source>
        <translation>%1 wurde von jemand anderem geändert, während Sie es bearbeitet haben, daher wurde Ihre Bearbeitung nicht übernommen; sie ist in %2 aufbewahrt</translation>
    </message>
    <message>
        <source>your edit was not installed: %1; it is kept in %2</source>
        <translation>Ihre Bearbeitung wurde nicht übernommen: %1; sie ist in %2 aufbewahrt</translation>
    </message>
    <message>
        <source>the editor &apos;%1&apos; %2; the settings file was left as it was; your copy is %3</source>
        <translation>der Editor „%1“ %2; die Einstellungsdatei blieb unverändert; Ihre Kopie ist %3</translation>
    </message>
    <message>
        <source>cannot make a copy to edit: %1</source>
        <translation>kann keine Kopie zum Bearbeiten anlegen: %1</translation>
    </message>
    <message>
        <source>the copy %1 is gone; the settings file was left as it was</source>
        <translation>die Kopie %1 ist verschwunden; die Einstellungsdatei blieb unverändert</translation>
    </message>
    <message>
        <source>--at &apos;%1&apos;: give the time as HH:MM</source>
        <translation>--at „%1“: geben Sie die Uhrzeit als HH:MM an</translation>
    </message>
    <message>
        <source>the task was not deleted: %1</source>
        <translation>die Aufgabe wurde nicht gelöscht: %1</translation>
    </message>
    <message>
        <source>cannot import %1: %2; nothing was imported</source>
        <translation>kann %1 nicht importieren: %2; es wurde nichts importiert</translation>
    </message>
    <message>
        <source>already in use: %1; nothing was imported</source>
        <translation>bereits vergeben: %1; es wurde nichts importiert</translation>
    </message>
    <message>
        <source>nothing was imported: %1</source>
        <translation>es wurde nichts importiert: %1</translation>
    </message>
    <message>
        <source>task &apos;%1&apos; is still running, and its IfRunning=1 skips a start meanwhile</source>
        <translation>Aufgabe „%1“ läuft noch, und ihr IfRunning=1 lässt Starts so lange aus</translation>
    </message>
    <message>
        <source>stopped task &apos;%1&apos; (process %2)</source>
        <translation>Aufgabe „%1“ beendet (Prozess %2)</translation>
    </message>
</context>
<context>
    <name>quill::trust</name>
    <message>
        <source>No task starts from it until nobody else can change it.</source>
        <translation>Aus ihr startet keine Aufgabe, bis niemand sonst sie mehr ändern kann.</translation>
    </message>
    <message>
        <source>The settings file %1 is used again.</source>
        <translation>Die Einstellungsdatei %1 wird wieder verwendet.</translation>
    </message>
    <message>
        <source>Quillmorrow does not use %1</source>
        <translation>Quillmorrow verwendet %1 nicht</translation>
    </message>
</context>
<context>
    <name>quill::usage</name>
    <message>
        <source>use FILE as the settings file</source>
        <translation>FILE als Einstellungsdatei verwenden</translation>
    </message>
    <message>
        <source>print each task (or task NAME, given after it) with its next and last start, and exit</source>
        <translation>jede Aufgabe (oder die danach genannte Aufgabe NAME) mit nächstem und letztem Start ausgeben und beenden</translation>
    </message>
    <message>
        <source>with --list: print the tasks as a JSON array</source>
        <translation>mit --list: die Aufgaben als JSON-Array ausgeben</translation>
    </message>
    <message>
        <source>start task NAME now, whatever its rule, and exit</source>
        <translation>Aufgabe NAME jetzt starten, unabhängig von ihrer Regel, und beenden</translation>
    </message>
    <message>
        <source>keep task NAME from starting at its times until it is resumed</source>
        <translation>Aufgabe NAME zu ihren Zeiten nicht mehr starten, bis sie fortgesetzt wird</translation>
    </message>
    <message>
        <source>let a paused task NAME start at its times again</source>
        <translation>eine angehaltene Aufgabe NAME wieder zu ihren Zeiten starten</translation>
    </message>
    <message>
        <source>edit the settings file in $VISUAL, $EDITOR, sensible-editor or vi; it is
                    checked and installed in one step</source>
        <translation>die Einstellungsdatei in $VISUAL, $EDITOR, sensible-editor oder vi bearbeiten;
                    sie wird in einem Schritt geprüft und übernommen</translation>
    </message>
    <message>
        <source>add task NAME, given by --at, --on and --program</source>
        <translation>Aufgabe NAME hinzufügen, bestimmt durch --at, --on und --program</translation>
    </message>
    <message>
        <source>with --add: the time of day</source>
        <translation>mit --add: die Uhrzeit</translation>
    </message>
    <message>
        <source>with --add: the rule as --list writes it: a date (DD-MM-YYYY, or
                    MM-DD-YYYY with American=1), &quot;Every Weekday&quot;, &quot;The 2nd Friday
                    in March&quot;, &quot;Day Number: 15&quot;</source>
        <translation>mit --add: die Regel, wie --list sie schreibt: ein Datum (DD-MM-YYYY, oder
                    MM-DD-YYYY mit American=1), &quot;Every Weekday&quot;, &quot;The 2nd Friday
                    in March&quot;, &quot;Day Number: 15&quot;</translation>
    </message>
    <message>
        <source>with --add: the program to start</source>
        <translation>mit --add: das zu startende Programm</translation>
    </message>
    <message>
        <source>with --add: its parameters</source>
        <translation>mit --add: seine Parameter</translation>
    </message>
    <message>
        <source>with --add: normal (the default), minimized, maximized, or hidden
                    (minimized, without focus)</source>
        <translation>mit --add: normal (die Vorgabe), minimized, maximized oder hidden
                    (minimiert, ohne Fokus)</translation>
    </message>
    <message>
        <source>takes normal, minimized, maximized or hidden</source>
        <translation>nimmt normal, minimized, maximized oder hidden</translation>
    </message>
    <message>
        <source>needs a value: --set KEY=VALUE</source>
        <translation>braucht einen Wert: --set KEY=VALUE</translation>
    </message>
    <message>
        <source>delete task NAME, as Delete Task does</source>
        <translation>Aufgabe NAME löschen, wie „Aufgabe löschen“</translation>
    </message>
    <message>
        <source>print every task, with its keys as stored, as JSON</source>
        <translation>jede Aufgabe mit ihren Schlüsseln, wie gespeichert, als JSON ausgeben</translation>
    </message>
    <message>
        <source>add the tasks of FILE (&quot;-&quot;: standard input) as --export writes them,
                    all or none</source>
        <translation>die Aufgaben aus FILE („-“: Standardeingabe) hinzufügen, wie --export sie
                    schreibt, alle oder keine</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>diese Hilfe anzeigen und beenden</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>die Version anzeigen und beenden</translation>
    </message>
    <message>
        <source>%1 (see quillmorrow --help)</source>
        <translation>%1 (siehe quillmorrow --help)</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes no value</source>
        <translation>Option „%1“ nimmt keinen Wert</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs a value: %1 %2</source>
        <translation>Option „%1“ braucht einen Wert: %1 %2</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; %2</source>
        <translation>Option „%1“ %2</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; goes with --add</source>
        <translation>Option „%1“ gehört zu --add</translation>
    </message>
    <message>
        <source>--add needs %1</source>
        <translation>--add braucht %1</translation>
    </message>
    <message>
        <source>--list takes one task name at most</source>
        <translation>--list nimmt höchstens einen Aufgabennamen</translation>
    </message>
    <message>
        <source>option &apos;--json&apos; goes with --list</source>
        <translation>Option „--json“ gehört zu --list</translation>
    </message>
    <message>
        <source>Starts programs at set times. With the single word &quot;invisible&quot; it
runs without a window and needs no display.

Options:
</source>
        <translation>Startet Programme zu festgelegten Zeiten. Mit dem einzelnen Wort „invisible“
läuft es ohne Fenster und braucht keine Anzeige.

Optionen:
</translation>
    </message>
    <message>
        <source>The settings file is QUILLMO.INI beside the program when that file exists or the
program&apos;s folder is writable, else ~/.config/quillmorrow/QUILLMO.INI.

--edit checks every task as the editor does, and the file&apos;s own rules (the
name list, NoTasks, each key and its value, nothing given twice). It says
&quot;quillmorrow: installed N tasks&quot; or &quot;quillmorrow: no changes made&quot;; a problem
is said as &lt;copy&gt;:&lt;line&gt;: &lt;task name&gt;: &lt;message&gt;, and on a terminal it asks
&quot;Edit again? (y/n)&quot;. Otherwise the settings file is left as it was and the copy
kept, its path said; so too when the file was changed meanwhile, or the editor
failed.
--add and --import say the editor&apos;s message for a task that fails a check
(--import: &lt;file&gt;: &lt;task name&gt;: &lt;message&gt;) and write nothing; --import refuses
names in use (&quot;already in use: NAME, ...&quot;) and says &quot;imported N tasks&quot;.
A name the settings file does not hold: &quot;no task named &apos;NAME&apos; in FILE&quot;.

Exit status: 0 on success (--edit: also when nothing changed); 1 when a task
fails a check, an edit is not installed, a task is not found, the settings
file cannot be read or written, the list cannot be written, or another copy
already schedules its tasks; 2 for a refused option or a display that cannot
be reached.
</source>
        <translation>Die Einstellungsdatei ist QUILLMO.INI neben dem Programm, wenn diese Datei
existiert oder der Ordner des Programms beschreibbar ist, sonst
~/.config/quillmorrow/QUILLMO.INI.

--edit prüft jede Aufgabe wie der Editor und die Regeln der Datei selbst (die
Namensliste, NoTasks, jeden Schlüssel und seinen Wert, nichts doppelt). Es meldet
&quot;quillmorrow: installed N tasks&quot; oder &quot;quillmorrow: no changes made&quot;; ein Fehler
wird als &lt;Kopie&gt;:&lt;Zeile&gt;: &lt;Aufgabenname&gt;: &lt;Meldung&gt; genannt, und an einem
Terminal fragt es &quot;Edit again? (y/n)&quot;. Sonst bleibt die Einstellungsdatei
unverändert und die Kopie wird aufbewahrt, ihr Pfad genannt; ebenso, wenn die
Datei inzwischen geändert wurde oder der Editor fehlschlug.
--add und --import melden die Meldung des Editors für eine Aufgabe, die eine
Prüfung nicht besteht (--import: &lt;Datei&gt;: &lt;Aufgabenname&gt;: &lt;Meldung&gt;), und
schreiben nichts; --import weist vergebene Namen zurück („bereits vergeben:
NAME, ...“) und meldet &quot;imported N tasks&quot;.
Ein Name, den die Einstellungsdatei nicht enthält: keine Aufgabe namens „NAME“
in DATEI.

Rückgabewert: 0 bei Erfolg (--edit: auch, wenn sich nichts geändert hat); 1, wenn
eine Aufgabe eine Prüfung nicht besteht, eine Bearbeitung nicht übernommen wird,
eine Aufgabe nicht gefunden wird, die Einstellungsdatei nicht gelesen oder
geschrieben werden kann, die Liste nicht geschrieben werden kann oder eine andere
Kopie ihre Aufgaben schon plant; 2 für eine zurückgewiesene Option oder eine
Anzeige, die nicht erreichbar ist.
</translation>
    </message>
    <message>
        <source>end the running program of task NAME, and exit</source>
        <translation>das laufende Programm der Aufgabe NAME stoppen und beenden</translation>
    </message>
    <message>
        <source>with --add: one more key of the task (Paused, CatchUp, Repeat, RepeatUntil, Weekdays, OrLastDay, From, Until, EveryWeeks, IfRunning, StopAfter, Retry, RetryEvery, KeepAwake, CatchUpWithin); repeatable</source>
        <translation>mit --add: ein weiterer Schlüssel der Aufgabe (Paused, CatchUp, Repeat, RepeatUntil, Weekdays, OrLastDay, From, Until, EveryWeeks, IfRunning, StopAfter, Retry, RetryEvery, KeepAwake, CatchUpWithin); wiederholbar</translation>
    </message>
</context>
<context>
    <name>quill::windowedRun</name>
    <message>
        <source>This window does not start any task.</source>
        <translation>Dieses Fenster startet keine Aufgabe.</translation>
    </message>
</context>
</TS>
