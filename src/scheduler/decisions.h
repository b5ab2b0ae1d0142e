#pragma once
// Where the scheduler says what it decided and why, one line at a time: each task of a minute
// due or not and why, readied, withdrawn, claimed, skipped, started, missed, made up. Given by
// the program (a debug log, platform/log/debuglog.h); empty, as by default, nothing is said and
// no line is built.

#include <functional>
#include <string_view>

namespace quill {

using DecisionSink = std::function<void(std::string_view line)>;

}  // namespace quill
