// Grouping the grid's views by the day they were made, the date under a card
// and the stored cover numbers.
#include "workspace/models/view_date_groups.h"

#include "core/images/cover_type.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// A fixed "now" keeps the expected headings independent of the day the tests run.
const QDateTime kNow(QDate(2024, 5, 13), QTime(10, 0));

ViewEntity madeAt(const QString& name, const QString& createTime)
{
    ViewEntity view;
    view.id = name;
    view.name = name;
    view.createTime = createTime;
    return view;
}

// "heading: a b | heading: c"
QString listing(const ViewDateGroups& groups)
{
    QStringList parts;
    for (const auto& [heading, views] : groups) {
        QStringList names;
        for (const ViewEntity& view : views)
            names << view.name;
        parts << heading + QStringLiteral(": ") + names.join(' ');
    }
    return parts.join(QStringLiteral(" | "));
}

} // namespace

TEST(ViewDateGroups, RecentHeadingsComeFirstThenMonthsAndYearsNewestFirst)
{
    // The input is deliberately not in date order, so the heading order must come from the
    // grouping. "twenty" lies 20 days back and falls under the 30-day heading. "march" and "jan"
    // are older but from this year, so they get month headings, while "lastYear" gets a year
    // heading although it is newer than many months would be.
    const QList<ViewEntity> views = {
        madeAt("jan", "2024-01-15 09:00:00"),
        madeAt("today", "2024/05/13 08:00"),
        madeAt("old", "2021-06-01"),
        madeAt("four", "2024/05/09 23:59"),
        madeAt("seven", "2024-05-06 10:00:00"), // midnight of that day: past the 7-day bound
        madeAt("six", "2024-05-07"),
        madeAt("march", "2024/03/02"),
        madeAt("twenty", "2024/04/23"),
        madeAt("lastYear", "2023-12-31 23:00"),
        madeAt("unreadable", "昨天"),
    };
    // A creation time that cannot be read as a date is grouped under today instead of being
    // dropped.
    EXPECT_EQ(listing(groupViewsByDate(views, kNow)),
              QStringLiteral("今天: today unreadable | 过去7天: four six | 过去30天: seven twenty | 2024-03: march | "
                             "2024-01: jan | 2023: lastYear | 2021: old"));
}

TEST(ViewDateGroups, EmptyGroupsAreLeftOut)
{
    EXPECT_TRUE(groupViewsByDate({}, kNow).isEmpty());
    // Seen from 13 May, "b" is 12 days old and "a" is 102 days old, so no heading for today or the
    // last 7 days may appear.
    EXPECT_EQ(listing(groupViewsByDate({madeAt("a", "2024-02-01"), madeAt("b", "2024/05/01")}, kNow)),
              QStringLiteral("过去30天: b | 2024-02: a"));
}

TEST(ViewDateGroups, TheCardShowsTheSlashedDateOrTheTextAsItCame)
{
    // Month 13 is no date, so that text comes back unchanged, while "2024-5-6" is read and padded
    // to two digits.
    const struct {
        const char* createTime;
        const char* shown;
    } cases[] = {
        {"2024-05-06 10:00:00", "2024/05/06"},
        {"2024/05/06 10:00", "2024/05/06"},
        {"2024-5-6", "2024/05/06"},
        {"2024-13-01", "2024-13-01"},
        {"昨天 10:00", "昨天 10:00"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayDateOfView(QString::fromUtf8(c.createTime)), QString::fromUtf8(c.shown)) << c.createTime;
}

TEST(ViewDateGroups, StoredCoverNumbersReadBackAsTheirLayout)
{
    // Numbers without a layout of their own, here 2, 4 and -2, read as Single.
    const struct {
        std::int64_t number;
        CoverType type;
    } cases[] = {{1, CoverType::Single}, {2, CoverType::Single},  {3, CoverType::Triple}, {4, CoverType::Single},
                 {0, CoverType::None},   {-1, CoverType::Custom}, {-2, CoverType::Single}};
    for (const auto& c : cases)
        EXPECT_EQ(coverTypeFromNumber(c.number), c.type) << c.number;
    for (CoverType type : {CoverType::Single, CoverType::Triple, CoverType::None, CoverType::Custom})
        EXPECT_EQ(coverTypeFromNumber(coverTypeNumber(type)), type);
    // The round trip above would also hold if Single were written as 2, so the stored numbers are
    // checked directly as well.
    EXPECT_EQ(coverTypeNumber(CoverType::None), 0);
    EXPECT_EQ(coverTypeNumber(CoverType::Triple), 3);
}
