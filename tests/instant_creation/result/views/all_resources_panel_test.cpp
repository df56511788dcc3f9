// The list of all resources: its header in the accent colour and each
// resource's title and second line, in order.
#include "instant_creation/result/views/all_resources_panel.h"

#include "side_views_env.h"

#include "kit/text/general_text.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {
namespace {

// Builds the panel from a list of resources inside the shared side view environment and checks its
// texts, colours and layout. Expected colours come from the theme in force on the panel and not
// from fixed values, so the same checks serve both brightness modes. Events are processed before
// geometry is read, because positions and wrapped lines are settled only once the layout has run.
class AllResourcesPanelTest : public test::SideViewsEnv, public testing::WithParamInterface<Brightness> {
protected:
    AllResourcesPanelTest() : SideViewsEnv(GetParam()) {}
};

TEST_P(AllResourcesPanelTest, HeaderInTheAccentColourThenEachResourceWithItsTwoLines)
{
    const QList<CreationResource> resources = creationResourcesOf(test::numberedSources(3));
    auto* panel = host(new AllResourcesPanel(resources, {}));
    panel->setFixedHeight(500);
    test::processPendingEvents();

    const AppTheme& theme = themeOf(panel);
    EXPECT_EQ(panel->width(), AllResourcesPanel::kWidth);
    EXPECT_EQ(panel->header()->text(), "所有资源");
    EXPECT_TRUE(panel->header()->isVisible());
    EXPECT_EQ(panel->header()->textColor(), theme.colors.primary);

    ASSERT_EQ(panel->rows().size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ResourceRow* row = panel->rows()[i];
        EXPECT_TRUE(row->isVisible());
        EXPECT_EQ(row->resource(), resources[i]);
        EXPECT_EQ(row->titleText()->text(), QStringLiteral("来源 %1").arg(i + 1));
        EXPECT_EQ(row->subtitleText()->text(), QStringLiteral("https://site%1.example.com/article").arg(i + 1));
        EXPECT_EQ(row->subtitleText()->textColor(), secondaryTextColor(theme));
        EXPECT_LT(row->titleText()->geometry().bottom(), row->subtitleText()->geometry().top());
        // geometry() is relative to a widget's direct parent, so the row's position is mapped into
        // the panel before it is compared with the header's.
        EXPECT_GT(row->mapTo(panel, QPoint()).y(), panel->header()->geometry().bottom());
        if (i > 0) {
            EXPECT_GT(row->mapTo(panel, QPoint()).y(), panel->rows()[i - 1]->mapTo(panel, QPoint()).y());
        }
    }
}

TEST_P(AllResourcesPanelTest, ALongTitleTakesTwoWholeLinesItsSecondLineOneAndAnEmptyListShowsTheHeader)
{
    const QString address = QStringLiteral("https://example.com/") + QString(200, QLatin1Char('a'));
    const QString title = QString(30, QChar(0x65B0)); // wider than one line, not than two
    const QString longer = QString(120, QChar(0x65B0));
    // Three rows for three cases: a title that wraps to two lines, one too long even for two, and
    // a short one with an empty second line.
    auto* panel = host(new AllResourcesPanel(
        {{title, address, address}, {longer, QStringLiteral("短"), address}, {QStringLiteral("短"), "", address}}, {}));
    panel->setFixedHeight(500);
    test::processPendingEvents();
    for (ResourceRow* row : panel->rows()) {
        // Each row as high as its lines: a two-line title is not cut to one.
        GeneralText* titleText = row->titleText();
        EXPECT_GE(titleText->height(), titleText->heightForWidth(titleText->width()));
        EXPECT_GE(row->subtitleText()->geometry().top(), titleText->geometry().bottom());
    }
    GeneralText* wrapped = panel->rows()[0]->titleText();
    // The visible lines joined together give the whole title again, so wrapping lost no character
    // and added no ellipsis.
    EXPECT_EQ(wrapped->visibleLines(wrapped->width()).join(QString()), title);
    EXPECT_EQ(wrapped->visibleLines(wrapped->width()).size(), 2);
    GeneralText* cut = panel->rows()[1]->titleText();
    ASSERT_EQ(cut->visibleLines(cut->width()).size(), ResourceRow::kTitleLines);
    // U+2026 is the ellipsis; it marks that the text was cut at the last line allowed.
    EXPECT_TRUE(cut->visibleLines(cut->width()).last().endsWith(QChar(0x2026)));
    // A two-line title makes its row higher than a one-line title does, so row heights follow the
    // content.
    EXPECT_GT(panel->rows()[0]->height(), panel->rows()[2]->height());

    GeneralText* second = panel->rows().front()->subtitleText();
    // The 200 letters have no space to break at, yet the address must stay on one line and be cut
    // there.
    const QStringList lines = second->visibleLines(second->width());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().endsWith(QChar(0x2026)));

    // Never shown, so only its content is checked and not its visibility.
    AllResourcesPanel empty({}, {});
    EXPECT_TRUE(empty.rows().isEmpty());
    EXPECT_EQ(empty.header()->text(), "所有资源");
}

// Runs each test twice, once per brightness, with the value reaching the environment through
// GetParam().
INSTANTIATE_TEST_SUITE_P(Modes, AllResourcesPanelTest, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
