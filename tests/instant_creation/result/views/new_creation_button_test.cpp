// The new-creation button: its texts, its border under the pointer, and a
// press that leaves the open creation while the history stays.
#include "instant_creation/result/views/creation_history_list.h"
#include "instant_creation/result/views/creation_history_row.h"
#include "instant_creation/result/views/new_creation_button.h"

#include "history_views_env.h"

#include "kit/theme/with_opacity.h"

#include <QTest>

namespace mofan {
namespace {

// Checks the new-creation button alone and inside the history panel. The first two tests host a
// bare button and compare its border colour with the theme, at rest, under the pointer and in dark
// mode. The last one loads a history page, opens a creation through the bloc, presses the panel's
// button and looks at the bloc's state and the rows together.
class NewCreationButtonTest : public test::HistoryViewsEnv {};

TEST_F(NewCreationButtonTest, ShowsItsTextWithTheKeysAndItsBorderFollowsThePointer)
{
    auto* button = new NewCreationButton(agentBloc_);
    host(button);
    EXPECT_EQ(button->text(), QStringLiteral("创作内容"));
    EXPECT_EQ(button->keyLabels(), (QStringList{"Ctrl", "K"}));
    const AppTheme& theme = themeOf(button);
    const QColor resting = withOpacity(theme.appColors.text, 0.2);
    EXPECT_EQ(button->borderColor(), resting);

    test::pointerEnters(button);
    EXPECT_EQ(button->borderColor(), theme.appColors.primary);
    const QImage hovered = button->grab().toImage();
    // Reads a painted pixel halfway along the border, since borderColor() alone would not show
    // that the colour was drawn; sameColor gets a tolerance of 30.
    EXPECT_TRUE(test::sameColor(hovered.pixelColor(button->width() / 2, NewCreationButton::kOuterVertical),
                                theme.appColors.primary, 30));
    test::pointerLeaves(button);
    EXPECT_EQ(button->borderColor(), resting);
}

TEST_F(NewCreationButtonTest, TheBorderOfTheDarkThemeIsTheFullTextColour)
{
    // Replaces the light theme set by the fixture's constructor, before the button is made.
    window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
    auto* button = new NewCreationButton(agentBloc_);
    host(button);
    EXPECT_EQ(button->borderColor(), themeOf(button).appColors.text);
}

TEST_F(NewCreationButtonTest, APressLeavesTheOpenCreationAndKeepsTheHistory)
{
    // The reply is set up before the panel exists, because the test itself sends no event to load
    // the history.
    serve({{"8", 1}, {"7", 2}}, true);
    auto* panel = new CreationHistoryList(agentBloc_);
    host(panel);
    waitForState([](const AIAgentState& s) { return s.ragCreations.size() == 2; });
    server_.replyJson("POST", kDetailPath, ok(creationJson({"7", 2})));
    agentBloc_->add(AIAgentEventOpenRagCreation{"7"});
    waitForState([](const AIAgentState& s) { return s.openRagCreation.hasValue(); });
    // Without this check the unselected rows at the end would prove nothing, as row 7 might never
    // have been selected.
    ASSERT_TRUE(panel->row("7")->isSelected());

    QTest::mouseClick(panel->newCreationButton(), Qt::LeftButton);
    test::processPendingEvents();
    EXPECT_FALSE(agentBloc_->state().openRagCreation.hasValue());
    EXPECT_EQ(agentBloc_->state().ragCreations.size(), 2);
    EXPECT_TRUE(agentBloc_->state().hasMore);
    ASSERT_EQ(panel->rows().size(), 2);
    for (const CreationHistoryRow* row : panel->rows())
        EXPECT_FALSE(row->isSelected()) << row->creation().id.toStdString();
    // Still the one request from the first load: the rows were kept, not fetched again.
    EXPECT_EQ(server_.requestCount(kHistoryPath), 1u);
}

} // namespace
} // namespace mofan
