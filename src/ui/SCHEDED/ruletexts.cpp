/*
 * Turns the store's English wording into the user's language by matching it against known patterns
 * and translating the pieces. Rule descriptions and start results are taken apart first, so that
 * one translated pattern serves every number or month filled into it. Text that fits no pattern
 * comes back as written. The functions keep no state of their own beyond constant tables and
 * regular expressions built on first use.
 */
#include "ui/SCHEDED/ruletexts.h"

#include "platform/text/translation.h"
#include "store/descriptions.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <regex>

namespace quill {
namespace {

// The same context is spelled out in each QT_TRANSLATE_NOOP below, because Qt's extraction tool
// reads only literals. If the two differ, the lookup misses and the English text is shown.
constexpr const char *kContext = "quill::descriptions";

// QCoreApplication::translate returns its source text when no translation is loaded, so a store
// text can be passed without asking first whether it is known.
QString shownText(const char *text) { return QCoreApplication::translate(kContext, text); }

// "<recurrence> in <month>", split where both parts are list texts.
QString recurringDescription(const std::string &description)
{
    // For "The 1st Monday in March" the head that fits is "The 1st Monday in ", which leaves
    // "March" to be looked up among the months.
    for (const std::string &every : recurrenceTexts()) {
        const std::string head = every + " in ";
        if (!description.starts_with(head))
            continue;
        const std::string in = description.substr(head.size());
        const auto &months = monthTexts();
        // The rest must be a whole month entry. Otherwise the search goes on, and an empty result
        // finally tells the caller that nothing fitted.
        if (std::find(months.begin(), months.end(), in) == months.end())
            continue;
        // The first month entry has a sentence of its own, so a translator can word it freely
        // instead of having it put together from parts.
        if (in == months.front())
            return shownText(QT_TRANSLATE_NOOP("quill::descriptions", "%1 in Every Month")).arg(listText(every));
        // Both values go into one arg() call, which fills them in a single pass, so a percent sign
        // in the first is not taken for a place marker.
        return shownText(QT_TRANSLATE_NOOP("quill::descriptions", "%1 in %2")).arg(listText(every), listText(in));
    }
    return {};
}

}  // namespace

QString listText(const std::string &text) { return shownText(text.c_str()); }

QString ruleDescription(const std::string &description)
{
    constexpr std::string_view kDayNumber = "Day Number: ";
    // The number stays text: "Day Number: 05" passes on "05" with its leading zero.
    if (description.starts_with(kDayNumber))
        return shownText(QT_TRANSLATE_NOOP("quill::descriptions", "Day Number: %1"))
            .arg(QString::fromStdString(description.substr(kDayNumber.size())));
    const QString recurring = recurringDescription(description);
    return recurring.isEmpty() ? QString::fromStdString(description) : recurring;
}

QString scheduleOptionsText(const ScheduleOptions &options)
{
    // Sunday stands first at index 0, while onWeekday() counts from 1, hence the day - 1 below.
    static const char *const kShortWeekdays[] = {
        QT_TRANSLATE_NOOP("quill::descriptions", "Sun"), QT_TRANSLATE_NOOP("quill::descriptions", "Mon"),
        QT_TRANSLATE_NOOP("quill::descriptions", "Tue"), QT_TRANSLATE_NOOP("quill::descriptions", "Wed"),
        QT_TRANSLATE_NOOP("quill::descriptions", "Thu"), QT_TRANSLATE_NOOP("quill::descriptions", "Fri"),
        QT_TRANSLATE_NOOP("quill::descriptions", "Sat")};
    const auto iso = [](const CalendarDate &date) { return QString::fromStdString(isoText(date)); };
    QStringList parts;
    // An end time is worded only together with a repeat; repeatUntil alone adds nothing to the
    // line.
    if (options.repeat && options.repeatUntil)
        parts << shownText(QT_TRANSLATE_NOOP("quill::descriptions", "every %1 min until %2"))
                     .arg(options.repeat)
                     .arg(QString::fromStdString(clockText(*options.repeatUntil)));
    else if (options.repeat)
        parts << shownText(QT_TRANSLATE_NOOP("quill::descriptions", "every %1 min")).arg(options.repeat);
    if (options.weekdays) {
        QStringList days;
        for (int day = 1; day <= 7; ++day)
            if (options.onWeekday(day))
                days << shownText(kShortWeekdays[day - 1]);
        parts << shownText(QT_TRANSLATE_NOOP("quill::descriptions", "on %1")).arg(days.join(QLatin1Char(' ')));
    }
    if (options.orLastDay)
        parts << shownText(QT_TRANSLATE_NOOP("quill::descriptions", "or the last day"));
    if (options.everyWeeks)
        parts << shownText(QT_TRANSLATE_NOOP("quill::descriptions", "every %1 weeks")).arg(options.everyWeeks);
    if (options.from)
        parts << shownText(QT_TRANSLATE_NOOP("quill::descriptions", "from %1")).arg(iso(*options.from));
    if (options.until)
        parts << shownText(QT_TRANSLATE_NOOP("quill::descriptions", "until %1")).arg(iso(*options.until));
    // With no option set the list is empty and so is the joined text, which lets a caller test for
    // "nothing to add".
    return parts.join(QStringLiteral(", "));
}

QString checkMessage(const std::string &message)
{
    return QString::fromStdString(translatedMessage("quill::checks", message));
}

QString startResult(const std::string &result)
{
    // Hides the file's kContext within this function, as the results have their own translation
    // context.
    constexpr const char *kContext = "quill::results";
    // A start made again after a failed one: its result, then which try it was.
    static const std::regex kRetry(R"((.*) \(retry (\d+) of (\d+)\)$)");
    // Must come before the prefix tests: "exit 1 (retry 2 of 3)" would otherwise match "exit "
    // with all the rest as its value. The part before the suffix, "exit 1", goes through this
    // function again, and being shorter each time the recursion ends.
    if (std::smatch retry; std::regex_match(result, retry, kRetry))
        return QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("quill::results", "%1 (retry %2 of %3)"))
            .arg(startResult(retry[1].str()), QString::fromStdString(retry[2].str()),
                 QString::fromStdString(retry[3].str()));
    static const std::regex kStoppedAfter(R"(stopped after (\d+) min)");
    if (std::smatch stopped; std::regex_match(result, stopped, kStoppedAfter))
        return QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("quill::results", "stopped after %1 min"))
            .arg(QString::fromStdString(stopped[1].str()));
    static const std::pair<std::string_view, const char *> kStops[] = {
        {"skipped: still running", QT_TRANSLATE_NOOP("quill::results", "skipped: still running")},
        {"stopped by the user", QT_TRANSLATE_NOOP("quill::results", "stopped by the user")},
        {"stopped to start again", QT_TRANSLATE_NOOP("quill::results", "stopped to start again")},
    };
    for (const auto &[said, text] : kStops)
        if (result == said)
            return QCoreApplication::translate(kContext, text);
    // What follows the head goes through checkMessage(), so that the reason after "could not
    // start: " is translated too.
    static const std::pair<std::string_view, const char *> kWithValue[] = {
        {"exit ", QT_TRANSLATE_NOOP("quill::results", "exit %1")},
        {"signal ", QT_TRANSLATE_NOOP("quill::results", "signal %1")},
        {"could not start: ", QT_TRANSLATE_NOOP("quill::results", "could not start: %1")},
    };
    for (const auto &[head, pattern] : kWithValue)
        if (result.starts_with(head))
            return QCoreApplication::translate(kContext, pattern)
                .arg(checkMessage(result.substr(head.size())));
    if (result == "running")
        return QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("quill::results", "running"));
    if (result == "missed")
        return QCoreApplication::translate(kContext, QT_TRANSLATE_NOOP("quill::results", "missed"));
    return QString::fromStdString(result);
}

}  // namespace quill
