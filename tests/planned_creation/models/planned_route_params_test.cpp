// What the planned-creation page reads from its route extras, the console
// line of each new combination, and when new extras repeat a request.
#include "planned_creation/models/planned_route_params.h"

#include "support/console_capture.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace mofan;

namespace {

// This must stay above kOpenOnDay, which copies it while the file's constants are initialised from
// top to bottom.
const QDateTime kRouteDay(QDate(2026, 3, 20), QTime(9, 15));

// An entry with an invalid QVariant is still inserted, so the key is present without a value. The
// tests rely on that being different from a missing key. If a key is given twice, the later value
// stays.
QVariantMap routeExtras(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    QVariantMap map;
    for (const auto& [key, value] : entries)
        map.insert(key, value);
    return map;
}

// Keeps the route lines in the order they were written and drops other console output, so
// unrelated messages don't disturb the counts.
QStringList routeLines(const test::ConsoleCapture& console)
{
    QStringList lines;
    for (const QString& text : console.texts())
        if (text.startsWith(QStringLiteral("处理新的路由参数")))
            lines << text;
    return lines;
}

TEST(PlannedRouteParams, TheExtrasAreTheWholeMapOrNone)
{
    // A value that is not a map gives no extras at all instead of an empty map.
    EXPECT_FALSE(plannedCreationExtras(QVariant(3)).has_value());
    EXPECT_EQ(plannedCreationExtras(QVariantMap{{"a", 1}})->value("a").toInt(), 1);
}

TEST(PlannedRouteParams, KeysTheExtrasHoldReplaceOnlyTheirOwnValues)
{
    // One object takes all the calls below, and each step checks what the earlier ones left
    // behind, so their order matters.
    PlannedRouteParams params;
    params.handle(std::nullopt);
    EXPECT_FALSE(params.autoOpenTaskEditor);
    EXPECT_FALSE(params.routeParamsKey) << "no extras: nothing happens";

    params.handle(routeExtras({{"autoOpenTaskEditor", true}, {"date", kRouteDay}, {"initTitle", "春季护肤"}}));
    EXPECT_TRUE(params.autoOpenTaskEditor);
    EXPECT_EQ(params.date, kRouteDay);
    EXPECT_EQ(params.initTitle, QStringLiteral("春季护肤"));

    // Only a title: the flag and the day stay.
    params.handle(routeExtras({{"initTitle", "新标题"}}));
    EXPECT_TRUE(params.autoOpenTaskEditor);
    EXPECT_EQ(params.date, kRouteDay);
    EXPECT_EQ(params.initTitle, QStringLiteral("新标题"));

    // A date of another type keeps the day; a title that is no text is none.
    params.handle(routeExtras({{"date", "2026-04-01"}, {"initTitle", 42}}));
    // Only a date-time value is taken. A text is not parsed, even when it spells a valid date.
    EXPECT_EQ(params.date, kRouteDay);
    EXPECT_FALSE(params.initTitle);

    // A flag that is no truth value reads as false, like a missing one.
    params.handle(routeExtras({{"autoOpenTaskEditor", "true"}}));
    EXPECT_FALSE(params.autoOpenTaskEditor);
    params.handle(routeExtras({{"autoOpenTaskEditor", QVariant()}}));
    EXPECT_FALSE(params.autoOpenTaskEditor);
}

TEST(PlannedRouteParams, EachNewCombinationIsWrittenOnce)
{
    // The capture must be in place before the first handle call, or that call's line would be
    // missed.
    test::ConsoleCapture console;
    PlannedRouteParams params;
    const QVariantMap request = routeExtras({{"autoOpenTaskEditor", true}, {"date", kRouteDay}, {"initTitle", "标题"},
                                             {"timestamp", qint64(1)}});
    params.handle(request);
    ASSERT_EQ(routeLines(console).size(), 1);
    EXPECT_EQ(routeLines(console).first(),
              QStringLiteral("处理新的路由参数: autoOpenTaskEditor=true, date=2026-03-20 09:15:00.000, initTitle=标题"));
    // The key joins the flag, the date in milliseconds since the epoch and the title with
    // underscores. The milliseconds are computed here because the route day is a local time, whose
    // epoch value depends on the machine's zone.
    EXPECT_EQ(params.routeParamsKey,
              QStringLiteral("true_%1_标题").arg(kRouteDay.toMSecsSinceEpoch()));

    // Another timestamp alone is the same combination.
    QVariantMap again = request;
    again.insert("timestamp", qint64(2));
    params.handle(again);
    EXPECT_EQ(routeLines(console).size(), 1);

    // The line shows the merged state and not the raw extras. The date key is missing, so the
    // earlier day is printed again, while the title key is present without a value and clears the
    // title.
    params.handle(routeExtras({{"autoOpenTaskEditor", false}, {"initTitle", QVariant()}}));
    ASSERT_EQ(routeLines(console).size(), 2);
    EXPECT_EQ(routeLines(console).last(),
              QStringLiteral("处理新的路由参数: autoOpenTaskEditor=false, date=2026-03-20 09:15:00.000, initTitle=null"));

    // A fresh object has no key yet, so even a combination of nothing but defaults differs from it
    // and is written. The console is shared with the first object, which makes this the third
    // line.
    PlannedRouteParams fresh;
    fresh.handle(QVariantMap());
    ASSERT_EQ(routeLines(console).size(), 3) << "the first extras of a page are new even when empty";
    EXPECT_EQ(routeLines(console).last(),
              QStringLiteral("处理新的路由参数: autoOpenTaskEditor=false, date=null, initTitle=null"));
}

// In both maps nullopt stands for a route without extras, which is not the same as an empty map.
struct SameRouteCase {
    const char* name;
    std::optional<QVariantMap> previous;
    std::optional<QVariantMap> next;
    bool same;
};

class SameRouteArguments : public testing::TestWithParam<SameRouteCase> {};

// Two absent extras count as a repeat too, although neither of them opens anything. Otherwise both
// flags must be true, the days equal and the timestamps not in conflict.
TEST_P(SameRouteArguments, RepeatOnlyWhenBothAutoOpenOnOneDayWithoutANewTimestamp)
{
    const SameRouteCase& c = GetParam();
    EXPECT_EQ(sameRouteArguments(c.previous, c.next), c.same);
}

const QVariantMap kOpenOnDay = routeExtras({{"autoOpenTaskEditor", true}, {"date", kRouteDay}, {"timestamp", qint64(7)}});

// The map is taken by value, so the shared constant stays unchanged. An invalid value removes the
// key here, whereas routeExtras would store it.
QVariantMap withEntry(QVariantMap map, const QString& key, const QVariant& value)
{
    if (value.isValid())
        map.insert(key, value);
    else
        map.remove(key);
    return map;
}

// The rows built with withEntry change one entry of kOpenOnDay, so a failing row points at one
// rule. Timestamps compare as numbers, so an int 7 equals a 64-bit 7. Dates compare by day: 09:15
// plus 3600 seconds is 10:15 on the same day. Two identical maps with a false flag are still no
// repeat.
INSTANTIATE_TEST_SUITE_P(
    Cases, SameRouteArguments,
    testing::Values(
        SameRouteCase{"bothNone", std::nullopt, std::nullopt, true},
        SameRouteCase{"previousNone", std::nullopt, kOpenOnDay, false},
        SameRouteCase{"nextNone", kOpenOnDay, std::nullopt, false},
        SameRouteCase{"theSameRequest", kOpenOnDay, kOpenOnDay, true},
        SameRouteCase{"anotherTimestamp", kOpenOnDay, withEntry(kOpenOnDay, "timestamp", qint64(8)), false},
        SameRouteCase{"theTimestampAsAnotherNumberType", kOpenOnDay, withEntry(kOpenOnDay, "timestamp", 7), true},
        SameRouteCase{"noNewTimestamp", kOpenOnDay, withEntry(kOpenOnDay, "timestamp", QVariant()), true},
        SameRouteCase{"laterOnTheSameDay", kOpenOnDay, withEntry(kOpenOnDay, "date", kRouteDay.addSecs(3600)), true},
        SameRouteCase{"anotherDay", kOpenOnDay, withEntry(kOpenOnDay, "date", kRouteDay.addDays(1)), false},
        SameRouteCase{"oneDateMissing", kOpenOnDay, withEntry(kOpenOnDay, "date", QVariant()), false},
        SameRouteCase{"noDateInEither", withEntry(kOpenOnDay, "date", QVariant()),
                      withEntry(kOpenOnDay, "date", QVariant()), true},
        SameRouteCase{"flagFalse", withEntry(kOpenOnDay, "autoOpenTaskEditor", false),
                      withEntry(kOpenOnDay, "autoOpenTaskEditor", false), false},
        SameRouteCase{"onlyATitle", kOpenOnDay, routeExtras({{"initTitle", "新标题"}}), false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
