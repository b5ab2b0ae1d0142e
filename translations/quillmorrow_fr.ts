<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>QObject</name>
    <message>
        <source>last start failed (%1)</source>
        <translation>dernier démarrage en échec (%1)</translation>
    </message>
    <message>
        <source> (made up for %1)</source>
        <translation> (rattrapé pour %1)</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>en pause</translation>
    </message>
    <message>
        <source>, paused</source>
        <translation>, en pause</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucun</translation>
    </message>
    <message>
        <source>Next start: %1
Last start: %2</source>
        <translation>Prochain démarrage&#xa0;: %1
Dernier démarrage&#xa0;: %2</translation>
    </message>
    <message>
        <source>
Paused: only Run Task starts it until it is resumed</source>
        <translation>
En pause&#xa0;: seul «&#xa0;Lancer la tâche&#xa0;» la démarre jusqu&apos;à sa reprise</translation>
    </message>
    <message>
        <source>Next starts: %1</source>
        <translation>Prochains démarrages&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>quill::DesktopNotices</name>
    <message>
        <source>%1 at %2</source>
        <translation>%1 à %2</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>Échec de %1</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
</context>
<context>
    <name>quill::HistoryWindow</name>
    <message>
        <source>Starts</source>
        <translation>Démarrages</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Task</source>
        <translation>Tâche</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Résultat</translation>
    </message>
    <message>
        <source>Run time</source>
        <translation>Durée</translation>
    </message>
    <message>
        <source>Output of the selected start</source>
        <translation>Sortie du démarrage choisi</translation>
    </message>
    <message>
        <source>Show &amp;older</source>
        <translation>Afficher les plus &amp;anciens</translation>
    </message>
    <message>
        <source>History of all tasks</source>
        <translation>Historique de toutes les tâches</translation>
    </message>
    <message>
        <source>History of %1</source>
        <translation>Historique de %1</translation>
    </message>
    <message>
        <source>Older starts are not shown.</source>
        <translation>Les démarrages plus anciens ne sont pas affichés.</translation>
    </message>
    <message>
        <source>Older starts are not shown: the window keeps the newest %1 events.</source>
        <translation>Les démarrages plus anciens ne sont pas affichés&#xa0;: la fenêtre garde les %1 événements les plus récents.</translation>
    </message>
    <message>
        <source>No output of this run was kept.</source>
        <translation>Aucune sortie de cette exécution n&apos;a été conservée.</translation>
    </message>
</context>
<context>
    <name>quill::RunPolicyFields</name>
    <message>
        <source>Kee&amp;p the computer awake while it runs</source>
        <translation>&amp;Garder l&apos;ordinateur éveillé pendant l&apos;exécution</translation>
    </message>
    <message>
        <source>never</source>
        <translation>jamais</translation>
    </message>
    <message>
        <source>Invalid number of minutes given for Stop after (1 to 10080)</source>
        <translation>Nombre de minutes non valable pour «&#xa0;Arrêter après&#xa0;» (de 1 à 10080)</translation>
    </message>
    <message>
        <source>Invalid number of tries given for Retry (1 to 10)</source>
        <translation>Nombre d&apos;essais non valable pour «&#xa0;Réessayer&#xa0;» (de 1 à 10)</translation>
    </message>
    <message>
        <source>Invalid number of minutes given for Retry every (1 to 1440)</source>
        <translation>Nombre de minutes non valable pour «&#xa0;Intervalle entre les essais&#xa0;» (de 1 à 1440)</translation>
    </message>
    <message>
        <source>31 days</source>
        <translation>31 jours</translation>
    </message>
    <message>
        <source>Invalid number of hours given for Make up within (1 to 744)</source>
        <translation>Nombre d&apos;heures non valable pour «&#xa0;Rattraper dans un délai de&#xa0;» (de 1 à 744)</translation>
    </message>
    <message>
        <source>Start another</source>
        <translation>En démarrer une autre</translation>
    </message>
    <message>
        <source>Skip this start</source>
        <translation>Sauter ce démarrage</translation>
    </message>
    <message>
        <source>Stop it, then start</source>
        <translation>L&apos;arrêter, puis démarrer</translation>
    </message>
    <message>
        <source>If it is &amp;still running:</source>
        <translation>Si la tâche est encore en &amp;cours&#xa0;:</translation>
    </message>
    <message>
        <source>S&amp;top it after (minutes):</source>
        <translation>Arrê&amp;ter après (minutes)&#xa0;:</translation>
    </message>
    <message>
        <source>If it fails, try &amp;again (times):</source>
        <translation>En cas d&apos;échec, ré&amp;essayer (nombre de fois)&#xa0;:</translation>
    </message>
    <message>
        <source>Try again &amp;every (minutes):</source>
        <translation>&amp;Intervalle entre les essais (minutes)&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Make up a missed start within (hours):</source>
        <translation>Rattraper un démarrage &amp;manqué dans un délai de (heures)&#xa0;:</translation>
    </message>
