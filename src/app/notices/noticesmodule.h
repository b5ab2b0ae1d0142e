#pragma once
// The notices module, quillmorrow-notices.so: desktop notices through QtDBus, which both runs
// load only where a session bus is to be had (app/run/notices.h). Its entry point names no
// type of the toolkit's, so the programs that load it link none.

#include "platform/loop/eventloop.h"

#include <functional>
#include <string>

namespace quill {

class HistoryRecorder;

// Posts one notice that names no task: a summary and a body of plain words.
using PlainNotice = std::function<void(const std::string &summary, const std::string &body)>;

inline constexpr const char *kNoticesModuleName = "quillmorrow-notices.so";
inline constexpr const char *kStartNoticesSymbol = "quillStartNotices";

struct NoticesStart {
    HistoryRecorder *recorder;          // whose failures are told
    std::string settingsFile;           // whose [General] Notify= key is read
    std::function<void(int)> showTask;  // the notice's default action, with the task's number
    // The run's loop. A process without an application object (the windowless run, --run)
    // gets one, whose events wait on this loop (loopdispatcher.h); the window's own loop is
    // the toolkit's already.
    EventLoop *loop;
    // Told after each change whether a notice may still be chosen (one is shown, or about to
    // be): a run that ends once its task has ended stays while it may; empty for none.
    std::function<void(bool)> shown = {};
    // Filled in with a way to post a plain notice (Notify=0 holds these back too); none when
    // null.
    PlainNotice *plainNotice = nullptr;
    // The folder of the program's translations, which the notices load for the user's language.
    std::string translations = {};
};

// The notices as started: dropping it ends them, before the recorder and the loop go.
class RunningNotices {
public:
    virtual ~RunningNotices() = default;
};

// Connects to the session bus and tells the recorder's failures from now on; the caller owns
// what it returns.
extern "C" RunningNotices *quillStartNotices(const NoticesStart &start);
using StartNotices = RunningNotices *(*)(const NoticesStart &start);

}  // namespace quill
