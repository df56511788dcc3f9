// Renders the members tab with six members and one selected, the member
// list's loading, error, no-match and no-member states, and the add dialog
// to PNG files in light and dark mode for a person to look at
// (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working folder).
#include "studio/views/members/members_panel.h"

#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"
#include "studio/state/virtual_member_cubit.h"
#include "studio/views/capabilities/capability_view_env.h"
#include "studio/views/members/member_list_view.h"
#include "studio/views/members/virtual_human_dialog.h"

#include "core/state/run_detached.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "support/mode_screenshot.h"
#include "support/reply_gate.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// A single test walks one panel through its states in a fixed order, with a picture after each.
// Panel, dialog and test share one studio cubit, so a load started by the test shows up in the
// panel without touching it. Each server reply has to be scripted before the load that asks for
// it, and each state is left in a form the next can start from.
const std::string kShotMembersPath = kStudiosPath + "/s1/members";

class MembersPanelScreenshots : public CapabilityViewEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        CapabilityViewEnv::SetUp();
        setBrightness(GetParam());
        window_->resize(1280, 860);
        server_.replyJson("GET", kStudiosPath + "/s1/soft-capabilities", ok(Json::array()));
        // vh1 belongs to m1, the member the test selects, so these replies are set before the
        // panel exists.
        server_.replyJson("GET", "/api/v1/ai/capabilities/virtual-humans/vh1/soft",
                          pageJson(Json::array({capabilityJson("c1", "周报助手"), capabilityJson("c2", "科技评测", "inactive")}), 2));
    }
    static AIStudio studio()
    {
        AIStudio s;
        s.id = QStringLiteral("s1");
        s.name = QStringLiteral("科技写作室");
        return s;
    }
    // Builds members that differ by index. A null name or role leaves the key out instead of
    // sending null: m3 has no nickname and m5 no role. For i = 4 that gives m5 with vh5, online, 1
    // of 5 capabilities mounted (4 % 3). It is static, so the server handler can call it without
    // the fixture.
    static Json six()
    {
        Json list = Json::array();
        const char* names[] = {"科技小编", "Alice", nullptr, "数据分析", "视觉设计", "增长运营"};
        const char* roles[] = {"首席撰稿人", "Editor", "审校", "分析师", nullptr, "增长"};
        for (int i = 0; i < 6; ++i) {
            Json m = memberJson("m" + std::to_string(i + 1), "vh" + std::to_string(i + 1), i % 2 ? "offline" : "online");
            if (names[i])
                m["nickname"] = names[i];
            if (roles[i])
                m["custom_role"] = roles[i];
            m["capability_stats"] = Json{{"total_capabilities", i == 2 ? 0 : 5}, {"mounted_capabilities", i % 3}};
            list.push_back(m);
        }
        return list;
    }
    void save(const QString& name)
    {
        settle();
        EXPECT_TRUE(saveModeScreenshot(window_.get(), name, GetParam()));
    }
    std::shared_ptr<AIStudioCubit> cubit_ = newStudioCubit();
};

TEST_P(MembersPanelScreenshots, TabStatesAndDialog)
{
    auto gate = std::make_shared<ReplyGate>();
    // Holding the reply keeps the list in its loading state for as long as the first picture
    // needs.
    server_.handle("GET", kShotMembersPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(six()));
    });
    auto* panel = new MembersPanel(studio(), cubit_, newStudioMakers(), window_.get());
    panel->setGeometry(window_->rect());
    panel->show();
    // The test has called no load yet: the panel starts this one itself.
    ASSERT_TRUE(pumpUntil([this] { return cubit_->memberCubit()->state().isLoading; }));
    save("members-tab-loading");
    gate->open();
    ASSERT_TRUE(pumpUntil([this] { return cubit_->memberCubit()->state().members.size() == 6; }));
    processPendingEvents();
    // The member is built from the same JSON the server sent, so its id matches the first row.
    panel->selectMember(AIStudioMember::fromJson(six()[0]));
    ASSERT_TRUE(pumpUntil([this] { return !cubit_->memberCubit()->state().isLoading; }));
    save("members-tab");

    type(panel->searchField(), QStringLiteral("nobody"));
    save("members-tab-no-match");
    // Without this the search text would still filter the list in the pictures that follow.
    panel->clearMemberFilters();

    server_.replyJson("GET", kShotMembersPath, ok(Json::array()));
    runTask(cubit_->memberCubit()->loadMembers("s1"));
    save("members-tab-no-members");
    // The load before left the list empty, so the refusal is shown without rows from earlier.
    server_.replyJson("GET", kShotMembersPath, refused("服务暂时不可用"));
    runTask(cubit_->memberCubit()->loadMembers("s1"));
    save("members-tab-error");

    // Brings the six members back, so the dialog opens over a filled list and not over the error.
    server_.replyJson("GET", kShotMembersPath, ok(six()));
    runTask(cubit_->memberCubit()->loadMembers("s1"));
    // The three entries differ in what they carry: vh1 is already a member's virtual human, h9 has
    // an empty title and no personality, and h10 has both.
    server_.replyJson("GET", kAvailablePath,
                      ok(Json{{"virtual_humans", Json::array({Json{{"id", "vh1"}, {"name", "科技小编"}, {"title", "撰稿人"},
                                                                    {"personality", "理性、严谨，擅长数据解读"}},
                                                               Json{{"id", "h9"}, {"name", "旅行达人"}, {"title", ""}},
                                                               Json{{"id", "h10"}, {"name", "美食家"}, {"title", "点评"},
                                                                    {"personality", "热情"}}})},
                              {"current_page", 0},
                              {"has_more", true}}));
    // Started without waiting for it, so the test can go on and take the picture while the dialog
    // is up.
    runDetached(showVirtualHumanDialog(window_.get(), studio(), cubit_));
    // Waits for all three scripted entries, or the picture could be taken before they arrive.
    ASSERT_TRUE(pumpUntil([this] { return cubit_->memberCubit()->state().availableVirtualHumans.size() == 3; }));
    save("members-add-dialog");
}

INSTANTIATE_TEST_SUITE_P(Modes, MembersPanelScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
