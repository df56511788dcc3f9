// The request to open the studio tasks' creation: read from the home's route
// extras, and held by a controller that tells its listeners of each change.
#include "studio/state/quick_create_task.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace mofan;

// Extras that aren't a map give the defaults, the studios segment and a closed request. In a map
// either text alone opens the request, with the other left empty, while a segment alone doesn't
// open it. A null segment counts as none.
TEST(QuickCreateTaskTest, TheExtrasGiveTheSegmentAndTheRequest)
{
    const struct {
        QVariant extras;
        QString segment;
        QuickCreateTaskData request;
    } cases[] = {
        {QVariant(), "studios", QuickCreateTaskData::closed()},
        {QVariant(QStringLiteral("tasks")), "studios", QuickCreateTaskData::closed()},
        {QVariant(QVariantList{1, 2}), "studios", QuickCreateTaskData::closed()},
        {QVariantMap{{"quickTaskTitle", "AI"}}, "studios", QuickCreateTaskData::open("AI", "")},
        {QVariantMap{{"activeSegment", "tasks"}}, "tasks", QuickCreateTaskData::closed()},
        {QVariantMap{{"activeSegment", QVariant()}}, "studios", QuickCreateTaskData::closed()},
        {QVariantMap{{"quickTaskDescription", "描述"}}, "studios", QuickCreateTaskData::open("", "描述")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(studioHomeSegmentFromExtras(c.extras), c.segment) << c.extras.toString().toStdString();
        EXPECT_EQ(quickCreateTaskFromExtras(c.extras), c.request) << c.extras.toString().toStdString();
    }
    // What the hot-topic lists hand over.
    const QVariantMap handOff{{"activeSegment", "tasks"}, {"quickTaskTitle", "春季护肤"},
                              {"quickTaskDescription", "春季护肤的话题"}};
    EXPECT_EQ(studioHomeSegmentFromExtras(handOff), "tasks");
    EXPECT_EQ(quickCreateTaskFromExtras(handOff), QuickCreateTaskData::open("春季护肤", "春季护肤的话题"));
}

// Follows one controller through a change, a removal, a forbidden addition and its disposal.
TEST(QuickCreateTaskTest, TheControllerTellsEachNewValueInOrder)
{
    QuickCreateTaskController controller;
    // Each entry pairs the listener's number with the value it got, so the order of the calls can
    // be checked too.
    std::vector<std::pair<int, QuickCreateTaskData>> told;
    const int first = controller.addListener([&](const QuickCreateTaskData& v) { told.emplace_back(1, v); });
    controller.addListener([&](const QuickCreateTaskData& v) { told.emplace_back(2, v); });
    // A new controller is already closed, so setting that value again is no change.
    controller.setValue(QuickCreateTaskData::closed());
    EXPECT_TRUE(told.empty()) << "an equal value does nothing";
    controller.setValue(QuickCreateTaskData::open());
    // One change reaches two listeners, in the order they were added.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].first, 1);
    EXPECT_EQ(told[1].first, 2);
    EXPECT_TRUE(told[1].second.showDialog);
    controller.removeListener(first);
    controller.close();
    // Listener 1 is gone, so closing adds one entry, from listener 2: 2 + 1 = 3.
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[2].first, 2);
    EXPECT_FALSE(controller.value().showDialog);

    // Adding a listener while the listeners are being told is refused: the inner addListener
    // throws, and the error comes out of setValue to the caller.
    controller.addListener([&](const QuickCreateTaskData&) { controller.addListener([](const QuickCreateTaskData&) {}); });
    EXPECT_THROW(controller.setValue(QuickCreateTaskData::open("x")), std::logic_error);
    controller.dispose();
    // Disposal drops the listeners that were still registered, listener 2 among them.
    EXPECT_EQ(controller.listenerCount(), 0u);
}
