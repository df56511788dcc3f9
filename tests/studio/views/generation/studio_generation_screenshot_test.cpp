// Renders one-click generation to PNG files in light and dark mode for a
// person to look at: the form beside the templates, the waiting overlay, the
// time-out view, the result dialog and the entry card.
#include "studio/views/generation/auto_generate_studio_dialog.h"
#include "studio/views/generation/studio_generation_entry_card.h"
#include "studio/views/generation/studio_generation_result_dialog.h"
#include "studio/studio_services.h"

#include "studio/studio_test_env.h"

#include "core/state/run_detached.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"
#include "support/mode_screenshot.h"
#include "support/reply_gate.h"

#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

const std::string kGenerateShotPath = kStudiosPath + "/auto-generate";

// Each test body runs once per brightness, and GetParam() feeds both the window's theme and the
// saved picture, so the two cannot disagree.
class StudioGenerationScreenshots : public StudioTestEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        StudioTestEnv::SetUp();
        // open() waits for the capability load to end, so this reply has to be registered before a
        // test opens the dialog. The "web_search" type is the one the first test toggles as a
        // hint.
        server_.replyJson(
            "GET", "/api/v1/ai/capabilities/system/built-in",
            ok(Json{{"capabilities", Json::array({Json{{"id", "c1"}, {"display_name", "联网搜索"}, {"type", "web_search"}},
                                                  Json{{"id", "c2"}, {"display_name", "网页抓取"}, {"type", "web_crawl"}}})}}));
        window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        window_.resize(1280, 900);
        showActive(&window_);
    }
    void TearDown() override
    {
        // The cast gives both pointers one type, which a braced list in a range-for needs.
        // findChild returns null for a dialog that is not open, hence the check in the loop.
        for (QWidget* shown : {static_cast<QWidget*>(window_.findChild<AutoGenerateStudioDialog*>()),
                               static_cast<QWidget*>(window_.findChild<StudioGenerationResultDialog*>())})
            if (shown)
                closeModalDialog(shown);
        // The POST handler of the first test may still be blocked in gate->wait(). Opening the
        // gate lets it return before the fixture's members go away.
        gate_->open();
        processPendingEvents();
    }
    // Starts the dialog and pumps events until it exists and its capabilities are loaded. The
    // result is null if it never appeared, so callers assert on it before use.
    AutoGenerateStudioDialog* open()
    {
        // The dialog's task ends only when the dialog does, so it is detached instead of awaited.
        // The empty continuation drops its result.
        runDetached(
            showAutoGenerateStudioDialog(&window_, newStudioMakers(), [](const AIStudio&) {}, [] {}).then([](auto) {}));
        EXPECT_TRUE(pumpUntil([this] {
            auto* shown = window_.findChild<AutoGenerateStudioDialog*>();
            return shown && !shown->isLoadingCapabilities();
        }));
        return window_.findChild<AutoGenerateStudioDialog*>();
    }
    void save(const QString& name)
    {
        // Moves the clock 400 ms and drains events, so that what falls due in that time is done
        // before the picture. Tests that count time must add these 400 ms for each save.
        clock_->advance(400);
        processPendingEvents();
        EXPECT_TRUE(saveModeScreenshot(&window_, name, GetParam()));
    }

    std::shared_ptr<ReplyGate> gate_ = std::make_shared<ReplyGate>();
    ThemedFrame window_;
};

TEST_P(StudioGenerationScreenshots, TheFormTheWaitAndTheTimeOut)
{
    // The handler holds its own share of the gate and does not capture the fixture, so the gate
    // lives as long as the handler needs it.
    auto gate = gate_;
    server_.handle("POST", kGenerateShotPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(refused("late"));
    });
    AutoGenerateStudioDialog* shown = open();
    ASSERT_NE(shown, nullptr);
    shown->applyStudioPreset(shown->presets()[1]);
    shown->toggleHint("web_search");
    save("studio-generation-form");

    QTest::mouseClick(shown->generateButton(), Qt::LeftButton);
    // Time moves on only once the POST has arrived, so the waiting picture is taken with a request
    // really in flight.
    ASSERT_TRUE(server_.waitForRequestsTo(kGenerateShotPath, 1));
    clock_->advance(1000);
    save("studio-generation-waiting");
    // Since the click the clock has moved 1000 ms, then 400 ms in save(). These 119 steps bring it
    // to 120,400 ms, by which point the time-out view must show.
    for (int i = 0; i < 119; ++i)
        clock_->advance(1000);
    ASSERT_TRUE(pumpUntil([&] { return shown->timeoutView()->isVisible(); }));
    save("studio-generation-timeout");
}

TEST_P(StudioGenerationScreenshots, TheResultAndTheEntryCard)
{
    AutoGenerateStudioResult result;
    result.studio.name = QStringLiteral("科技评测工作室");
    result.studio.description = QStringLiteral("专注数码新品评测与科技资讯解读，面向数码爱好者持续产出高质量内容。");
    // The three members differ on purpose: the first has a nickname, the second a custom role, the
    // third neither. Their mounted capabilities run 1, 2 and 3 of 5.
    for (int i = 0; i < 3; ++i) {
        AIStudioMember member;
        member.id = QString::number(i);
        if (i == 0)
            member.nickname = QStringLiteral("小编");
        if (i == 1)
            member.customRole = QStringLiteral("数据分析");
        member.totalCapabilities = 5;
        member.mountedCapabilities = i + 1;
        result.studio.members.push_back(member);
    }
    StudioSoftCapability soft;
    SoftCapability capability;
    capability.name = QStringLiteral("标题优化");
    capability.description = QStringLiteral("根据平台风格改写标题，让标题更吸引目标读者点击阅读，同时保持信息准确。");
    soft.softCapability = capability;
    // The second entry keeps its defaults, so the picture also shows a soft capability whose
    // record was not filled in.
    result.softCapabilities = {soft, StudioSoftCapability{}};
    result.plan.studio.systemCapabilities = {QStringLiteral("联网搜索"), QStringLiteral("网页抓取")};
    runDetached(showStudioGenerationResult(&window_, result, [] {}));
    ASSERT_TRUE(pumpUntil([this] { return window_.findChild<StudioGenerationResultDialog*>() != nullptr; }));
    save("studio-generation-result");
    // The entry card goes into the same window, so the dialog is closed first to keep it out of
    // the next picture.
    closeModalDialog(window_.findChild<StudioGenerationResultDialog*>());
    processPendingEvents();

    // The window is the parent and deletes the card. No layout places it, so its geometry is set
    // by hand.
    auto* card = new StudioGenerationEntryCard({}, &window_);
    card->setGeometry(40, 40, 380, 230);
    card->show();
    save("studio-generation-entry-card");
}

INSTANTIATE_TEST_SUITE_P(Modes, StudioGenerationScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
