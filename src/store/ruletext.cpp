/*
 * Reads a rule typed as its list line back into the editor's fields. readRuleText strips outer
 * blanks and tries three forms in turn: the day number prefix, a date, then a recurring rule
 * looked up in the shared text tables. The first form that fits sets the rule type and its fields;
 * when none fits, only the error is set.
 */
#include "store/ruletext.h"

#include "platform/ini/inidocument.h"
#include "store/descriptions.h"
#include "store/rulecodes.h"

#include <algorithm>
#include <optional>

namespace quill {
namespace {

constexpr std::string_view kDayNumberPrefix = "Day Number:";
constexpr std::string_view kInWord = " in ";

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    // Text of nothing but blanks, or none at all, ends here, so the positions below are real ones.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    // The size test comes first, as a shorter text can't hold the prefix.
    return text.size() >= prefix.size() && IniDocument::sameName(text.substr(0, prefix.size()), prefix);
}

// The code of `text` among `texts` (its position + 1), letter case aside.
template <std::size_t N>
std::optional<int> codeOf(std::string_view text, const std::array<std::string, N> &texts)
{
    const auto found = std::find_if(texts.begin(), texts.end(),
                                    [&](const std::string &known) { return IniDocument::sameName(known, text); });
    if (found == texts.end())
        return std::nullopt;
    // Tables count from 0 and codes from 1, so a match at index 0 gives code 1.
    return static_cast<int>(found - texts.begin()) + 1;
}

bool isDigits(std::string_view text, std::size_t low, std::size_t high)
{
    return text.size() >= low && text.size() <= high
        && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Day and month of one or two digits, the year of four, as a list line shows a date.
std::optional<std::array<std::string, 3>> dateFields(std::string_view text)
{
    const auto first = text.find('-');
    // Without a first dash the search must not go on, since npos + 1 wraps to 0 and would search
    // from the start again.
    const auto second = first == std::string_view::npos ? first : text.find('-', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    // "05-03-2027" has dashes at 2 and 5 and splits into "05", "03" and "2027". A third dash would
    // land in the last field and fail its digit test.
    const std::array<std::string_view, 3> fields = {text.substr(0, first),
                                                    text.substr(first + 1, second - first - 1),
                                                    text.substr(second + 1)};
    if (!isDigits(fields[0], 1, 2) || !isDigits(fields[1], 1, 2) || !isDigits(fields[2], 4, 4))
        return std::nullopt;
    return std::array<std::string, 3>{std::string(fields[0]), std::string(fields[1]), std::string(fields[2])};
}

// "<recurrence>" or "<recurrence> in <month>".
std::optional<std::pair<int, int>> recurringCodes(std::string_view text)
{
    // A rule without a month takes month code 1, every month.
    if (const auto every = codeOf(text, recurrenceTexts()))
        return std::pair{*every, 1};
    // "Every Monday in March" splits at 12 into "Every Monday" and "March", codes 3 and 4. If
    // either half is unknown, the search goes on to a later " in ".
    for (std::size_t at = 0; at + kInWord.size() <= text.size(); ++at) {
        if (!IniDocument::sameName(text.substr(at, kInWord.size()), kInWord))
            continue;
        const auto every = codeOf(text.substr(0, at), recurrenceTexts());
        const auto in = codeOf(text.substr(at + kInWord.size()), monthTexts());
        if (every && in)
            return std::pair{*every, *in};
    }
    return std::nullopt;
}

}  // namespace

RuleFields readRuleText(std::string_view text, int americanDates)
{
    text = trimmed(text);
    RuleFields fields;
    if (startsWith(text, kDayNumberPrefix)) {
        fields.rule = kDayNumberType;
        // Whatever follows the prefix is kept unchecked, even when empty, for the editor to judge.
        fields.dayNo = std::string(trimmed(text.substr(kDayNumberPrefix.size())));
    } else if (const auto date = dateFields(text)) {
        fields.rule = kOnceType;
        fields.date = *date;
    } else if (const auto codes = recurringCodes(text)) {
        fields.rule = kRecurringType;
        fields.every = codes->first;
        fields.in = codes->second;
    } else {
        // The date order matters only for this message; date fields stay in the order written.
        fields.error = std::string("not a rule: give a date as ")
            + (americanDates == 1 ? "MM-DD-YYYY" : "DD-MM-YYYY")
            + ", a recurring rule such as \"Every Weekday\" or \"The 2nd Friday in March\", or "
              "\"Day Number: 15\"";
    }
    return fields;
}

}  // namespace quill
