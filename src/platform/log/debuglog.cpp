/*
 * Decides from QT_LOGGING_RULES whether a category's debug lines are written, and gives the caller
 * either a writer to standard error or an empty function. The variable is read when debugLineFor
 * is called, so a writer already handed out keeps its state. The rules are cut, trimmed and
 * matched as views into the caller's text.
 */
#include "platform/log/debuglog.h"

#include "platform/text/shown.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quill {

namespace {

std::string_view trimmed(std::string_view text)
{
    // A carriage return counts as blank, so rules with CRLF line ends still compare equal to
    // "true" or "false".
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A category pattern as Qt's rules write them: "*" alone, or a name with "*" at its start, its
// end or both, else the name itself.
bool patternMatches(std::string_view pattern, std::string_view category)
{
    if (pattern == "*")
        return true;
    const bool anyBefore = pattern.starts_with('*');
    const bool anyAfter = pattern.size() > 1 && pattern.ends_with('*');
    const std::size_t from = anyBefore ? 1 : 0;
    // anyAfter counts as 1 in the length: "*.minute*" has 9 characters, less one at each end,
    // which leaves the 7 of ".minute".
    const std::string_view core = pattern.substr(from, pattern.size() - from - anyAfter);
    if (anyBefore && anyAfter)
        return category.find(core) != std::string_view::npos;
    if (anyBefore)
        return category.ends_with(core);
    if (anyAfter)
        return category.starts_with(core);
    return category == core;
}

constexpr std::string_view kOtherTypes[] = {".info", ".warning", ".critical"};

}  // namespace

bool debugRulesTurnOn(std::string_view rules, std::string_view category)
{
    bool on = false;
    while (!rules.empty()) {
        const auto end = rules.find_first_of(";\n");
        const std::string_view rule = rules.substr(0, end);
        rules = end == std::string_view::npos ? std::string_view{} : rules.substr(end + 1);
        const auto equals = rule.find('=');
        if (equals == std::string_view::npos)
            continue;
        std::string_view pattern = trimmed(rule.substr(0, equals));
        const std::string_view value = trimmed(rule.substr(equals + 1));
        if (value != "true" && value != "false")
            continue;
        bool otherType = false;
        // Without this skip, "quillmorrow.*.warning=true" would be matched as if it were a
        // category pattern.
        for (const std::string_view type : kOtherTypes)
            otherType = otherType || pattern.ends_with(type);
        if (otherType)
            continue;
        // The suffix goes before matching: "quillmorrow.*.debug" becomes "quillmorrow.*", which
        // fits "quillmorrow.minute".
        if (pattern.ends_with(".debug"))
            pattern.remove_suffix(std::string_view(".debug").size());
        if (!pattern.empty() && patternMatches(pattern, category))
            on = value == "true";
    }
    return on;
}

DebugLine debugLineFor(std::string_view category)
{
    const char *rules = std::getenv("QT_LOGGING_RULES");
    if (!rules || !debugRulesTurnOn(rules, category))
        return {};
    // The prefix is a string of its own, because the function may outlive the text `category`
    // views.
    return [prefix = std::string(category) + ": "](std::string_view line) {
        const std::string text = prefix + shown(line) + "\n";
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    };
}

}  // namespace quill
