/*
 * Checks the conversion between day strings and day numbers counted from 1970-01-01, along with
 * month lengths, day shifting and range tests. The tables feed dayNumber each text in both forms
 * it takes, through q and as a byte view, so the two must agree. The tests share no state.
 */
#include <gtest/gtest.h>

#include "platform/DayString.h"
#include "support/TestStrings.h"

namespace vantora {
namespace {

using test::q;

TEST(DayStringTest, ValidDayStringsGiveTheirDayNumbers) {
    // Days before 1970 count downwards, and the outer rows mark both ends of the range, years 0000
    // and 9999. Year 0000 is a leap year and 1900 is not: 1900-01-01 is -25567, and 31 + 28 days
    // later 1900-03-01 is -25508.
    const std::pair<const char*, qint64> cases[] = {
        {"1970-01-01", 0},       {"1969-12-31", -1},      {"2000-01-01", 10957},
        {"2000-03-01", 11017},   {"2024-02-29", 19782},   {"2026-01-01", 20454},
        {"0000-01-01", -719528}, {"9999-12-31", 2932896}, {"2000-02-29", 11016},
        {"2024-12-31", 20088},   {"0000-02-29", -719469}, {"1900-03-01", -25508},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(dayNumber(q(text)), number) << text;
        EXPECT_EQ(dayNumber(QByteArrayView(text)), number) << text;
        EXPECT_EQ(dayString(number), q(text)) << number;
    }
}

TEST(DayStringTest, AnythingElseGivesNone) {
    // Length alone cannot sort these out. "+024-04-01" and "2024-04-0x" have ten characters like a
    // real day, and "20٤-04-01" has nine characters but ten bytes in UTF-8, so each position must
    // be checked for an ASCII digit.
    const char* cases[] = {
        "2023-02-29", "1900-02-29",
        "2024-04-31", "2024-04-00",
        "2024-00-10", "2024-13-01",
        "2024-4-01",  " 2024-04-01",
        "2024/04/01", "2024-04-01T00:00:00Z",
        "+024-04-01", "2024-04-0x",
        "",           "2024-04-1 ",
        "-024-04-01", "２０２４-04-01",
        "2024-0٤-01", "20٤-04-01",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(dayNumber(q(text))) << text;
        EXPECT_FALSE(dayNumber(QByteArrayView(text))) << text;
    }
}

TEST(DayStringTest, DayNumbersRoundTripOverEveryYear) {
    // Steps of 97 days land in each year at least three times and drift through the months.
    for (qint64 day = -719528; day <= 2932896; day += 97) {
        ASSERT_EQ(dayNumber(dayString(day)), day) << day;
    }
}

TEST(DayStringTest, MonthLengthsFollowTheLeapYearRule) {
    // A month outside 1 to 12 gives 31 instead of failing.
    const std::tuple<int, qint64, int> cases[] = {
        {2, 2024, 29},  {2, 2100, 28}, {2, 2000, 29}, {2, 2023, 28},  {11, 2024, 30},
        {12, 2024, 31}, {4, 1, 30},    {0, 2024, 31}, {13, 2024, 31},
    };
    for (const auto& [month, year, length] : cases) {
        EXPECT_EQ(daysInMonth(month, year), length) << month << "/" << year;
    }
}

TEST(DayStringTest, DaysShiftAcrossMonthsAndMalformedDaysStay) {
    // 2025-03-31 is day 31 + 28 + 31 = 90 of its year, so 89 days back is 1 January.
    const std::tuple<const char*, qint64, const char*> cases[] = {
        {"2025-03-31", -89, "2025-01-01"},
        {"2024-03-01", -1, "2024-02-29"},
        {"2024-12-31", 1, "2025-01-01"},
        {"2025-13-01", -6, "2025-13-01"},
        {"", 1, ""},
    };
    for (const auto& [day, offset, shifted] : cases) {
        EXPECT_EQ(shiftedDay(q(day), offset), q(shifted)) << day << " " << offset;
    }
    // Both ends of the range count as within it.
    EXPECT_TRUE(dayWithin(u"2025-03-01", u"2025-03-01", u"2025-03-31"));
    EXPECT_TRUE(dayWithin(u"2025-03-31", u"2025-03-01", u"2025-03-31"));
    EXPECT_FALSE(dayWithin(u"2025-04-01", u"2025-03-01", u"2025-03-31"));
    EXPECT_FALSE(dayWithin(u"2025-02-28", u"2025-03-01", u"2025-03-31"));
}

} // namespace
} // namespace vantora
