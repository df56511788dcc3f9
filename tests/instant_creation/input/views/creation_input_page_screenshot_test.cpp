// Renders the instant-creation input page to PNG files in light and dark
// mode for a person to look at (MOFAN_SCREENSHOT_DIR, default "screenshots"
// under the working folder): the list of personas expanded with a domain, a
// template and the preview; the list folded to its avatars; and the page
// before a domain is chosen.
#include "instant_creation/input/views/creation_input_page_env.h"

#include "instant_creation/input/views/creation_options_panel.h"
#include "support/layout_checks.h"
#include "support/mode_screenshot.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace mofan;
using namespace mofan::test;

namespace {

class CreationInputPageScreenshots : public CreationInputPageEnv, public testing::WithParamInterface<Brightness> {
protected:
    void openWithChoices(QSize size = QSize(1440, 1000))
    {
        store(lastDomainKey(QStringLiteral("vh-1")), QStringLiteral("d1"));
        store(lastSubDomainKey(QStringLiteral("vh-1")), QStringLiteral("s1"));
        store(lastTrackKey(QStringLiteral("vh-1")), QStringLiteral("t1"));
        store(lastTemplateKey(QStringLiteral("vh-1")), QStringLiteral("u1"));
        openStartedPage(pageParams({}, QStringLiteral("秋天的第一杯奶茶：一座城市的温柔仪式")), size, GetParam());
        test::runTask(page_->settings()->setWebSearchEnabled(true));
        // Past the card's hint bubble and every fade.
        advance(CreationInputPanel::kHintShownMs + 600);
    }

    void save(const QString& name)
    {
        settle();
        EXPECT_TRUE(saveModeScreenshot(window_.get(), name, GetParam()));
    }
};

} // namespace

TEST_P(CreationInputPageScreenshots, ListExpandedWithDomainTemplateAndPreview)
{
    openWithChoices();
    ASSERT_NE(page_->templatePicker(), nullptr);
    ASSERT_TRUE(choices().selectedTemplate);
    EXPECT_EQ(page_->listColumn()->width(), 200);
    save("creation-input-page-expanded");
}

TEST_P(CreationInputPageScreenshots, ListFoldedToAvatars)
{
    store(CreationInputSettings::kListCollapsedKey, QStringLiteral("true"));
    openWithChoices();
    EXPECT_EQ(page_->listColumn()->width(), 66);
    save("creation-input-page-collapsed");
}

TEST_P(CreationInputPageScreenshots, BeforeADomainIsChosen)
{
    openStartedPage(pageParams(), QSize(1440, 900), GetParam());
    advance(CreationInputPanel::kHintShownMs + 600);
    ASSERT_NE(page_->templatePlaceholder(), nullptr);
    save("creation-input-page-start");
}

TEST_P(CreationInputPageScreenshots, ScrolledDownWithTheButtonBackToTheTop)
{
    openWithChoices();
    QScrollBar* bar = page_->middleColumn()->verticalScrollBar();
    bar->setValue(bar->maximum());
    advance(300);
    ASSERT_NE(page_->backToTopButton(), nullptr);
    save("creation-input-page-scrolled");
}

TEST_P(CreationInputPageScreenshots, InTheSmallestWindow)
{
    // The page's room in a 960 x 640 window beside the wide sidebar and the
    // history of creations: the preview goes under the two columns.
    openWithChoices(QSize(549, 600));
    settle();
    EXPECT_TRUE(page_->isPreviewBelow());
    QWidget* content = page_->content();
    ASSERT_TRUE(content);
    EXPECT_EQ(overlapsIn(content, {{"list", page_->listColumn()},
                                   {"middle", page_->middleColumn()},
                                   {"preview", page_->previewPanel()}}),
              QStringList());
    EXPECT_GE(page_->middleColumn()->width(), CreationInputPage::kPreviewBesideMinColumnWidth);
    // The options card lies within the column's width, its title on one line.
    const QRect options = rectIn(page_->optionsPanel(), page_->middleColumn()->viewport());
    EXPECT_GE(options.left(), 0);
    EXPECT_LE(options.right(), page_->middleColumn()->viewport()->width() - 1);
    GeneralText* title = nullptr;
    for (GeneralText* text : page_->optionsPanel()->findChildren<GeneralText*>())
        if (text->text() == CreationOptionsPanel::kTitle)
            title = text;
    ASSERT_TRUE(title);
    EXPECT_EQ(title->visibleLines(title->width()), QStringList{CreationOptionsPanel::kTitle});
    EXPECT_EQ(cutTextsIn(content).join(u"; ").toStdString(), "");
    save("creation-input-page-smallest");
    // The preview's end under the columns, at the page's end.
    QScrollArea* outer = page_->findChild<QScrollArea*>(QStringLiteral("creationInputScroll"));
    ASSERT_TRUE(outer);
    outer->verticalScrollBar()->setValue(outer->verticalScrollBar()->maximum());
    settle();
    const QRect preview = rectIn(page_->previewPanel(), outer->viewport());
    EXPECT_GT(preview.bottom(), 0);
    EXPECT_LT(preview.bottom(), outer->viewport()->height());
    save("creation-input-page-smallest-end");
}

TEST_P(CreationInputPageScreenshots, ThePreviewStandsBesideTheColumnsInAWideWindow)
{
    openWithChoices();
    settle();
    EXPECT_FALSE(page_->isPreviewBelow());
    EXPECT_EQ(page_->previewPanel()->width(), CreationPreviewPanel::kWidth);
    EXPECT_EQ(rectIn(page_->previewPanel(), page_->content()).top(), rectIn(page_->middleColumn(), page_->content()).top());
    EXPECT_EQ(overlapsIn(page_->content(), {{"list", page_->listColumn()},
                                           {"middle", page_->middleColumn()},
                                           {"preview", page_->previewPanel()}}),
              QStringList());
    EXPECT_EQ(cutTextsIn(page_->content()).join(u"; ").toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, CreationInputPageScreenshots, testing::Values(Brightness::light, Brightness::dark));
