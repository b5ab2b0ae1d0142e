#pragma once
// The name list of [General] (NoTasks and Task1, Task2, ...) held against the task sections of
// the file.
//
// The list is sound when NoTasks is a number and Task1 to TaskNoTasks each hold a name, with no
// name above them, and no task section is left out while a name lacks its section. A hand edit
// can break that: a count that is not a number ("six"), a TaskN left out, a name beyond the
// count, a name whose section is not there (a typo) beside a section no name points to, or task
// sections and no list at all. The loader then reads the list as it stands (a count that is not
// a number reads as 0), and a save that wrote into it as it stands would strand every task the
// loader left out: a save first writes the list again from what the file holds. The sections
// of deleted tasks are no damage: a sound list leaves them out.

#include "platform/ini/inidocument.h"
#include "platform/ini/profile.h"

#include <string>
#include <vector>

namespace quill {

struct NameListCheck {
    bool damaged = false;
    // What is wrong with the list as a whole, in words for the user; the loader tells what is
    // wrong with each task it lists (a TaskN missing, a name without its section).
    std::vector<std::string> problems;
    // For a damaged list, the list a save writes: every name [General] holds, in the order of
    // their N, each section once (a name without its section keeps its line); then, when names
    // were lost (a TaskN missing below the count, a name without its section, or no name at
    // all), every task section no name points to, in file order. A task section holds Type,
    // Time or Path.
    std::vector<std::string> names;
    std::size_t namedCount = 0;  // how many of `names` come from [General]
};

NameListCheck checkNameList(const IniDocument &doc);

// The one sentence said of a damaged list: what a save will write.
std::string rebuiltListDetail(const NameListCheck &check);

// For a damaged list, writes NoTasks and Task1 to TaskM as check.names gives them and empties
// every TaskN above M that holds a name; a sound list is left as it is.
ProfileStatus rebuildNameList(IniDocument &doc);

}  // namespace quill