</context>
<context>
    <name>quill::ScheduleOptionsDialog</name>
    <message>
        <source>Sunday</source>
        <translation>dimanche</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>dim.</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>lundi</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>lun.</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>mardi</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>mar.</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>mercredi</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>mer.</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>jeudi</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>jeu.</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>vendredi</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>ven.</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>samedi</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>sam.</translation>
    </message>
    <message>
        <source>Schedule options</source>
        <translation>Options de planification</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>When it starts</source>
        <translation>Quand la tâche démarre</translation>
    </message>
    <message>
        <source>&amp;Repeat every (minutes, 1 to 720):</source>
        <translation>&amp;Répéter toutes les n minutes (1 à 720)&#xa0;:</translation>
    </message>
    <message>
        <source>Repeat every, in minutes</source>
        <translation>Intervalle de répétition, en minutes</translation>
    </message>
    <message>
        <source>Repeat &amp;until (HH:MM):</source>
        <translation>Répéter &amp;jusqu&apos;à (HH:MM)&#xa0;:</translation>
    </message>
    <message>
        <source>Repeat until, a time of day</source>
        <translation>Répéter jusqu&apos;à, une heure de la journée</translation>
    </message>
    <message>
        <source>Only on these &amp;weekdays:</source>
        <translation>Seulement ces jours de la &amp;semaine&#xa0;:</translation>
    </message>
    <message>
        <source>With a day number: or the &amp;last day of a shorter month</source>
        <translation>Avec un jour du mois&#xa0;: ou le &amp;dernier jour d&apos;un mois plus court</translation>
    </message>
    <message>
        <source>&amp;From (YYYY-MM-DD):</source>
        <translation>À &amp;partir du (AAAA-MM-JJ)&#xa0;:</translation>
    </message>
    <message>
        <source>From, the first date</source>
        <translation>À partir du, la première date</translation>
    </message>
    <message>
        <source>U&amp;ntil (YYYY-MM-DD):</source>
        <translation>Jusq&amp;u&apos;au (AAAA-MM-JJ)&#xa0;:</translation>
    </message>
    <message>
        <source>Until, the last date</source>
        <translation>Jusqu&apos;au, la dernière date</translation>
    </message>
    <message>
        <source>Every n wee&amp;ks from From (2 to 52):</source>
        <translation>Une semaine sur &amp;n, comptée depuis «&#xa0;À partir du&#xa0;» (2 à 52)&#xa0;:</translation>
    </message>
    <message>
        <source>Every how many weeks, counted from the week of From</source>
        <translation>Une semaine sur combien, comptée depuis la semaine de «&#xa0;À partir du&#xa0;»</translation>
    </message>
</context>
<context>
    <name>quill::TaskTray</name>
    <message>
        <source>Quillmorrow: no start ahead</source>
        <translation>Quillmorrow&#xa0;: aucun démarrage prévu</translation>
    </message>
    <message>
        <source>Next: %1 at %2</source>
        <translation>Prochain&#xa0;: %1 à %2</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Afficher</translation>
    </message>
    <message>
        <source>Run Task &quot;%1&quot;</source>
        <translation>Lancer la tâche «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
