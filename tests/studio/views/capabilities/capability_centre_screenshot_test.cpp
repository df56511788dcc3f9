// Renders the member detail pane with its capability centre in both modes,
// the empty mount state, the mount detail dialog and the placeholder pane to
// PNG files in light and dark mode for a person to look at
// (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working folder).
#include "studio/views/capabilities/capability_centre.h"
#include "studio/state/capability_cubit.h"
#include "studio/state/capability_mount_cubit.h"
#include "studio/views/capabilities/capability_mount_panel.h"
#include "studio/views/capabilities/capability_view_env.h"
#include "studio/views/members/member_detail_pane.h"
#include "studio/studio_services.h"

#include "kit/dialogs/show_modal_dialog.h"
#include "support/mode_screenshot.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Takes five pictures of the member detail pane, once per brightness: the placeholder, the
// centre's management mode, its enable mode, the mount detail dialog and the empty mount state.
// One pane is led through all of them in that order, with the loopback server's replies set before
// the step that reads them. Each picture goes through save, which settles the window first; loaded
// tells when the centre's holders have finished reading.
const std::string kScreenshotEnablesPath = "/api/v1/ai/studio-v2/studios/s1/soft-capabilities";

class CapabilityCentreScreenshots : public CapabilityViewEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        CapabilityViewEnv::SetUp();
        // The brightness of this run is set before the test body builds a widget.
        setBrightness(GetParam());
        window_->resize(960, 900);
    }
    void save(const QString& name)
    {
        settle();
        EXPECT_TRUE(saveModeScreenshot(window_.get(), name, GetParam()));
    }
    static AIStudio studio()
    {
        AIStudio s;
        s.id = QStringLiteral("s1");
        s.name = QStringLiteral("科技写作室");
        return s;
    }
    static AIStudioMember member()
    {
        AIStudioMember m;
        m.id = QStringLiteral("m1");
        m.virtualHumanId = QStringLiteral("vh1");
        m.studioId = QStringLiteral("s1");
        m.nickname = QStringLiteral("科技小编");
        m.customRole = QStringLiteral("首席撰稿人");
        m.status = AIStudioMemberStatus::online;
        // These totals agree with the server's data below: three capabilities, one of them
        // mounted.
        m.totalCapabilities = 3;
        m.mountedCapabilities = 1;
        m.joinedAt = Clock::instance().now(); // the fake clock's, so "今天 HH:mm" is the same on every run
        return m;
    }
    // A pane without a member has no centre, which counts as not loaded. The mount holder reads
    // capabilities and enables under separate flags, so both are asked along with the list
    // holder's.
    bool loaded(MemberDetailPane& pane) const
    {
        CapabilityManagementCenter* c = pane.centre();
        return c && !c->capabilityCubit()->state().isLoading && !c->mountCubit()->state().isLoadingEnables
               && !c->mountCubit()->state().isLoadingCapabilities;
    }
};

TEST_P(CapabilityCentreScreenshots, PaneModesEmptyAndDetail)
{
    auto* pane = new MemberDetailPane({.studio = studio(), .makers = newStudioMakers()}, window_.get());
    pane->setGeometry(window_->rect());
    pane->show();
    save("member-detail-placeholder");

    Json items = Json::array();
    const char* categories[] = {"写作", "编程", "general"};
    // The three differ in category and the second is inactive, so that one picture shows several
    // looks of a row.
    for (int i = 0; i < 3; ++i) {
        Json c = capabilityJson("c" + std::to_string(i), i == 0 ? "科技评测" : i == 1 ? "代码审阅" : "周报助手",
                                i == 1 ? "inactive" : "active");
        c["category"] = categories[i];
        c["tags"] = Json::array({"科技", "长文", "评测"});
        c["variables"] = Json::array({"product"});
        items.push_back(c);
    }
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(items, 3));
    // The enable names c0 and leaves out is_enabled, which counts as mounted, so the enable mode
    // shows one mounted capability beside two unmounted ones.
    server_.replyJson("GET", kScreenshotEnablesPath,
                      ok(Json::array({Json{{"id", "e1"}, {"virtual_human_id", "vh1"}, {"soft_capability_id", "c0"}}})));
    // Giving the pane a member builds the centre and starts its reads, so the replies have to be
    // in place by now.
    pane->setMember(member(), studio());
    ASSERT_TRUE(pumpUntil([&] { return loaded(*pane); }));
    save("capability-centre-management");
    pane->centre()->switchManagementMode(CapabilityManagementMode::enable);
    save("capability-centre-enable");
    CapabilityMountPanel* panel = pane->centre()->mountPanel();
    ASSERT_NE(panel, nullptr);
    panel->showDetail(panel->shownCapabilities().first());
    save("capability-mount-detail");
    // The dialog has to be gone before the next picture, which shows the panel beneath it.
    closeModalDialog(shown<CapabilityMountDetailDialog>());
    settle();

    // Only the capability list becomes empty; the enable of c0 is still served. The panel goes by
    // the capabilities and shows its empty state all the same.
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(Json::array(), 0));
    runTask(pane->centre()->mountCubit()->refreshMountData());
    save("capability-mount-empty");
}

INSTANTIATE_TEST_SUITE_P(Modes, CapabilityCentreScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
