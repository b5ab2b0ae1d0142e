#include "platform/launch/readiedstarts.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace quill {

using namespace std::chrono;

ReadiedStarts::ReadiedStarts()
    : epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      timer_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (epoll_ >= 0 && timer_ >= 0) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = timer_;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, timer_, &event);
    }
}

// Starters still waiting end without running anything once their ends close.
ReadiedStarts::~ReadiedStarts()
{
    starts_.clear();
    for (const int fd : {timer_, epoll_})
        if (fd >= 0)
            ::close(fd);
}

void ReadiedStarts::add(Start start)
{
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = start.start.controlDescriptor();
    if (epoll_ >= 0)
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, event.data.fd, &event);
    starts_.push_back(std::move(start));
    armTimer();
}

bool ReadiedStarts::isOpenFor(const Start &s, system_clock::time_point now) const
{
    return !s.claimed && !s.ranNothing && s.boundary <= now && now < s.boundary + minutes(1);
}

ReadiedStarts::Claim ReadiedStarts::claim(const LaunchRequest &request, Match match,
                                          const std::vector<LaunchRequest> &asked)
{
    const auto now = clock_->wallNow();
    const auto open = [&](auto sameTask) {
        return std::find_if(starts_.begin(), starts_.end(),
                            [&](const Start &s) { return isOpenFor(s, now) && sameTask(s.request); });
    };
    auto found = starts_.end();
    if (match == Match::SameTask) {
        found = open([&](const LaunchRequest &r) { return r == request; });
        if (found == starts_.end())
            found = open([&](const LaunchRequest &r) { return r.taskName == request.taskName; });
    } else {
        found = open([&](const LaunchRequest &r) {
            return r.taskNo == request.taskNo
                && std::none_of(asked.begin(), asked.end(),
                                [&](const LaunchRequest &a) { return a.taskName == r.taskName; });
        });
    }
    if (found == starts_.end())
        return {};
    if (found->request != request && !found->answered && found->start.withdraw()) {
        Claim withdrawn{nullptr, found->start.processId(), found->capture};
        found->start.cancel();
        starts_.erase(found);
        armTimer();
        return withdrawn;
    }
    found->claimed = true;
    return {&*found, std::nullopt, -1};
}

bool ReadiedStarts::holds(const LaunchRequest &request, const LaunchPlan &plan,
                          system_clock::time_point boundary, bool styled) const
{
    return std::any_of(starts_.begin(), starts_.end(), [&](const Start &s) {
        // The last test holds when both sides have a style or neither has: an empty id with styled
        // false, or an id with styled true.
        return !s.answered && !hasCome(s) && s.request == request && s.plan == plan
            && s.boundary == boundary && s.startupId.empty() != styled;
    });
}

bool ReadiedStarts::hasCome(const Start &start) const { return start.boundary <= clock_->wallNow(); }

// A start whose starter has claimed its exec runs and cannot be called back; one a tick asked
// for is the tick's. An answered one is forgotten once a later minute is readied.
std::vector<ReadiedStarts::Withdrawn> ReadiedStarts::withdraw(const std::vector<bool> &wanted,
                                                              system_clock::time_point boundary)
{
    std::vector<Withdrawn> withdrawn;
    std::vector<Start> kept;
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        Start &s = starts_[i];
        if (s.answered ? s.boundary >= boundary : (wanted[i] || s.claimed || !s.start.withdraw())) {
            kept.push_back(std::move(s));
        } else if (!s.answered) {
            s.start.cancel();
            withdrawn.push_back({s.start.processId(), s.capture});
        }
    }
    starts_ = std::move(kept);
    armTimer();
    return withdrawn;
}

std::vector<ReadiedStarts::Answer> ReadiedStarts::collect()
{
    std::uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t cleared = ::read(timer_, &expirations, sizeof expirations);
    const auto now = steady_clock::now();
    const auto wallNow = clock_->wallNow();
    std::vector<Answer> answers;
    for (Start &s : starts_) {
        if (s.answered)
            continue;
        std::optional<int> answer = s.start.outcome();
        if (!answer && wallNow >= s.boundary + kAnswerBound && s.start.withdraw()) {
            s.start.cancel();
            answer = kNoAnswer;
        }
        if (!answer)
            continue;
        s.answered = true;
        s.ranNothing = leavesItToTheTick(*answer);
        answers.push_back({s.request, s.plan, s.startupId, s.capture, s.start.processId(),
                           std::min(now, s.boundaryOnSteadyClock), s.runsAt, *answer, s.claimed});
    }
    armTimer();
    return answers;
}

std::size_t ReadiedStarts::waiting() const
{
    return static_cast<std::size_t>(
        std::count_if(starts_.begin(), starts_.end(), [](const Start &s) { return !s.answered; }));
}

// For the first starter still to answer that can still be given up: when that is, on the wall
// clock. The wait is the span the wall clock gives now; a wakeup that finds the clock set back
// aims again (collect()), so a start whose wait the clock lengthened is not given up early. A
// starter that has claimed its exec cannot be given up and answers through its own descriptor
// however late: aiming at its passed bound would wake the loop again at once, over and over,
// for as long as it takes to answer.
void ReadiedStarts::armTimer()
{
    if (timer_ < 0)
        return;
    std::optional<system_clock::time_point> first;
    for (const Start &s : starts_)
        if (!s.answered && !s.start.execs() && (!first || s.boundary < *first))
            first = s.boundary;
    itimerspec setting{};
    if (first) {
        const auto wait = std::max(duration_cast<nanoseconds>(*first + kAnswerBound - clock_->wallNow()),
                                   nanoseconds(1));
        setting.it_value.tv_sec = static_cast<time_t>(duration_cast<seconds>(wait).count());
        setting.it_value.tv_nsec = static_cast<long>((wait % seconds(1)).count());
    }
    ::timerfd_settime(timer_, 0, &setting, nullptr);
}

}  // namespace quill
