// Renders the studio detail page's three tabs and the maximum-member dialog
// with its warning to PNG files in light and dark mode for a person to look
// at (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working folder).
#include "studio/views/detail/studio_detail_env.h"

#include "studio/views/detail/studio_settings_tab.h"
#include "studio/views/detail/studio_system_capability_panel.h"

#include "kit/hover/tap_area.h"
#include "kit/menu/tooltip_icon_button.h"
#include "support/mode_screenshot.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Each run opens the detail page of one prepared studio in a single brightness and walks through
// its tabs to the dialog, saving one picture per stop. SetUp fixes the brightness and every reply
// before the test body opens the page, and save() lets the window come to rest before grabbing it,
// so a step only has to bring up the next view.
class StudioDetailScreenshots : public StudioDetailEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        StudioDetailEnv::SetUp();
        setBrightness(GetParam());
        Json studio = studioWith(7, "online");
        studio["members"][0]["nickname"] = "科技小编";
        studio["members"][0]["custom_role"] = "首席撰稿人";
        studio["members"][1]["nickname"] = "数据分析";
        studio["completed_tasks_count"] = 42;
        replyStudio(studio);
        // The members path answers with the same edited array that the studio carries, so the
        // nicknames and the role agree wherever they are drawn.
        server_.replyJson("GET", kDetailMembersPath, ok(studio["members"]));
        server_.replyJson("GET", kDetailBuiltInPath,
                          ok(Json{{"capabilities",
                                   Json::array({webSearch(), Json{{"id", "sc2"},
                                                                  {"name", "web_crawl"},
                                                                  {"display_name", "网页抓取"},
                                                                  {"description", "读取网页正文，供创作引用"},
                                                                  {"type", "web_crawl"}}})}}));
        // Only sc1 has an enable; sc2 is in the catalogue without one, so the picture shows both
        // kinds of row.
        server_.replyJson("GET", kDetailSystemPath,
                          ok(Json::array({Json{{"id", "e1"}, {"studio_id", "s1"}, {"system_capability_id", "sc1"},
                                               {"is_enabled", true}}})));
        server_.replyJson("GET", kStudiosPath + "/s1/soft-capabilities", ok(Json::array()));
    }
    void save(const QString& name)
    {
        settle();
        EXPECT_TRUE(saveModeScreenshot(window_.get(), name, GetParam()));
    }
};

TEST_P(StudioDetailScreenshots, TabsAndMaximumDialog)
{
    open();
    save("studio-detail-overview");
    page_->setTab(StudioDetailTab::members);
    ASSERT_TRUE(pumpUntil([] { return true; }));
    save("studio-detail-members");
    page_->setTab(StudioDetailTab::settings);
    auto* tab = qobject_cast<StudioSettingsTab*>(page_->currentTabView());
    ASSERT_NE(tab, nullptr);
    // The panel loads on its own after the tab appears; a picture taken earlier would show it
    // still loading.
    ASSERT_TRUE(pumpUntil([tab] { return !tab->systemCapabilities()->isLoading(); }));
    save("studio-detail-settings");
    click(tab->maxMembersButton()->button());
    settle();
    auto* dialog = shown<MaxMembersDialog>();
    ASSERT_NE(dialog, nullptr);
    // Five is below the studio's seven members, which is what brings up the warning.
    click(dialog->presetChip(5));
    save("studio-detail-max-members-warning");
}

INSTANTIATE_TEST_SUITE_P(Modes, StudioDetailScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
