// Renders the instant-creation input page to PNG files in light and dark
// mode for a person to look at (MOFAN_SCREENSHOT_DIR, default "screenshots"
// under the working folder): the list of personas expanded with a domain, a
// template and the preview; the list folded to its avatars; and the page
// before a domain is chosen.
#include "instant_creation/input/views/creation_input_page_env.h"

#include "support/mode_screenshot.h"

using namespace mofan;
using namespace mofan::test;

namespace {

class CreationInputPageScreenshots : public CreationInputPageEnv, public testing::WithParamInterface<Brightness> {
protected:
    void openWithChoices()
    {
        store(lastDomainKey(QStringLiteral("vh-1")), QStringLiteral("d1"));
        store(lastSubDomainKey(QStringLiteral("vh-1")), QStringLiteral("s1"));
        store(lastTrackKey(QStringLiteral("vh-1")), QStringLiteral("t1"));
        store(lastTemplateKey(QStringLiteral("vh-1")), QStringLiteral("u1"));
        openStartedPage(pageParams({}, QStringLiteral("秋天的第一杯奶茶：一座城市的温柔仪式")), QSize(1440, 1000),
                        GetParam());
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

INSTANTIATE_TEST_SUITE_P(Modes, CreationInputPageScreenshots, testing::Values(Brightness::light, Brightness::dark));
