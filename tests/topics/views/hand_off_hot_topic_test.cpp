// Handing a hot topic's title to the three creation pages.
#include "topics/views/hand_off_hot_topic.h"

#include "support/kit_test_util.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Inherits clock and advance, so a test can set the time of a hand-off to the millisecond.
class HandOffHotTopicTest : public WithFakeClock {};

} // namespace

TEST_F(HandOffHotTopicTest, StudioAndAgentGetTheTitleAsTheirPagesReadIt)
{
    struct Case {
        CreationHandOffTarget target;
        QString title;
        QString path;
        QVariantMap extra;
    };
    // The whole extra map is compared, so an additional key would fail too. An empty title is
    // handed on, not refused: the studio description is the title plus a fixed ending, so "AI"
    // gives "AI的话题" and "" leaves just "的话题".
    const Case cases[] = {
        {CreationHandOffTarget::studio, "AI", "/ai_studio_v2",
         {{"activeSegment", "tasks"}, {"quickTaskTitle", "AI"}, {"quickTaskDescription", "AI的话题"}}},
        {CreationHandOffTarget::studio, "", "/ai_studio_v2",
         {{"activeSegment", "tasks"}, {"quickTaskTitle", ""}, {"quickTaskDescription", "的话题"}}},
        {CreationHandOffTarget::agent, "AI", "/ai_agent", {{"title", "AI"}}},
        {CreationHandOffTarget::agent, "", "/ai_agent", {{"title", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString() + " to " + c.path.toStdString());
        const RouteHistoryEntry route = handOffRoute(c.target, c.title);
        EXPECT_EQ(route.path, c.path);
        EXPECT_EQ(route.extra.toMap(), c.extra);
    }
}

TEST_F(HandOffHotTopicTest, PlannedCreationGetsTheTimeOfEachHandOffInMilliseconds)
{
    clock->setNow(QDateTime::fromMSecsSinceEpoch(1'714'552'200'123));
    const QVariantMap first = handOffRoute(CreationHandOffTarget::planned, QStringLiteral("热点")).extra.toMap();
    advance(7);
    // The clock has to be read when a route is built: 7 ms later the second timestamp ends in 130,
    // while the first map still holds the one ending in 123.
    const RouteHistoryEntry second = handOffRoute(CreationHandOffTarget::planned, QStringLiteral("热点"));

    EXPECT_EQ(second.path, QStringLiteral("/planned_creation"));
    EXPECT_EQ(first.value("autoOpenTaskEditor"), QVariant(true));
    EXPECT_EQ(first.value("initTitle"), QVariant(QStringLiteral("热点")));
    EXPECT_EQ(first.value("timestamp").toLongLong(), 1'714'552'200'123);
    EXPECT_EQ(first.value("date").toDateTime(), QDateTime::fromMSecsSinceEpoch(1'714'552'200'123));
    // QDateTime equality compares instants, so a UTC value would pass the check above; the time
    // spec needs a check of its own.
    EXPECT_EQ(first.value("date").toDateTime().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(second.extra.toMap().value("timestamp").toLongLong(), 1'714'552'200'130);
}
