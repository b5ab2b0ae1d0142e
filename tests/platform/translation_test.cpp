/*
 * Checks three pieces of message translation: the language list derived from environment
 * variables, the translation of the known parts of a message, and the filling of numbered
 * placeholders. The language cases are rows of a table, each with its own small environment, which
 * a lookup function serves in place of the process's real one. The message test installs a
 * translator that upper-cases the texts it knows, so the result shows which parts were looked up.
 */
#include "platform/text/translation.h"

#include <gtest/gtest.h>

#include <cctype>

#include <map>
#include <string>
#include <vector>

namespace quill {
namespace {

struct LanguageCase {
    const char *name;
    std::map<std::string, std::string> env;
    std::vector<std::string> languages;
};

// The lookup receives only a variable's name, so the row under test reaches it through this
// pointer. It must be set before fromCase() runs, which dereferences it unchecked.
const std::map<std::string, std::string> *current = nullptr;

const char *fromCase(const char *name)
{
    // An absent variable gives null, while one set to nothing gives an empty string; the
    // EmptyLcAllIsUnset row depends on that difference.
    const auto found = current->find(name);
    return found == current->end() ? nullptr : found->second.c_str();
}

class WantedLanguages : public testing::TestWithParam<LanguageCase> {};

TEST_P(WantedLanguages, FollowTheEnvironmentAsGettextDoes)
{
    current = &GetParam().env;
    EXPECT_EQ(wantedLanguages(fromCase), GetParam().languages);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WantedLanguages,
    testing::Values(
        LanguageCase{"Unset", {}, {}},
        LanguageCase{"C", {{"LANG", "C"}}, {}},
        LanguageCase{"CUtf8", {{"LANG", "C.UTF-8"}}, {}},
        LanguageCase{"Posix", {{"LC_ALL", "POSIX"}, {"LANG", "de_DE.UTF-8"}}, {}},
        LanguageCase{"English", {{"LANG", "en_US.UTF-8"}}, {}},
        LanguageCase{"German", {{"LANG", "de_DE.UTF-8"}}, {"de_DE", "de"}},
        LanguageCase{"Modifier", {{"LANG", "de_AT@euro"}}, {"de_AT", "de"}},
        LanguageCase{"EmptyLcAllIsUnset", {{"LC_ALL", ""}, {"LANG", "fr_FR.UTF-8"}}, {"fr_FR", "fr"}},
        LanguageCase{"MessagesBeatLang", {{"LC_MESSAGES", "fr_CA.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, {"fr_CA", "fr"}},
        LanguageCase{"AllBeatsMessages", {{"LC_ALL", "de_CH.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, {"de_CH", "de"}},
        LanguageCase{"LanguageComesFirst", {{"LANGUAGE", "fr:de"}, {"LANG", "de_DE.UTF-8"}}, {"fr", "de", "de_DE", "de"}},
        LanguageCase{"LanguageIgnoredUnderC", {{"LANGUAGE", "de"}, {"LANG", "C.UTF-8"}}, {}},
        LanguageCase{"EnglishEndsTheList", {{"LANGUAGE", "fr:en_GB:de"}, {"LANG", "de_DE.UTF-8"}}, {"fr"}}),
    [](const testing::TestParamInfo<LanguageCase> &row) { return row.param.name; });

std::string toUpper(const char *, const char *text)
{
    // The last entry contains a colon itself: its two halves are unknown on their own, so it
    // changes only if the message is also looked up whole.
    const std::string known[] = {"no such program along PATH", "The task was not saved", "Whole: message"};
    std::string result = text;
    for (const std::string &k : known)
        if (result == k) {
            // The cast matters because std::toupper is undefined for negative char values.
            for (char &c : result)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return result;
        }
    return result;
}

TEST(TranslatedMessage, TranslatesTheMarkedPartsAndKeepsTheRest)
{
    setTranslator(toUpper);
    EXPECT_EQ(translatedMessage("c", "backup: no such program along PATH"), "backup: NO SUCH PROGRAM ALONG PATH");
    EXPECT_EQ(translatedMessage("c", "The task was not saved: disk: no such program along PATH"),
              "THE TASK WAS NOT SAVED: disk: NO SUCH PROGRAM ALONG PATH");
    EXPECT_EQ(translatedMessage("c", "Whole: message"), "WHOLE: MESSAGE");
    EXPECT_EQ(translatedMessage("c", "nothing known: here"), "nothing known: here");
    EXPECT_EQ(translatedMessage("c", ""), "");
    // The translator outlives the test, so it is removed here; the next check then expects the
    // text unchanged.
    setTranslator(nullptr);
    EXPECT_EQ(translatedMessage("c", "backup: no such program along PATH"), "backup: no such program along PATH");
}

TEST(WithArgs, ReplacesNumberedPlaceholdersInAnyOrder)
{
    EXPECT_EQ(withArgs("%2 before %1", {"a", "b"}), "b before a");
    EXPECT_EQ(withArgs("100% of %1, %3 stays", {"it"}), "100% of it, %3 stays");
    EXPECT_EQ(withArgs("%1", {"%2"}), "%2");  // a value is never read as a placeholder
    EXPECT_EQ(withArgs("ends with %", {}), "ends with %");
}

}  // namespace
}  // namespace quill
