// Renders a member's capability section (rows with chips and the notice,
// the empty state), the prompt preview and the delete question to PNG files
// in light and dark mode for a person to look at (MOFAN_SCREENSHOT_DIR,
// default "screenshots" under the working folder).
#include "studio/views/capabilities/member_capability_section.h"

#include "studio/views/capabilities/capability_view_env.h"

#include "core/state/run_detached.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/dialogs/decision_dialog.h"
#include "support/mode_screenshot.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

using namespace mofan;
using namespace mofan::test;

namespace {

// Each test runs once per brightness. The parameter sets the window's theme and is also handed to
// the screenshot writer, so the picture and its mode agree.
class MemberCapabilitySectionScreenshots : public CapabilityViewEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        CapabilityViewEnv::SetUp();
        setBrightness(GetParam());
        // Replaces the larger size set by the base fixture. The section fills the left 560 of
        // these 960 pixels, and dialogs have the whole window.
        window_->resize(960, 720);
    }
    MemberCapabilitySection* make()
    {
        AIStudioMember m;
        m.virtualHumanId = QStringLiteral("vh1");
        m.nickname = QStringLiteral("科技小编");
        // The window is the parent and deletes the section in TearDown. The two callbacks are left
        // unset, since nothing here checks who is told of changes.
        auto* section = new MemberCapabilitySection({.member = m, .capabilityCubit = cubit_}, window_.get());
        section->setGeometry(0, 0, 560, 720);
        section->show();
        return section;
    }
    void save(const QString& name)
    {
        // Time is moved on before the picture is taken, or a dialog would be caught halfway
        // through its fade.
        settle();
        EXPECT_TRUE(saveModeScreenshot(window_.get(), name, GetParam()));
    }
};

TEST_P(MemberCapabilitySectionScreenshots, RowsPreviewQuestionAndEmpty)
{
    Json items = Json::array();
    // 22 items are more than the 20 rows the section draws, and with more pages announced the
    // notice appears too. Every third item (3, 6, up to 21) is inactive, so both badges are in
    // view.
    for (int i = 1; i <= 22; ++i) {
        Json c = capabilityJson("c" + std::to_string(i), i == 1 ? "科技评测写作助手（长名称会被省略号截断的示例）" : "周报助手",
                                i % 3 == 0 ? "inactive" : "active",
                                "你是一名资深科技编辑。请根据用户给出的产品名称，从外观、性能、续航、价格四个方面撰写评测。");
        // The first row carries the crowded case: a name too long for its width, four tags and
        // three variables, so that both kinds of chip overflow, into "+2" and "+1".
        if (i == 1) {
            c["tags"] = Json::array({"科技", "评测", "数码", "长文"});
            c["variables"] = Json::array({"product", "price", "audience"});
        }
        if (i == 2)
            c["description"] = "";
        items.push_back(c);
    }
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(items, 35, 0, true));
    runTask(cubit_->selectVirtualHuman("vh1", "科技小编"));
    MemberCapabilitySection* section = make();
    save("member-capability-section");
    // The end of the list with the notice.
    if (auto* scroll = section->findChild<QAbstractScrollArea*>())
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    save("member-capability-section-notice");

    section->openPreview(section->rows().first()->capability());
    save("member-capability-preview");
    // Each dialog is closed and faded out before the next step, so it does not show up in the
    // following picture.
    closeModalDialog(shown<CapabilityPreviewDialog>());
    settle();
    // Detached because confirmDelete stays open until the question is answered. Waiting for it
    // here would block before the picture could be taken.
    runDetached(section->confirmDelete(section->rows().first()->capability()));
    save("member-capability-delete-question");
    closeModalDialog(shown<DecisionDialog>());
    settle();

    // The filter is set first and the reload then brings an empty page, so the section ends in its
    // empty state.
    cubit_->setStatusFilter(CapabilityStatus::inactive);
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(Json::array(), 0));
    runTask(cubit_->loadCapabilities());
    save("member-capability-section-empty");
}

INSTANTIATE_TEST_SUITE_P(Modes, MemberCapabilitySectionScreenshots,
                         testing::Values(Brightness::light, Brightness::dark));

} // namespace
