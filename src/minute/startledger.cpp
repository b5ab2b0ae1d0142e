/*
 * Maps each minute to the names claimed for it. A first claim adds an entry; reopen() marks
 * entries open instead of erasing them, so started() still finds them while claimed() turns false,
 * and the next claim() closes the same entry again.
 */
#include "minute/startledger.h"

#include "platform/ini/inidocument.h"

namespace quill {

using namespace std::chrono;

namespace {

// The claim of task `name` for `minute` in `claims` (const or not), or nullptr.
template <typename Claims>
auto *claimIn(Claims &claims, std::string_view name, sys_seconds minute)
{
    const auto found = claims.find(minute);
    // decltype does not evaluate its operand, so end() is not dereferenced here; the pointer is to
    // const when the map is const.
    decltype(&found->second.front()) claim = nullptr;
    if (found != claims.end())
        for (auto &c : found->second)
            if (!claim && IniDocument::sameName(c.name, name))
                claim = &c;
    return claim;
}

}  // namespace

const StartLedger::Claim *StartLedger::find(std::string_view name, sys_seconds minute) const
{
    return claimIn(claims_, name, minute);
}

bool StartLedger::claim(std::string_view name, sys_seconds minute)
{
    if (Claim *known = claimIn(claims_, name, minute)) {
        if (!known->open)
            return false;
        known->open = false;
        return true;
    }
    // The pruning below counts back from the newest minute held, not from this one: with the
    // newest on day 40, minutes before day 9 go.
    claims_[minute].push_back({std::string(name), false});
    // Claims older than kKept before the newest are of no more use.
    while (!claims_.empty() && claims_.begin()->first < claims_.rbegin()->first - kKept)
        claims_.erase(claims_.begin());
    return true;
}

bool StartLedger::started(std::string_view name, sys_seconds minute) const
{
    return find(name, minute) != nullptr;
}

bool StartLedger::claimed(std::string_view name, sys_seconds minute) const
{
    const Claim *known = find(name, minute);
    return known != nullptr && !known->open;
}

void StartLedger::reopen(sys_seconds from)
{
    // lower_bound includes `from` itself: reopening from 13:05 leaves 13:04 closed.
    for (auto it = claims_.lower_bound(from); it != claims_.end(); ++it)
        for (Claim &c : it->second)
            c.open = true;
}

}  // namespace quill
