// Renders the studio home to PNG files in light and dark mode for a person
// to look at: five studios, the empty state and the create dialog.
#include "studio/views/home/studio_home_env.h"

#include "studio/views/home/create_studio_dialog.h"
#include "studio/views/home/studio_home_header.h"

#include "support/mode_screenshot.h"

#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs each test once per brightness: the parameter sets the mode in SetUp and goes to the
// screenshot helper again with the name. A test scripts the server's reply if it needs one, opens
// the page and then saves. Saves within a test share one window, so their order decides what each
// picture shows.
class StudioHomeScreenshots : public StudioHomeEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        StudioHomeEnv::SetUp();
        clock_->setNow(QDateTime(QDate(2026, 1, 2), QTime(9, 30), Qt::UTC));
        setBrightness(GetParam());
    }
    void save(const QString& name)
    {
        // Moves the clock by 4 × 300 = 1200 in steps, then lets the queued events run, so the grab
        // comes after what the clock drives.
        for (int i = 0; i < 4; ++i)
            clock_->advance(300);
        processPendingEvents();
        EXPECT_TRUE(saveModeScreenshot(window_.get(), name, GetParam()));
    }
};

TEST_P(StudioHomeScreenshots, FiveStudios)
{
    Json studios = Json::array();
    const char* names[] = {"科技评测工作室", "短视频脚本中台", "Alpha 写作社", "城市生活杂志社", "财经热点解析"};
    for (int i = 0; i < 5; ++i) {
        // Varies each card by index: i = 3 gives "s3" with 9 completed tasks, paused, while 0, 2
        // and 4 carry a capability.
        Json studio = studioWith("s" + std::to_string(i), names[i], i + 1);
        studio["completed_tasks_count"] = i * 3;
        studio["status"] = i == 3 ? "paused" : "active";
        if (i % 2 == 0)
            studio["system_capability_enables"] = Json::array(
                {Json{{"id", "e1"}, {"is_enabled", true},
                      {"system_capability", Json{{"id", "c1"}, {"display_name", "联网搜索"}, {"type", "web_search"}}}}});
        studios.push_back(studio);
    }
    replyStudios(studios, 45, true, 1);
    openPage();
    save("studio-home-five");
}

TEST_P(StudioHomeScreenshots, TheEmptyStateAndTheDialog)
{
    openPage();
    save("studio-home-empty");
    // Index 1 depends on the order of the header's buttons.
    QTest::mouseClick(page_->header()->actionButtons()[1], Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return window_->findChild<CreateStudioDialog*>() != nullptr; }));
    auto* dialog = window_->findChild<CreateStudioDialog*>();
    // Submits the form untouched, so the picture shows the dialog as it stands after a submit with
    // nothing typed.
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    save("studio-home-create-dialog");
}

INSTANTIATE_TEST_SUITE_P(Modes, StudioHomeScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
