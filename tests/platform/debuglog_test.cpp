// Which QT_LOGGING_RULES turn a category's debug lines on, read as Qt reads them: the last
// rule that matches wins, rules for other message types and lines that are no rule are left.

#include "platform/log/debuglog.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

struct RuleCase {
    const char *rules;
    bool minuteOn;  // for the category quillmorrow.minute
};

class DebugRules : public testing::TestWithParam<RuleCase> {};

TEST_P(DebugRules, TurnTheMinuteOnOrOff)
{
    EXPECT_EQ(debugRulesTurnOn(GetParam().rules, "quillmorrow.minute"), GetParam().minuteOn)
        << GetParam().rules;
}

// One case a line, as a table.
// clang-format off
INSTANTIATE_TEST_SUITE_P(, DebugRules, testing::Values(
    RuleCase{"", false},
    RuleCase{"quillmorrow.*.debug=true", true},
    RuleCase{"quillmorrow.minute.debug=true", true},
    RuleCase{"quillmorrow.minute.debug=false", false},
    RuleCase{"*.debug=true", true},
    RuleCase{"quillmorrow.*=true", true},                 // every type, debug among them
    RuleCase{"*=true", true},
    RuleCase{"quillmorrow.other.debug=true", false},
    RuleCase{"quillmorrow.minute.warning=true", false},   // another type
    RuleCase{"*.debug=true;quillmorrow.minute.debug=false", false},  // the later wins
    RuleCase{"quillmorrow.minute.debug=false\n*.debug=true", true},
    RuleCase{" quillmorrow.*.debug = true ;", true},       // blanks around the parts
    RuleCase{"*.minute.debug=true", true},                 // "*" at the start
    RuleCase{"*ute*.debug=true", true},                    // at both ends
    RuleCase{"quillmorrow.minute.debug=yes", false},       // no rule: not true or false
    RuleCase{"quillmorrow.minute.debug", false},
    RuleCase{"quillmorrow.minute.debug=true;garbage;=true", true},
    RuleCase{"quillmorrow.minu.debug=true", false}));      // a name is matched whole
// clang-format on

}  // namespace
}  // namespace quill
