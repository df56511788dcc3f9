// Renders the shared studio faces to PNG files in light and dark mode for a
// person to look at: the guide's first and closing pages, the member status
// dialog, member cards with each capability count state, avatar stacks with
// and without the badge, and letter avatars.
#include "studio/views/letter_avatar.h"
#include "studio/views/member_avatar_stack.h"
#include "studio/views/member_info_card.h"
#include "studio/views/member_status_dialog.h"
#include "studio/views/studio_tutorial_dialog.h"

#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"

#include "studio/studio_test_env.h"

#include "core/state/run_detached.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"
#include "support/mode_screenshot.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace mofan;
using namespace mofan::test;

namespace {

// The studio screens' ground behind the faces.
class StudioFacesGround : public QWidget {
protected:
    // The palette is looked up at each paint and not stored, so a ground built without a parent
    // still takes the window's light or dark colour once it is put inside it.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), StudioPalette::of(this).ground); }
};

// Each test body runs once per brightness. GetParam() picks the window's theme in SetUp and is
// handed on with the picture's name in save(), so one body yields a light and a dark picture.
class StudioFacesScreenshots : public StudioTestEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        StudioTestEnv::SetUp();
        // The theme is set before the window is shown, so the dialogs and faces added later start
        // in the wanted mode.
        window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        window_.resize(1280, 800);
        showActive(&window_);
    }
    void TearDown() override
    {
        // The tests open their dialogs detached and leave them open, so they are closed here while
        // window_ still exists. findChild gives null for a dialog the test did not open, hence the
        // check; the casts give both list entries one pointer type.
        for (QWidget* dialog : {static_cast<QWidget*>(window_.findChild<StudioTutorialDialog*>()),
                                static_cast<QWidget*>(window_.findChild<MemberStatusDialog*>())})
            if (dialog)
                closeModalDialog(dialog);
        processPendingEvents();
    }
    void save(QWidget* widget, const QString& name)
    {
        // Two seconds on the test clock give running animations time to settle; the pending events
        // then bring layout and painting up to date before the picture is taken.
        clock_->advance(2000);
        processPendingEvents();
        EXPECT_TRUE(saveModeScreenshot(widget, name, GetParam()));
    }
    // An empty nickname or role leaves the optional field unset, so the card shows its fallback
    // text and not an empty string.
    static AIStudioMember member(const QString& id, const QString& nickname, const QString& role,
                                 AIStudioMemberStatus status, int total, int mounted)
    {
        AIStudioMember m;
        m.id = id;
        m.studioId = "s1";
        if (!nickname.isEmpty())
            m.nickname = nickname;
        if (!role.isEmpty())
            m.customRole = role;
        m.status = status;
        m.totalCapabilities = total;
        m.mountedCapabilities = mounted;
        // The join time hangs on the fake clock's start and not on the machine's date, which keeps
        // the join text the same from run to run.
        m.joinedAt = QDateTime::fromMSecsSinceEpoch(FakeClock::kDefaultStartMs).addDays(-3);
        MemberVirtualHuman human;
        human.name = "文案虚拟人";
        m.virtualHuman = human;
        return m;
    }

    ThemedFrame window_;
};

TEST_P(StudioFacesScreenshots, TheGuidesFirstAndClosingPages)
{
    // The call finishes when the guide closes, so waiting for it here would block the test. It
    // runs detached, and pumpUntil turns the event loop until the dialog exists.
    runDetached(showStudioTutorial(&window_, [] {}, [] {}));
    ASSERT_TRUE(pumpUntil([this] { return window_.findChild<StudioTutorialDialog*>() != nullptr; }));
    auto* guide = window_.findChild<StudioTutorialDialog*>();
    save(&window_, "studio-guide-first");
    // Fourteen steps lead from page index 0 to index 14, the closing page. The clock moves on
    // after each step so that one page move does not run into the next.
    for (int i = 0; i < 14; ++i) {
        guide->goToNextPage();
        clock_->advance(400);
    }
    save(&window_, "studio-guide-closing");
}

TEST_P(StudioFacesScreenshots, TheStatusDialog)
{
    auto cubit = newStudioCubit();
    runDetached(showMemberStatusDialog(&window_, member("m1", "小文", "主笔", AIStudioMemberStatus::online, 5, 2),
                                       [] {}, cubit->memberCubit()));
    ASSERT_TRUE(pumpUntil([this] { return window_.findChild<MemberStatusDialog*>() != nullptr; }));
    // The member is online, so picking offline pictures a choice that differs from the current
    // status.
    window_.findChild<MemberStatusDialog*>()->selectStatus(AIStudioMemberStatus::offline);
    save(&window_, "studio-member-status-dialog");
}

TEST_P(StudioFacesScreenshots, MemberCardsStacksAndLetterAvatars)
{
    auto* ground = new StudioFacesGround;
    auto* column = new QVBoxLayout(ground);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(16);
    // The three cards cover the three count states: 0 of 0, 0 of 5 and 5 of 5. The first also has
    // neither nickname nor role.
    cards->addWidget(new MemberInfoCard(member("m1", "", "", AIStudioMemberStatus::offline, 0, 0)));
    cards->addWidget(new MemberInfoCard(member("m2", "小文", "内容主笔", AIStudioMemberStatus::online, 5, 0)));
    cards->addWidget(new MemberInfoCard(member("m3", "阿杰", "数据分析", AIStudioMemberStatus::online, 5, 5)));
    column->addLayout(cards);
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    QList<AIStudioMember> five;
    for (int i = 0; i < 5; ++i)
        five.append(member("s" + QString::number(i), "成员" + QString::number(i), "",
                           i % 2 ? AIStudioMemberStatus::offline : AIStudioMemberStatus::online, 0, 0));
    // Five members give three avatars and a "+2" badge; the stacks of two and three have no badge.
    row->addWidget(new MemberAvatarStack(five, 40));
    row->addWidget(new MemberAvatarStack(five.mid(0, 2), 40));
    row->addWidget(new MemberAvatarStack(five.mid(0, 3), 32));
    for (const QString& name : {QStringLiteral("写作室"), QStringLiteral("Alpha"), QStringLiteral("🚀火箭"),
                                QStringLiteral(" ")})
        row->addWidget(new LetterAvatar(name, 48, 12));
    row->addWidget(new LetterAvatar(QStringLiteral("studio"), 60, 16));
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    // The window has no layout, so the ground is sized by hand. A child added to a window that is
    // already visible stays hidden until show() is called.
    ground->setParent(&window_);
    ground->setGeometry(window_.rect());
    ground->show();
    save(ground, "studio-member-faces");
}

INSTANTIATE_TEST_SUITE_P(Modes, StudioFacesScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
