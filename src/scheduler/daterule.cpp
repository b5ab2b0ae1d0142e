#include "scheduler/daterule.h"

#include "platform/ini/profile.h"
#include "scheduler/checkrecur.h"
#include "store/taskfile.h"

#include <algorithm>

namespace quill {
namespace {

// Characters pos to pos + len - 1 of text, or as many of them as there are.
std::optional<int> pieceAsInteger(std::string_view text, std::size_t pos, std::size_t len)
{
    return toInteger(pos <= text.size() ? text.substr(pos, len) : std::string_view());
}

std::optional<int> lastCharsAsInteger(std::string_view text, std::size_t len)
{
    return toInteger(text.substr(text.size() - std::min(len, text.size())));
}

}  // namespace

DateRule onceRule(std::string_view desc, int americanDates)
{
    const auto first = pieceAsInteger(desc, 0, 2);
    const auto second = pieceAsInteger(desc, 3, 2);
    const auto year = lastCharsAsInteger(desc, 4);
    if (!first || !second || !year)
        return {};
    const bool monthFirst = americanDates == 1;
    DateRule rule{.kind = DateRule::Kind::Once, .year = *year};
    rule.month = monthFirst ? *first : *second;
    rule.day = monthFirst ? *second : *first;
    return rule;
}

DateRule dayNumberRule(std::string_view desc)
{
    const auto dayNo = lastCharsAsInteger(desc, 2);
    if (!dayNo)
        return {};
    return {.kind = DateRule::Kind::DayNumber, .dayNo = *dayNo};
}

DateRule recurringRule(const IniDocument &settings, int taskNo)
{
    const std::string name = profileString(settings, kGeneral, taskKey(taskNo), "", kTextCapacity);
    return {.kind = DateRule::Kind::Recurring,
            .Every = profileInt(settings, name, "Every", kEveryDay),
            .In = profileInt(settings, name, "In", kEveryMonth)};
}

bool ruleHolds(const DateRule &rule, const LocalTime &today)
{
    switch (rule.kind) {
    case DateRule::Kind::Once:
        return today.year == rule.year && today.month == rule.month && today.day == rule.day;
    case DateRule::Kind::Recurring:
        return CheckRecur(rule.Every, rule.In, today);
    case DateRule::Kind::DayNumber:
        return today.day == rule.dayNo;
    case DateRule::Kind::Never:
        break;
    }
    return false;
}

}  // namespace quill
