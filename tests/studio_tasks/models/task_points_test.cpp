// The points a task's outputs cost: count, total, entries per type label in
// the order of first occurrence, the average and the shares as shown.
#include "studio_tasks/models/task_points.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace mofan;

namespace {

using Output = std::pair<KnowledgeArtifactType, std::int64_t>;

// Builds artifacts that carry just a type and points. The other fields keep their defaults, so the
// summary can depend on these two alone.
QList<KnowledgeArtifact> pointsOutputs(const std::vector<Output>& outputs)
{
    QList<KnowledgeArtifact> artifacts;
    // The order of the pairs is kept, since the order of the summary's entries is part of what is
    // tested.
    for (const auto& [type, points] : outputs) {
        KnowledgeArtifact artifact;
        artifact.type = type;
        artifact.finalDeductionPower = points;
        artifacts.append(artifact);
    }
    return artifacts;
}

TEST(TaskPointsSummary, CountsTotalsTypesAverageAndShares)
{
    using T = KnowledgeArtifactType;
    // The average and the shares are held as text because their rounding and number of decimals
    // are checked, not just their value.
    struct Case {
        const char* name;
        std::vector<Output> outputs;
        std::int64_t total;
        const char* average;
        // Label, points and shown share of each entry, in order.
        std::vector<std::tuple<const char*, std::int64_t, const char*>> entries;
    };
    // In the third case 10 + 30 + 20 = 60 over three outputs averages 20.0. The two drafts merge
    // into 30, half of the total, and stay first because a draft came first. In the last case 1 of
    // 3 is 33.3 and 2 of 3 is 66.7. With a total of 0 there is nothing to divide by, and the share
    // is "0" without a decimal while the average stays "0.0".
    const Case cases[] = {
        {"none", {}, 0, "0.0", {}},
        {"all at no points", {{T::articleDraft, 0}, {T::articleDraft, 0}}, 0, "0.0", {{"文章草稿", 0, "0"}}},
        {"one type twice and another",
         {{T::articleDraft, 10}, {T::finalOutput, 30}, {T::articleDraft, 20}},
         60,
         "20.0",
         {{"文章草稿", 30, "50.0"}, {"最终输出", 30, "50.0"}}},
        {"order of first occurrence",
         {{T::finalOutput, 1}, {T::novelOutline, 2}},
         3,
         "1.5",
         {{"最终输出", 1, "33.3"}, {"小说大纲", 2, "66.7"}}},
    };
    for (const Case& c : cases) {
        const TaskPointsSummary summary = taskPointsSummary(pointsOutputs(c.outputs));
        EXPECT_EQ(summary.count, qsizetype(c.outputs.size())) << c.name;
        EXPECT_EQ(summary.total, c.total) << c.name;
        EXPECT_EQ(summary.averageText(), QString::fromUtf8(c.average)) << c.name;
        // This stops the test on a wrong length, because the loop below indexes byType by the
        // expected entries.
        ASSERT_EQ(summary.byType.size(), qsizetype(c.entries.size())) << c.name;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const auto& [label, points, share] = c.entries[i];
            EXPECT_EQ(summary.byType[i].label, QString::fromUtf8(label)) << c.name;
            EXPECT_EQ(summary.byType[i].points, points) << c.name;
            EXPECT_EQ(summary.shareText(summary.byType[i]), QString::fromUtf8(share)) << c.name;
        }
    }
}

TEST(TaskPointsSummary, ATaskWithoutKnowledgeCoreHasNone)
{
    // A task with no knowledge core gives the same summary as one made by default, not an error.
    EXPECT_EQ(taskPointsSummary(GlobalTask{}), TaskPointsSummary{});
}

} // namespace
