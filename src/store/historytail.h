#pragma once
// Reading the newest part of the history file only: from its end back by a bound, and then
// what is appended after that, so that showing or checking the recent events costs the same
// whatever the file's size; older parts are read a page at a time, on request. Only a regular
// file of this user that others may not write, in a folder others may not write, is read, never
// through a link.

#include "store/history.h"

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quill {

inline constexpr std::size_t kHistoryTailBytes = 256 * 1024;
// The most events a followed tail keeps unless its reader asks for more (a history line is
// some 60 to 250 bytes).
inline constexpr std::size_t kHistoryTailEvents = 4000;

struct HistoryTail {
    std::vector<HistoryEvent> events;  // oldest first; lines that do not read are skipped
    off_t start = 0;                   // where the first line read begins: an older page ends here
    off_t end = 0;                     // where the read stopped: the next read of appended lines starts here
    ino_t inode = 0;                   // which file it was: a compaction puts a new one in place
    bool whole = true;                 // the file's start was reached
    bool cut = false;                  // events were dropped from its oldest end: older pages are not read
};

// The whole lines among the file's last `maxBytes` (a line cut by that bound is left out, as is
// an unfinished last line). A missing or unreadable file gives no events.
HistoryTail readHistoryTail(const std::string &path, std::size_t maxBytes = kHistoryTailBytes);

// The whole lines appended since `previous` was read, added to it; past `keepEvents` the
// oldest are dropped. When the file was replaced or became shorter (a compaction), its tail of
// `maxBytes` is read afresh instead. Returns whether anything changed.
bool followHistory(const std::string &path, HistoryTail &previous,
                   std::size_t maxBytes = kHistoryTailBytes,
                   std::size_t keepEvents = kHistoryTailEvents);

// One page further back: the whole lines that end within the `pageBytes` before `tail.start`,
// put before its events. Nothing is read when the file's start was reached, when events were
// dropped from the tail, or when the file is no longer the one the tail was read from (a
// compaction replaced it: following it reads it afresh). Returns whether anything was read.
bool readOlderHistory(const std::string &path, HistoryTail &tail,
                      std::size_t pageBytes = kHistoryTailBytes);

// lastStarts() of the events among the file's last `maxBytes` (as HistoryFile::read() gives
// them), parsed in place over the one buffer of those bytes rather than kept as events.
LastStarts readLastStarts(const std::string &path, const RunningCheck &isRunning,
                          std::size_t maxBytes = kHistoryLimit);

// At most the last `maxBytes` of a file of this user's own (a program's kept output), or
// nothing when it is missing, a link or anything but a regular file.
std::string readOwnFileTail(const std::string &path, std::size_t maxBytes);

}  // namespace quill