</context>
<context>
    <name>quill::checks</name>
    <message>
        <source>its Exec= line names no program</source>
        <translation>sa ligne Exec= ne nomme aucun programme</translation>
    </message>
    <message>
        <source>it has no Exec= line in its [Desktop Entry] group</source>
        <translation>il n&apos;a pas de ligne Exec= dans son groupe [Desktop Entry]</translation>
    </message>
    <message>
        <source>its Exec= line has a quote that is not closed</source>
        <translation>sa ligne Exec= contient un guillemet non fermé</translation>
    </message>
    <message>
        <source>it is larger than 1 MiB, far more than a .desktop file holds</source>
        <translation>il dépasse 1 Mio, bien plus que ce que contient un fichier .desktop</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>not an executable file, a .desktop file or a .sh file</source>
        <translation>ni un fichier exécutable, ni un fichier .desktop, ni un fichier .sh</translation>
    </message>
    <message>
        <source>a relative path, with no settings folder to take it from</source>
        <translation>un chemin relatif, sans dossier de réglages auquel le rapporter</translation>
    </message>
    <message>
        <source>no such program along PATH</source>
        <translation>aucun programme de ce nom dans le PATH</translation>
    </message>
    <message>
        <source>no program is set</source>
        <translation>aucun programme n&apos;est indiqué</translation>
    </message>
    <message>
        <source>the program&apos;s path holds a NUL character</source>
        <translation>le chemin du programme contient un caractère NUL</translation>
    </message>
    <message>
        <source>the parameters hold a NUL character</source>
        <translation>les paramètres contiennent un caractère NUL</translation>
    </message>
    <message>
        <source>the parameters have a quote that is not closed</source>
        <translation>les paramètres contiennent un guillemet non fermé</translation>
    </message>
    <message>
        <source>Invalid Hour number selected for execution time</source>
        <translation>Heure non valable pour l&apos;heure d&apos;exécution</translation>
    </message>
    <message>
        <source>Invalid Minute number selected for execution time</source>
        <translation>Minute non valable pour l&apos;heure d&apos;exécution</translation>
    </message>
    <message>
        <source>No program or shortcut selected</source>
        <translation>Aucun programme ni raccourci choisi</translation>
    </message>
    <message>
        <source>That program path cannot be stored. Please choose a program whose full path has at most 249 characters, no line breaks and no blanks at either end.</source>
        <translation>Ce chemin de programme ne peut pas être enregistré. Veuillez choisir un programme dont le chemin complet compte au plus 249 caractères, sans saut de ligne ni espace au début ou à la fin.</translation>
    </message>
    <message>
        <source>Those Command Line parameters cannot be stored. Please use at most 249 characters and no line breaks.</source>
        <translation>Ces paramètres de ligne de commande ne peuvent pas être enregistrés. Veuillez utiliser au plus 249 caractères, sans saut de ligne.</translation>
    </message>
    <message>
        <source>The parameters have a quote that is not closed</source>
        <translation>Les paramètres contiennent un guillemet non fermé</translation>
    </message>
    <message>
        <source>No task name given</source>
        <translation>Aucun nom de tâche indiqué</translation>
    </message>
    <message>
        <source>That Task Name cannot be stored. Please use a name of at most 249 characters, without &quot;]&quot;, tabs, line breaks or other control characters, without blanks at either end, that does not begin with &quot;[&quot; or &quot;;&quot;.</source>
        <translation>Ce nom de tâche ne peut pas être enregistré. Veuillez utiliser un nom d&apos;au plus 249 caractères, sans «&#xa0;]&#xa0;», tabulation, saut de ligne ni autre caractère de contrôle, sans espace au début ou à la fin, et qui ne commence ni par «&#xa0;[&#xa0;» ni par «&#xa0;;&#xa0;».</translation>
    </message>
    <message>
        <source>That Task Name is the name of the settings file&apos;s own [General] section. Please use a different one.</source>
        <translation>Ce nom de tâche est celui de la section [General] du fichier de réglages lui-même. Veuillez en choisir un autre.</translation>
    </message>
    <message>
        <source>That Task Name is already in use. Please use a different one.</source>
        <translation>Ce nom de tâche est déjà utilisé. Veuillez en choisir un autre.</translation>
    </message>
    <message>
        <source>Invalid Year given for Date</source>
        <translation>Année non valable dans la date</translation>
    </message>
    <message>
        <source>Invalid Day given for Date</source>
        <translation>Jour non valable dans la date</translation>
    </message>
    <message>
        <source>Invalid Month given for Date</source>
        <translation>Mois non valable dans la date</translation>
    </message>
    <message>
        <source>Invalid Day of the Month</source>
        <translation>Jour du mois non valable</translation>
    </message>
    <message>
        <source>This task is no longer in the task list: it was deleted or renamed while it was open here, so nothing was saved.</source>
        <translation>Cette tâche n&apos;est plus dans la liste des tâches&#xa0;: elle a été supprimée ou renommée pendant qu&apos;elle était ouverte ici, rien n&apos;a donc été enregistré.</translation>
    </message>
    <message>
        <source>The task was not saved</source>
        <translation>La tâche n&apos;a pas été enregistrée</translation>
    </message>
    <message>
        <source>A maximum of 100 Tasks is allowed. You cannot add any more.</source>
        <translation>100 tâches au plus sont permises. Vous ne pouvez plus en ajouter.</translation>
    </message>
    <message>
        <source>Invalid Repeat: give the minutes between starts, from 1 to 720</source>
        <translation>Répétition non valable&#xa0;: indiquez les minutes entre deux démarrages, de 1 à 720</translation>
    </message>
    <message>
        <source>Invalid time given for Repeat Until (HH:MM, 00:00 to 23:59)</source>
        <translation>Heure non valable pour «&#xa0;Répéter jusqu&apos;à&#xa0;» (HH:MM, de 00:00 à 23:59)</translation>
    </message>
    <message>
        <source>Repeat Until must not be before the task&apos;s time</source>
        <translation>«&#xa0;Répéter jusqu&apos;à&#xa0;» ne doit pas précéder l&apos;heure de la tâche</translation>
    </message>
    <message>
        <source>No weekday selected</source>
        <translation>Aucun jour de la semaine choisi</translation>
    </message>
    <message>
        <source>Invalid Weekdays: give weekday numbers from 1 (Sunday) to 7 (Saturday), separated by commas</source>
        <translation>Jours de la semaine non valables&#xa0;: indiquez des numéros de 1 (dimanche) à 7 (samedi), séparés par des virgules</translation>
    </message>
    <message>
        <source>Invalid Or Last Day: it must be 1 (or 0 for off)</source>
        <translation>Valeur non valable pour «&#xa0;Ou le dernier jour&#xa0;»&#xa0;: elle doit être 1 (ou 0 pour non)</translation>
    </message>
    <message>
        <source>Invalid From date (YYYY-MM-DD, a day of the calendar)</source>
        <translation>Date «&#xa0;À partir du&#xa0;» non valable (AAAA-MM-JJ, un jour du calendrier)</translation>
    </message>
    <message>
        <source>Invalid Until date (YYYY-MM-DD, a day of the calendar)</source>
        <translation>Date «&#xa0;Jusqu&apos;au&#xa0;» non valable (AAAA-MM-JJ, un jour du calendrier)</translation>
    </message>
    <message>
        <source>The Until date must not be before the From date</source>
        <translation>La date «&#xa0;Jusqu&apos;au&#xa0;» ne doit pas précéder la date «&#xa0;À partir du&#xa0;»</translation>
    </message>
    <message>
        <source>Invalid Every Weeks number: give one from 2 to 52</source>
        <translation>Nombre non valable pour «&#xa0;Une semaine sur n&#xa0;»&#xa0;: indiquez-en un de 2 à 52</translation>
    </message>
    <message>
        <source>Every Weeks needs a From date to count the weeks from</source>
        <translation>«&#xa0;Une semaine sur n&#xa0;» demande une date «&#xa0;À partir du&#xa0;» depuis laquelle compter les semaines</translation>
    </message>
    <message>
        <source>task &apos;%1&apos; is not running</source>
        <translation>la tâche «&#xa0;%1&#xa0;» n&apos;est pas en cours</translation>
    </message>
    <message>
        <source>the stop could not be recorded</source>
        <translation>l&apos;arrêt n&apos;a pas pu être enregistré</translation>
    </message>
</context>
<context>
    <name>quill::descriptions</name>
    <message>
        <source>Every Day</source>
        <translation>Chaque jour</translation>
    </message>
    <message>
        <source>Every Sunday</source>
        <translation>Chaque dimanche</translation>
    </message>
    <message>
        <source>Every Monday</source>
        <translation>Chaque lundi</translation>
    </message>
    <message>
        <source>Every Tuesday</source>
        <translation>Chaque mardi</translation>
    </message>
    <message>
        <source>Every Wednesday</source>
        <translation>Chaque mercredi</translation>
    </message>
    <message>
        <source>Every Thursday</source>
        <translation>Chaque jeudi</translation>
    </message>
    <message>
        <source>Every Friday</source>
        <translation>Chaque vendredi</translation>
    </message>
    <message>
        <source>Every Saturday</source>
        <translation>Chaque samedi</translation>
    </message>
    <message>
        <source>Every Weekday</source>
        <translation>Chaque jour de semaine</translation>
    </message>
    <message>
        <source>Every Weekend Day</source>
        <translation>Chaque jour de week-end</translation>
    </message>
    <message>
        <source>The 1st Sunday</source>
        <translation>Le 1er dimanche</translation>
    </message>
    <message>
        <source>The 1st Monday</source>
        <translation>Le 1er lundi</translation>
    </message>
    <message>
        <source>The 1st Tuesday</source>
        <translation>Le 1er mardi</translation>
    </message>
    <message>
        <source>The 1st Wednesday</source>
        <translation>Le 1er mercredi</translation>
    </message>
    <message>
        <source>The 1st Thursday</source>
        <translation>Le 1er jeudi</translation>
    </message>
    <message>
        <source>The 1st Friday</source>
        <translation>Le 1er vendredi</translation>
    </message>
    <message>
        <source>The 1st Saturday</source>
        <translation>Le 1er samedi</translation>
    </message>
    <message>
        <source>The 2nd Sunday</source>
        <translation>Le 2e dimanche</translation>
    </message>
    <message>
        <source>The 2nd Monday</source>
        <translation>Le 2e lundi</translation>
    </message>
    <message>
        <source>The 2nd Tuesday</source>
        <translation>Le 2e mardi</translation>
    </message>
    <message>
        <source>The 2nd Wednesday</source>
        <translation>Le 2e mercredi</translation>
    </message>
    <message>
        <source>The 2nd Thursday</source>
        <translation>Le 2e jeudi</translation>
    </message>
    <message>
        <source>The 2nd Friday</source>
        <translation>Le 2e vendredi</translation>
    </message>
    <message>
        <source>The 2nd Saturday</source>
        <translation>Le 2e samedi</translation>
    </message>
    <message>
        <source>The 3rd Sunday</source>
        <translation>Le 3e dimanche</translation>
    </message>
    <message>
        <source>The 3rd Monday</source>
        <translation>Le 3e lundi</translation>
    </message>
    <message>
        <source>The 3rd Tuesday</source>
        <translation>Le 3e mardi</translation>
    </message>
    <message>
        <source>The 3rd Wednesday</source>
        <translation>Le 3e mercredi</translation>
    </message>
    <message>
        <source>The 3rd Thursday</source>
        <translation>Le 3e jeudi</translation>
    </message>
    <message>
        <source>The 3rd Friday</source>
        <translation>Le 3e vendredi</translation>
    </message>
    <message>
        <source>The 3rd Saturday</source>
        <translation>Le 3e samedi</translation>
    </message>
    <message>
        <source>The 4th Sunday</source>
        <translation>Le 4e dimanche</translation>
    </message>
    <message>
        <source>The 4th Monday</source>
        <translation>Le 4e lundi</translation>
    </message>
    <message>
        <source>The 4th Tuesday</source>
        <translation>Le 4e mardi</translation>
    </message>
    <message>
        <source>The 4th Wednesday</source>
        <translation>Le 4e mercredi</translation>
    </message>
    <message>
        <source>The 4th Thursday</source>
        <translation>Le 4e jeudi</translation>
    </message>
    <message>
        <source>The 4th Friday</source>
        <translation>Le 4e vendredi</translation>
    </message>
    <message>
        <source>The 4th Saturday</source>
        <translation>Le 4e samedi</translation>
    </message>
    <message>
        <source>Every Month</source>
        <translation>Chaque mois</translation>
    </message>
    <message>
        <source>January</source>
        <translation>janvier</translation>
    </message>
    <message>
        <source>February</source>
        <translation>février</translation>
    </message>
    <message>
        <source>March</source>
        <translation>mars</translation>
    </message>
    <message>
        <source>April</source>
        <translation>avril</translation>
    </message>
    <message>
        <source>May</source>
        <translation>mai</translation>
    </message>
    <message>
        <source>June</source>
        <translation>juin</translation>
    </message>
    <message>
        <source>July</source>
        <translation>juillet</translation>
    </message>
    <message>
        <source>August</source>
        <translation>août</translation>
    </message>
    <message>
        <source>September</source>
        <translation>septembre</translation>
    </message>
    <message>
        <source>October</source>
        <translation>octobre</translation>
    </message>
    <message>
        <source>November</source>
        <translation>novembre</translation>
    </message>
    <message>
        <source>December</source>
        <translation>décembre</translation>
    </message>
    <message>
        <source>Normal, with Focus</source>
        <translation>Normale, avec le focus</translation>
    </message>
    <message>
        <source>Minimized, with Focus</source>
        <translation>Réduite, avec le focus</translation>
    </message>
    <message>
        <source>Maximized, with Focus</source>
        <translation>Agrandie, avec le focus</translation>
    </message>
    <message>
        <source>Normal, without Focus</source>
        <translation>Normale, sans le focus</translation>
    </message>
    <message>
        <source>Minimized, without Focus</source>
        <translation>Réduite, sans le focus</translation>
    </message>
    <message>
        <source>%1 in Every Month</source>
        <translation>%1 de chaque mois</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 en %2</translation>
    </message>
    <message>
        <source>Day Number: %1</source>
        <translation>Jour du mois&#xa0;: %1</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>dim.</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>lun.</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>mar.</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>mer.</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>jeu.</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>ven.</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>sam.</translation>
    </message>
    <message>
        <source>every %1 min until %2</source>
        <translation>toutes les %1 min jusqu&apos;à %2</translation>
    </message>
    <message>
        <source>every %1 min</source>
        <translation>toutes les %1 min</translation>
    </message>
    <message>
        <source>on %1</source>
        <translation>seulement %1</translation>
    </message>
    <message>
        <source>or the last day</source>
        <translation>ou le dernier jour</translation>
    </message>
    <message>
        <source>every %1 weeks</source>
        <translation>toutes les %1 semaines</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>à partir du %1</translation>
    </message>
    <message>
        <source>until %1</source>
        <translation>jusqu&apos;au %1</translation>
    </message>
</context>
<context>
    <name>quill::frmAbout</name>
    <message>
        <source>About Quillmorrow</source>
        <translation>À propos de Quillmorrow</translation>
    </message>
    <message>
        <source>Version 1.0</source>
        <translation>Version 1.0</translation>
    </message>
    <message>
        <source>Copyright © 2026 the Quillmorrow authors</source>
        <translation>Copyright © 2026 les auteurs de Quillmorrow</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>For updates and product information, check :</source>
        <translation>Mises à jour et informations sur le programme&#xa0;:</translation>
    </message>
    <message>
        <source>Quillmorrow at quillmorrow.example</source>
        <translation>Quillmorrow sur quillmorrow.example</translation>
    </message>
</context>
<context>
    <name>quill::frmEdit</name>
    <message>
        <source>Save &amp;Anyway</source>
        <translation>&amp;Enregistrer quand même</translation>
    </message>
    <message>
        <source>New Task</source>
        <translation>Nouvelle tâche</translation>
    </message>
    <message>
        <source>Edit Task</source>
        <translation>Modifier la tâche</translation>
    </message>
    <message>
        <source>This task could not start now: %1.

Save it anyway? It will start once its program is there.</source>
        <translation>Cette tâche ne pourrait pas démarrer maintenant&#xa0;: %1.

L&apos;enregistrer quand même&#xa0;? Elle démarrera dès que son programme sera là.</translation>
    </message>
    <message>
        <source>On Wayland the style applies to programs whose window opens through XWayland, as on X11; a program with a native Wayland window opens as it opens itself.</source>
        <translation>Sous Wayland, le style s&apos;applique, comme sous X11, aux programmes dont la fenêtre s&apos;ouvre par XWayland&#xa0;; un programme à fenêtre Wayland native s&apos;ouvre comme il l&apos;entend.</translation>
    </message>
    <message>
        <source>Once, on this day: day</source>
        <translation>Une fois, le&#xa0;: jour</translation>
    </message>
    <message>
        <source>Once, on this day: month</source>
        <translation>Une fois, le&#xa0;: mois</translation>
    </message>
    <message>
        <source>At this time: hour</source>
        <translation>À cette heure&#xa0;: heures</translation>
    </message>
    <message>
        <source>At this time: minute</source>
        <translation>À cette heure&#xa0;: minutes</translation>
    </message>
    <message>
        <source>Once, on this day: year</source>
        <translation>Une fois, le&#xa0;: année</translation>
    </message>
    <message>
        <source>Recurring:</source>
        <translation>Périodique&#xa0;:</translation>
    </message>
    <message>
        <source>Recurring: in:</source>
        <translation>Périodique&#xa0;: en&#xa0;:</translation>
    </message>
    <message>
        <source>Every month, on this day number:</source>
        <translation>Chaque mois, le jour numéro&#xa0;:</translation>
    </message>
    <message>
        <source>The Program or Shortcut this task should execute:</source>
        <translation>Le programme ou le raccourci que cette tâche doit lancer&#xa0;:</translation>
    </message>
    <message>
        <source>Any Command Line parameters:</source>
        <translation>Paramètres de ligne de commande éventuels&#xa0;:</translation>
    </message>
    <message>
        <source>The style of Window the Program should run in:</source>
        <translation>Le style de fenêtre dans lequel le programme doit s&apos;exécuter&#xa0;:</translation>
    </message>
    <message>
        <source>The Name of this task:</source>
        <translation>Le nom de cette tâche&#xa0;:</translation>
    </message>
    <message>
        <source>When this task should be done:</source>
        <translation>Quand cette tâche doit être exécutée&#xa0;:</translation>
    </message>
    <message>
        <source>At this time:</source>
        <translation>À cette heure&#xa0;:</translation>
    </message>
    <message>
        <source>in:</source>
        <translation>en&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Now</source>
        <translation>&amp;Maintenant</translation>
    </message>
    <message>
        <source>&amp;Today</source>
        <translation>Au&amp;jourd&apos;hui</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>Pa&amp;rcourir</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>Select the Program this task should Execute</source>
        <translation>Choisir le programme que cette tâche doit lancer</translation>
    </message>
    <message>
        <source>Program (*)</source>
        <translation>Programme (*)</translation>
    </message>
    <message>
        <source>Shortcut (*.desktop)</source>
        <translation>Raccourci (*.desktop)</translation>
    </message>
    <message>
        <source>Batch File (*.sh)</source>
        <translation>Script (*.sh)</translation>
    </message>
    <message>
        <source>The next starts of the rule as it stands</source>
        <translation>Les prochains démarrages selon la règle telle qu&apos;elle est</translation>
    </message>
    <message>
        <source>Once, on this day:</source>
        <translation>Une fois, le&#xa0;:</translation>
    </message>
    <message>
        <source>Start when m&amp;issed (once, as soon as it can)</source>
        <translation>Démarrer si ma&amp;nquée (une fois, dès que possible)</translation>
    </message>
    <message>
        <source>&amp;More…</source>
        <translation>&amp;Plus…</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>Opens the schedule options: repeats, weekdays, dates</source>
        <translation>Ouvre les options de planification&#xa0;: répétitions, jours de la semaine, dates</translation>
    </message>
</context>
<context>
    <name>quill::frmScriptcfg</name>
    <message>
        <source>&amp;New Task</source>
        <translation>&amp;Nouvelle tâche</translation>
    </message>
    <message>
        <source>&amp;Delete Task</source>
        <translation>&amp;Supprimer la tâche</translation>
    </message>
    <message>
        <source>&amp;Edit Task</source>
        <translation>&amp;Modifier la tâche</translation>
    </message>
    <message>
        <source>&amp;Run Task</source>
        <translation>&amp;Lancer la tâche</translation>
    </message>
    <message>
        <source>&amp;Invisible</source>
        <translation>&amp;Invisible</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À pr&amp;opos</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Hides this window while the tasks go on starting; start Quillmorrow again to show it.</source>
        <translation>Masque cette fenêtre tandis que les tâches continuent de démarrer&#xa0;; relancez Quillmorrow pour la réafficher.</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Tâches</translation>
    </message>
    <message>
        <source>The task list has changed; nothing was done. Select the task again.</source>
        <translation>La liste des tâches a changé&#xa0;; rien n&apos;a été fait. Choisissez à nouveau la tâche.</translation>
    </message>
    <message>
        <source>The task was not deleted: %1</source>
        <translation>La tâche n&apos;a pas été supprimée&#xa0;: %1</translation>
    </message>
    <message>
        <source>Task %1 (%2) could not be started: %3</source>
        <translation>La tâche %1 (%2) n&apos;a pas pu être démarrée&#xa0;: %3</translation>
    </message>
    <message>
        <source>The settings file %1 has problems:</source>
        <translation>Le fichier de réglages %1 présente des problèmes&#xa0;:</translation>
    </message>
    <message>
        <source>… and %1 more.</source>
        <translation>… et %1 de plus.</translation>
    </message>
    <message>
        <source>Ctrl+H</source>
        <translation>Ctrl+H</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Modifier</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Lancer</translation>
    </message>
    <message>
        <source>Res&amp;ume</source>
        <translation>&amp;Reprendre</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>Mettre en &amp;pause</translation>
    </message>
    <message>
        <source>&amp;History…</source>
        <translation>&amp;Historique…</translation>
    </message>
    <message>
        <source>The task was not paused: </source>
        <translation>La tâche n&apos;a pas été mise en pause&#xa0;: </translation>
    </message>
    <message>
        <source>The task was not resumed: </source>
        <translation>La tâche n&apos;a pas repris&#xa0;: </translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Arrêter</translation>
    </message>
    <message>
        <source>The task was not stopped: </source>
        <translation>La tâche n&apos;a pas été arrêtée&#xa0;: </translation>
    </message>
</context>
<context>
    <name>quill::main</name>
    <message>
        <source>already running for %1 (process %2)</source>
        <translation>déjà en cours pour %1 (processus %2)</translation>
    </message>
    <message>
        <source>no display (neither DISPLAY nor WAYLAND_DISPLAY is set); start it as &quot;quillmorrow invisible&quot; to run without a window.</source>
        <translation>aucun affichage (ni DISPLAY ni WAYLAND_DISPLAY n&apos;est défini)&#xa0;; lancez «&#xa0;quillmorrow invisible&#xa0;» pour fonctionner sans fenêtre.</translation>
    </message>
    <message>
        <source>cannot open its window: %1</source>
        <translation>impossible d&apos;ouvrir sa fenêtre&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>quill::results</name>
    <message>
        <source>exit %1</source>
        <translation>code de retour %1</translation>
    </message>
    <message>
        <source>signal %1</source>
        <translation>signal %1</translation>
    </message>
    <message>
        <source>could not start: %1</source>
        <translation>n&apos;a pas pu démarrer&#xa0;: %1</translation>
    </message>
    <message>
        <source>running</source>
        <translation>en cours</translation>
    </message>
    <message>
        <source>missed</source>
        <translation>manqué</translation>
    </message>
    <message>
        <source>%1 (retry %2 of %3)</source>
        <translation>%1 (nouvel essai %2 sur %3)</translation>
    </message>
    <message>
        <source>stopped after %1 min</source>
        <translation>arrêté après %1 min</translation>
    </message>
    <message>
        <source>skipped: still running</source>
        <translation>sauté&#xa0;: encore en cours</translation>
    </message>
    <message>
        <source>stopped by the user</source>
        <translation>arrêté par l&apos;utilisateur</translation>
    </message>
    <message>
        <source>stopped to start again</source>
        <translation>arrêté pour redémarrer</translation>
    </message>
</context>
<context>
    <name>quill::terminal</name>
    <message>
        <source>no task named &apos;%1&apos; in %2</source>
        <translation>aucune tâche nommée «&#xa0;%1&#xa0;» dans %2</translation>
    </message>
    <message>
        <source>task %1 (%2) would not start now: %3</source>
        <translation>la tâche %1 (%2) ne démarrerait pas maintenant&#xa0;: %3</translation>
    </message>
    <message>
        <source>the settings file was left as it was; your edit is kept in %1</source>
        <translation>le fichier de réglages est resté tel quel&#xa0;; votre modification est conservée dans %1</translation>
    </message>
    <message>
        <source>%1 was changed by someone else while you edited it, so your edit was not installed; it is kept in %2</source>
        <translation>%1 a été modifié par quelqu&apos;un d&apos;autre pendant que vous le modifiiez, votre modification n&apos;a donc pas été installée&#xa0;; elle est conservée dans %2</translation>
    </message>
    <message>
        <source>your edit was not installed: %1; it is kept in %2</source>
        <translation>votre modification n&apos;a pas été installée&#xa0;: %1&#xa0;; elle est conservée dans %2</translation>
    </message>
    <message>
        <source>the editor &apos;%1&apos; %2; the settings file was left as it was; your copy is %3</source>
        <translation>l&apos;éditeur «&#xa0;%1&#xa0;» %2&#xa0;; le fichier de réglages est resté tel quel&#xa0;; votre copie est %3</translation>
    </message>
    <message>
        <source>cannot make a copy to edit: %1</source>
        <translation>impossible de créer une copie à modifier&#xa0;: %1</translation>
    </message>
    <message>
        <source>the copy %1 is gone; the settings file was left as it was</source>
        <translation>la copie %1 a disparu&#xa0;; le fichier de réglages est resté tel quel</translation>
    </message>
    <message>
        <source>--at &apos;%1&apos;: give the time as HH:MM</source>
        <translation>--at «&#xa0;%1&#xa0;»&#xa0;: indiquez l&apos;heure sous la forme HH:MM</translation>
    </message>
    <message>
        <source>the task was not deleted: %1</source>
        <translation>la tâche n&apos;a pas été supprimée&#xa0;: %1</translation>
    </message>
    <message>
        <source>cannot import %1: %2; nothing was imported</source>
        <translation>impossible d&apos;importer %1&#xa0;: %2&#xa0;; rien n&apos;a été importé</translation>
    </message>
    <message>
        <source>already in use: %1; nothing was imported</source>
        <translation>déjà utilisés&#xa0;: %1&#xa0;; rien n&apos;a été importé</translation>
    </message>
    <message>
        <source>nothing was imported: %1</source>
        <translation>rien n&apos;a été importé&#xa0;: %1</translation>
    </message>
    <message>
        <source>task &apos;%1&apos; is still running, and its IfRunning=1 skips a start meanwhile</source>
        <translation>la tâche «&#xa0;%1&#xa0;» est encore en cours, et son IfRunning=1 saute les démarrages d&apos;ici là</translation>
    </message>
    <message>
        <source>stopped task &apos;%1&apos; (process %2)</source>
        <translation>tâche «&#xa0;%1&#xa0;» arrêtée (processus %2)</translation>
    </message>
</context>
<context>
    <name>quill::trust</name>
    <message>
        <source>No task starts from it until nobody else can change it.</source>
        <translation>Aucune tâche n&apos;en démarre tant que quelqu&apos;un d&apos;autre peut le modifier.</translation>
    </message>
    <message>
        <source>The settings file %1 is used again.</source>
        <translation>Le fichier de réglages %1 est de nouveau utilisé.</translation>
    </message>
    <message>
        <source>Quillmorrow does not use %1</source>
        <translation>Quillmorrow n&apos;utilise pas %1</translation>
    </message>
</context>
<context>
    <name>quill::usage</name>
    <message>
        <source>use FILE as the settings file</source>
        <translation>utiliser FILE comme fichier de réglages</translation>
    </message>
    <message>
        <source>print each task (or task NAME, given after it) with its next and last start, and exit</source>
        <translation>afficher chaque tâche (ou la tâche NAME donnée ensuite) avec son prochain et son dernier démarrage, puis quitter</translation>
    </message>
    <message>
        <source>with --list: print the tasks as a JSON array</source>
        <translation>avec --list&#xa0;: afficher les tâches sous forme de tableau JSON</translation>
    </message>
    <message>
        <source>start task NAME now, whatever its rule, and exit</source>
        <translation>démarrer la tâche NAME maintenant, quelle que soit sa règle, puis quitter</translation>
    </message>
    <message>
        <source>keep task NAME from starting at its times until it is resumed</source>
        <translation>ne plus démarrer la tâche NAME à ses heures jusqu&apos;à sa reprise</translation>
    </message>
    <message>
        <source>let a paused task NAME start at its times again</source>
        <translation>laisser la tâche en pause NAME démarrer de nouveau à ses heures</translation>
    </message>
    <message>
        <source>edit the settings file in $VISUAL, $EDITOR, sensible-editor or vi; it is
                    checked and installed in one step</source>
        <translation>modifier le fichier de réglages dans $VISUAL, $EDITOR, sensible-editor ou vi&#xa0;;
                    il est vérifié et installé en une seule étape</translation>
    </message>
    <message>
        <source>add task NAME, given by --at, --on and --program</source>
        <translation>ajouter la tâche NAME, définie par --at, --on et --program</translation>
    </message>
    <message>
        <source>with --add: the time of day</source>
        <translation>avec --add&#xa0;: l&apos;heure de la journée</translation>
    </message>
    <message>
        <source>with --add: the rule as --list writes it: a date (DD-MM-YYYY, or
                    MM-DD-YYYY with American=1), &quot;Every Weekday&quot;, &quot;The 2nd Friday
                    in March&quot;, &quot;Day Number: 15&quot;</source>
        <translation>avec --add&#xa0;: la règle telle que --list l&apos;écrit&#xa0;: une date (DD-MM-YYYY, ou
                    MM-DD-YYYY avec American=1), &quot;Every Weekday&quot;, &quot;The 2nd Friday
                    in March&quot;, &quot;Day Number: 15&quot;</translation>
    </message>
    <message>
        <source>with --add: the program to start</source>
        <translation>avec --add&#xa0;: le programme à démarrer</translation>
    </message>
    <message>
        <source>with --add: its parameters</source>
        <translation>avec --add&#xa0;: ses paramètres</translation>
    </message>
    <message>
        <source>with --add: normal (the default), minimized, maximized, or hidden
                    (minimized, without focus)</source>
        <translation>avec --add&#xa0;: normal (par défaut), minimized, maximized ou hidden
                    (réduite, sans le focus)</translation>
    </message>
    <message>
        <source>takes normal, minimized, maximized or hidden</source>
        <translation>accepte normal, minimized, maximized ou hidden</translation>
    </message>
    <message>
        <source>needs a value: --set KEY=VALUE</source>
        <translation>demande une valeur&#xa0;: --set KEY=VALUE</translation>
    </message>
    <message>
        <source>delete task NAME, as Delete Task does</source>
        <translation>supprimer la tâche NAME, comme «&#xa0;Supprimer la tâche&#xa0;»</translation>
    </message>
    <message>
        <source>print every task, with its keys as stored, as JSON</source>
        <translation>afficher chaque tâche, avec ses clés telles qu&apos;enregistrées, en JSON</translation>
    </message>
    <message>
        <source>add the tasks of FILE (&quot;-&quot;: standard input) as --export writes them,
                    all or none</source>
        <translation>ajouter les tâches de FILE («&#xa0;-&#xa0;»&#xa0;: entrée standard) telles que --export
                    les écrit, toutes ou aucune</translation>
    </message>
    <message>
        <source>show this help and exit</source>
        <translation>afficher cette aide et quitter</translation>
    </message>
    <message>
        <source>show the version and exit</source>
        <translation>afficher la version et quitter</translation>
    </message>
    <message>
        <source>%1 (see quillmorrow --help)</source>
        <translation>%1 (voir quillmorrow --help)</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>option inconnue «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes no value</source>
        <translation>l&apos;option «&#xa0;%1&#xa0;» ne prend pas de valeur</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; needs a value: %1 %2</source>
        <translation>l&apos;option «&#xa0;%1&#xa0;» demande une valeur&#xa0;: %1 %2</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; %2</source>
        <translation>l&apos;option «&#xa0;%1&#xa0;» %2</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; goes with --add</source>
        <translation>l&apos;option «&#xa0;%1&#xa0;» va avec --add</translation>
    </message>
    <message>
        <source>--add needs %1</source>
        <translation>--add demande %1</translation>
    </message>
    <message>
        <source>--list takes one task name at most</source>
        <translation>--list accepte au plus un nom de tâche</translation>
    </message>
    <message>
        <source>option &apos;--json&apos; goes with --list</source>
        <translation>l&apos;option «&#xa0;--json&#xa0;» va avec --list</translation>
    </message>
    <message>
        <source>Starts programs at set times. With the single word &quot;invisible&quot; it
runs without a window and needs no display.

Options:
</source>
        <translation>Démarre des programmes à heure fixe. Avec le seul mot «&#xa0;invisible&#xa0;», il
fonctionne sans fenêtre et n&apos;a besoin d&apos;aucun affichage.

Options&#xa0;:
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
        <translation>Le fichier de réglages est QUILLMO.INI à côté du programme si ce fichier existe
ou si le dossier du programme est modifiable, sinon
~/.config/quillmorrow/QUILLMO.INI.

--edit vérifie chaque tâche comme le fait l&apos;éditeur, ainsi que les règles propres
au fichier (la liste des noms, NoTasks, chaque clé et sa valeur, rien en double).
Il indique &quot;quillmorrow: installed N tasks&quot; ou &quot;quillmorrow: no changes made&quot;&#xa0;;
un problème est indiqué sous la forme &lt;copie&gt;:&lt;ligne&gt;: &lt;nom de tâche&gt;: &lt;message&gt;,
et sur un terminal il demande &quot;Edit again? (y/n)&quot;. Sinon le fichier de réglages
reste tel quel et la copie est conservée, son chemin indiqué&#xa0;; de même quand le
fichier a été modifié entre-temps ou que l&apos;éditeur a échoué.
--add et --import donnent le message de l&apos;éditeur pour une tâche qui échoue à une
vérification (--import&#xa0;: &lt;fichier&gt;: &lt;nom de tâche&gt;: &lt;message&gt;) et n&apos;écrivent
rien&#xa0;; --import refuse les noms déjà utilisés («&#xa0;déjà utilisés&#xa0;: NAME, ...&#xa0;»)
et indique &quot;imported N tasks&quot;.
Un nom que le fichier de réglages ne contient pas&#xa0;: aucune tâche nommée
«&#xa0;NAME&#xa0;» dans FICHIER.

Code de retour&#xa0;: 0 en cas de succès (--edit&#xa0;: aussi quand rien n&apos;a changé)&#xa0;;
1 quand une tâche échoue à une vérification, qu&apos;une modification n&apos;est pas
installée, qu&apos;une tâche est introuvable, que le fichier de réglages ne peut être
ni lu ni écrit, que la liste ne peut pas être écrite ou qu&apos;une autre copie
planifie déjà ses tâches&#xa0;; 2 pour une option refusée ou un affichage
injoignable.
</translation>
    </message>
    <message>
        <source>end the running program of task NAME, and exit</source>
        <translation>arrêter le programme en cours de la tâche NAME, puis quitter</translation>
    </message>
    <message>
        <source>with --add: one more key of the task (Paused, CatchUp, Repeat, RepeatUntil, Weekdays, OrLastDay, From, Until, EveryWeeks, IfRunning, StopAfter, Retry, RetryEvery, KeepAwake, CatchUpWithin); repeatable</source>
        <translation>avec --add&#xa0;: une clé de plus pour la tâche (Paused, CatchUp, Repeat, RepeatUntil, Weekdays, OrLastDay, From, Until, EveryWeeks, IfRunning, StopAfter, Retry, RetryEvery, KeepAwake, CatchUpWithin)&#xa0;; répétable</translation>
    </message>
</context>
<context>
    <name>quill::windowedRun</name>
    <message>
        <source>This window does not start any task.</source>
        <translation>Cette fenêtre ne démarre aucune tâche.</translation>
    </message>
</context>
</TS>
