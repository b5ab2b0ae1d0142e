/*
 * Checks that numbers are turned into text and back with a point, whatever the locale. A table
 * covers what is accepted as a whole number and what is refused; the same functions then run under
 * a locale that writes a comma.
 */
#include "platform/text/decimal.h"
#include "support/commalocale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quill {
namespace {

struct WholeCase {
    const char *text;
    std::optional<double> number;
};

TEST(WholeDecimal, TakesAWholeNumberInTheCLocalesFormOnly)
{
    const WholeCase cases[] = {
        {"12", 12.0},
        {"1.5", 1.5},
        {"-3e2", -300.0},
        {"0.034", 0.034},
        {"1,5", std::nullopt},  // the comma of another locale
        {" 1", std::nullopt},   // a blank before
        {"+1", std::nullopt},
        {"1x", std::nullopt},     // a character after
        {"1e999", std::nullopt},  // out of range
        {"inf", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wholeDecimal(c.text), c.number) << c.text;
}

using InACommaLocale = test::CommaLocaleTest;

TEST_F(InACommaLocale, NumbersAreReadAndWrittenWithAPoint)
{
    EXPECT_EQ(fixedDecimal(1.5, 3), "1.500");
    EXPECT_EQ(fixedDecimal(12.0345, 2), "12.03");
    EXPECT_EQ(wholeDecimal("1.5"), 1.5);
    EXPECT_EQ(wholeDecimal("1,5"), std::nullopt);
    char *end = nullptr;
    const char uptime[] = "12.25 7.5\n";  // as /proc/uptime reads
    EXPECT_EQ(decimalAt(uptime, &end), 12.25);
    // Five characters on, at the blank: unlike wholeDecimal, decimalAt accepts text after the
    // number and tells where it stopped.
    EXPECT_EQ(end, uptime + 5);
}

}  // namespace
}  // namespace quill
