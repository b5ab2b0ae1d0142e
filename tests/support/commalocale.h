#pragma once
// The process in a locale that writes decimals with a comma, as the window's toolkit leaves it
// for a German user. glibc builds the locale into a folder of the test's own (LOCPATH), so no
// locale need be installed; without its sources the test is skipped.

#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quill::test {

class CommaLocaleTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string build = "localedef -i de_DE -f UTF-8 " + folder_.file("de_DE.UTF-8") + " >/dev/null 2>&1";
        if (std::system(build.c_str()) != 0)
            GTEST_SKIP() << "localedef cannot build de_DE.UTF-8 here";
        ::setenv("LOCPATH", folder_.path().c_str(), 1);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "the built locale does not load";
        char written[16];
        std::snprintf(written, sizeof written, "%.1f", 1.5);
        ASSERT_STREQ(written, "1,5") << "the locale must write decimals with a comma";
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
    }

private:
    TempDir folder_;
};

}  // namespace quill::test
