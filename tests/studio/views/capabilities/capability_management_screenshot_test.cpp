// Renders the capability management page (the welcome, the grid under a
// search and a category, the batch bar) to PNG files in light and dark mode
// for a person to look at (MOFAN_SCREENSHOT_DIR, default "screenshots" under
// the working folder).
#include "studio/views/capabilities/capability_grid_view.h"
#include "studio/views/capabilities/capability_management_page.h"
#include "studio/views/capabilities/capability_view_env.h"

#include "support/mode_screenshot.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Opens the page on stubbed lists, puts it into one state after another and saves a picture of the
// window for each. The suite runs once for each brightness, which SetUp applies after the base
// set-up and save() passes on with the picture's name. Apart from the load finishing and the file
// being saved nothing is checked, so the pictures have to be judged by eye.
class CapabilityManagementScreenshots : public CapabilityViewEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        CapabilityViewEnv::SetUp();
        setBrightness(GetParam());
    }
    CapabilityManagementPage* open(Json items, int total, bool hasMore)
    {
        server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(std::move(items), total, 0, hasMore));
        CapabilityManagementRequest request;
        request.virtualHumanId = QStringLiteral("vh1");
        request.virtualHumanName = QStringLiteral("科技小编");
        request.cubit = cubit_;
        CapabilityManagementPage* page = openCapabilityManagement(window_.get(), std::move(request));
        EXPECT_TRUE(pumpUntil([this] { return !cubit_->state().isLoading; }));
        return page;
    }
    void save(const QString& name)
    {
        // Moves time on by 600 ms in steps, well past the 250 ms card entrance, so no card is
        // caught half faded in.
        for (int i = 0; i < 6; ++i)
            advance(100);
        EXPECT_TRUE(saveModeScreenshot(window_.get(), name, GetParam()));
    }
};

TEST_P(CapabilityManagementScreenshots, WelcomeGridAndBatchBar)
{
    CapabilityManagementPage* page = open(Json::array(), 0, false);
    save("capability-management-welcome");
    page->close();
    // Lets the closed page go before a second one opens over the same window.
    processPendingEvents();

    Json items = Json::array();
    const char* names[] = {"周报助手", "科技评测", "小红书种草文案", "翻译润色", "心理咨询师", "创意标题生成", "客服回复", "知识科普"};
    for (int i = 0; i < 8; ++i) {
        // Items 1, 4 and 7 are inactive and the even ones are "写作", so the filtered picture shows
        // four cards with both statuses among them.
        Json c = capabilityJson("c" + std::to_string(i), names[i], i % 3 == 1 ? "inactive" : "active",
                                "请根据用户给出的主题，写一篇结构清晰、语言生动的文章，并给出三个备选标题。");
        c["category"] = i % 2 == 0 ? "写作" : "通用";
        // One card without a description, to show the layout with that text empty.
        if (i == 2)
            c["description"] = "";
        items.push_back(c);
    }
    page = open(items, 24, true);
    page->view()->setCategory(QStringLiteral("写作"));
    save("capability-management-grid-filtered");
    // c3 is "通用", so the category is lifted first to have both selected cards in the picture.
    page->view()->setCategory(QStringLiteral("全部"));
    page->view()->toggleCapabilitySelection("c0");
    page->view()->toggleCapabilitySelection("c3");
    save("capability-management-batch");
    window_->resize(960, 640);
    save("capability-management-batch-small");
}

INSTANTIATE_TEST_SUITE_P(Modes, CapabilityManagementScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
