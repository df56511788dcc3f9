// The small faces every studio screen shares: the letter avatar's letter and
// colour, the member join time, the capability count chip, the member card's
// fallbacks, the avatar stack's layout and hover, and the cards' entrance.
#include "studio/views/entrance_animation.h"
#include "studio/views/letter_avatar.h"
#include "studio/views/member_avatar_stack.h"
#include "studio/views/member_info_card.h"

#include "studio/studio_test_env.h"

#include "kit/animation/clock_animation.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"
#include "support/scoped_time_zone.h"

#include <QTest>
#include <QVBoxLayout>

using namespace mofan;
using namespace mofan::test;

namespace {

// The window is parent to the widgets under test, so their theme lookups end at its theme. It is
// light until a test changes it, and tests that need real painting or hovering show it themselves.
class StudioFacesTest : public StudioTestEnv {
protected:
    void SetUp() override
    {
        StudioTestEnv::SetUp();
        window_.resize(960, 640);
        layout_ = new QVBoxLayout(&window_);
    }
    // Adding the widget to the layout makes it a child of window_, which then deletes it, so tests
    // may drop the pointer. The alignment keeps the widget at its own size and stops the layout
    // stretching it over the cell.
    template <class W>
    W* host(W* widget)
    {
        layout_->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignTop);
        return widget;
    }
    // An argument left out leaves the field unset, which differs from passing an empty text. A
    // virtual human exists on the member only when humanName is given, and it then has a name but
    // no picture.
    static AIStudioMember member(const QString& id, std::optional<QString> nickname = {},
                                 std::optional<QString> humanName = {})
    {
        AIStudioMember m;
        m.id = id;
        m.studioId = "s1";
        m.status = AIStudioMemberStatus::online;
        if (nickname)
            m.nickname = *nickname;
        if (humanName) {
            MemberVirtualHuman human;
            human.name = *humanName;
            m.virtualHuman = human;
        }
        return m;
    }
    static QList<AIStudioMember> members(int count)
    {
        QList<AIStudioMember> list;
        for (int i = 0; i < count; ++i)
            list.append(member("m" + QString::number(i), "成员" + QString::number(i)));
        return list;
    }

    ThemedFrame window_;
    QVBoxLayout* layout_ = nullptr;
};

TEST_F(StudioFacesTest, TheLetterAvatarTakesTheInitialAndItsColourFromTheName)
{
    const StudioPalette colours = StudioPalette::of(AppTheme::defaultOf(Brightness::light));
    // Upper and lower case lead to the same letter and colour, and spaces around the name do not
    // count. A name of spaces and an empty one both give "?" with one shared colour.
    const struct {
        QString name;
        QString letter;
        QColor colour;
    } cases[] = {
        {"alpha", "A", QColor(0xFF2C3E50)}, {"Alpha", "A", QColor(0xFF2C3E50)}, {"   ", "?", QColor(0xFF2ECC71)},
        {"", "?", QColor(0xFF2ECC71)},      {"张三", "张", QColor(0xFF3498DB)}, {"  bob ", "B", QColor(0xFF6F42C1)},
    };
    for (const auto& c : cases) {
        LetterAvatar avatar(c.name, 48, 12);
        EXPECT_EQ(avatar.letter(), c.letter) << c.name.toStdString();
        EXPECT_EQ(avatar.colour(), c.colour) << c.name.toStdString();
        // The free function must pick the same palette entry as the widget, so that code using the
        // index alone matches the avatar.
        EXPECT_EQ(colours.letterAvatar[std::size_t(letterAvatarColourIndex(c.name))], c.colour);
    }
    // An emoji is one code point of two code units: shown whole.
    const QString emoji = QString::fromUtf8("🚀工作室");
    EXPECT_EQ(letterAvatarLetter(emoji), QString::fromUtf8("🚀"));
    // The letter takes the whole code point, but the colour comes from the first code unit alone:
    // 0xD83D is 55357, and 55357 % 14 is 1.
    EXPECT_EQ(letterAvatarColourIndex(emoji), int(emoji.at(0).unicode() % 14));
    // The letter colours are the same list in dark mode, so an avatar keeps its colour when the
    // mode changes.
    EXPECT_EQ(StudioPalette::of(AppTheme::defaultOf(Brightness::dark)).letterAvatar, colours.letterAvatar);
}

TEST_F(StudioFacesTest, TheJoinTimeCountsCalendarDaysWhereTheUserIs)
{
    // The zone has to be in place before the first Qt::LocalTime value is made, because the
    // expected texts are wall-clock times in Shanghai.
    ScopedTimeZone zone("Asia/Shanghai");
    // 2025-03-14 08:30 in Shanghai.
    clock_->setNow(QDateTime(QDate(2025, 3, 14), QTime(8, 30), Qt::LocalTime));
    const QDateTime now = clock_->now();
    const qint64 hour = 3600;
    // Counted back from 08:30 on 14 March, 8 hours is 00:30 the same day and 9 hours is 23:30 on
    // the 13th. 33 hours is 23:30 on the 12th, hence two days. 6 days and 9 hours is 153 hours,
    // but it lands on 7 March, seven dates back, where the text turns into a full date.
    const struct {
        qint64 secondsAgo;
        QString text;
    } cases[] = {
        {8 * hour, "今天 00:30"},
        {9 * hour, "昨天 23:30"}, // under a day, yet the previous calendar day
        {23 * hour, "昨天 09:30"},
        {32 * hour + 30 * 60, "昨天 00:00"},
        {33 * hour, "2天前"},
        {6 * 24 * hour + 8 * hour, "6天前"},
        {6 * 24 * hour + 9 * hour, "2025/03/07"}, // seven calendar days, under seven days
        {-3 * 24 * hour, "今天 08:30"},            // in the future: never a negative count
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatMemberJoinTime(now.addSecs(-c.secondsAgo)), c.text) << c.secondsAgo;

    // A time written in UTC counts by the local calendar: 15:00Z is 23:00 in Shanghai.
    const QDateTime joined = QDateTime(QDate(2025, 3, 20), QTime(15, 0), Qt::UTC);
    clock_->setNow(QDateTime(QDate(2025, 3, 20), QTime(23, 30), Qt::LocalTime));
    EXPECT_EQ(formatMemberJoinTime(joined), "今天 23:00");
    clock_->advance(3600 * 1000); // past midnight: the same day in UTC, the next one here
    EXPECT_EQ(formatMemberJoinTime(joined), "昨天 23:00");
}

TEST_F(StudioFacesTest, TheCapabilityChipHasThreeStates)
{
    // The total decides first: with none there is no bar, the share is 0 and the text says 0/0
    // even when 3 are reported as mounted. With a total, the share is mounted by total, so 2 of 5
    // gives 0.4, and 0 of 5 still has a bar, an empty one.
    const struct {
        std::int64_t total, mounted;
        QString text;
        CapabilityCountState state;
        QColor light, dark;
        bool bar;
        double share;
    } cases[] = {
        {0, 0, "0/0 个能力", CapabilityCountState::none, QColor(0xFF86868B), QColor(0xFFEBEBF5), false, 0},
        {0, 3, "0/0 个能力", CapabilityCountState::none, QColor(0xFF86868B), QColor(0xFFEBEBF5), false, 0},
        {5, 0, "0/5 个能力", CapabilityCountState::unmounted, QColor(0xFFFF9500), QColor(0xFFFF9F0A), true, 0},
        {5, 2, "2/5 个能力", CapabilityCountState::mounted, QColor(0xFF30D158), QColor(0xFF30D158), true, 0.4},
        {5, 5, "5/5 个能力", CapabilityCountState::mounted, QColor(0xFF30D158), QColor(0xFF30D158), true, 1},
    };
    for (const auto& c : cases) {
        AIStudioMember m = member("m1");
        m.totalCapabilities = c.total;
        m.mountedCapabilities = c.mounted;
        auto* chip = host(new MemberCapabilityChip(m));
        EXPECT_EQ(chip->text(), c.text);
        EXPECT_EQ(chip->countState(), c.state);
        EXPECT_EQ(chip->colour(), c.light);
        // The chip sits in a light window, so its dark colour is checked through the function that
        // maps a state to a palette colour.
        EXPECT_EQ(capabilityCountColour(c.state, StudioPalette::of(AppTheme::defaultOf(Brightness::dark))), c.dark);
        EXPECT_EQ(chip->hasBar(), c.bar);
        EXPECT_DOUBLE_EQ(chip->barShare(), c.share);
    }
}

TEST_F(StudioFacesTest, TheMemberCardFallsBackForEmptyFieldsAndPictures)
{
    // This member has no nickname, no role and no virtual human, so name, role and picture all
    // have to fall back.
    AIStudioMember bare = member("m1");
    auto* card = host(new MemberInfoCard(bare));
    EXPECT_EQ(card->nameText(), "虚拟成员");
    EXPECT_EQ(card->roleText(), "未设置角色");
    EXPECT_TRUE(card->joinText().startsWith("加入时间："));
    EXPECT_TRUE(card->picture()->showsPlaceholder());

    // A picture text that names nothing we ship, and one that leaves the assets.
    for (const QString& animation : {QStringLiteral("assets/images/none/missing.png"), QStringLiteral("../etc/passwd")}) {
        AIStudioMember pictured = member("m2", "小文", "文案虚拟人");
        pictured.customRole = QStringLiteral("主笔");
        // The virtual human can be reached without a check because member() was given a human
        // name. The nickname is set as well and wins over that name on the card.
        pictured.virtualHuman->animation = animation;
        auto* other = host(new MemberInfoCard(pictured));
        EXPECT_EQ(other->nameText(), "小文");
        EXPECT_EQ(other->roleText(), "主笔");
        EXPECT_TRUE(other->picture()->showsPlaceholder()) << animation.toStdString();
    }
}

TEST_F(StudioFacesTest, ANarrowMemberCardPutsItsFactsUnderThePicture)
{
    // 240: the member pane of the minimum window, where the name beside the
    // picture got no width at all.
    for (const int width : {240, 520}) {
        AIStudioMember named = member("m1", "林小编");
        named.customRole = QStringLiteral("内容主笔");
        auto* card = new MemberInfoCard(named);
        // Added without an alignment, unlike host(); the fixed width alone decides how wide the
        // card is.
        layout_->addWidget(card);
        card->setFixedWidth(width);
        // Sizes are real only once the window is shown and the layout has run, so both come before
        // the measurements.
        window_.show();
        processPendingEvents();
        // The two widths lie on either side of 400: the card of 240 is stacked, the one of 520
        // keeps the facts beside the picture.
        EXPECT_EQ(card->isStacked(), width < 400) << width;
        GeneralText* name = nullptr;
        for (GeneralText* text : card->findChildren<GeneralText*>())
            if (text->text() == "林小编")
                name = text;
        ASSERT_TRUE(name);
        // A label narrower than its size hint would cut the name, so this fails if the column
        // beside the picture is squeezed.
        EXPECT_GE(name->width(), name->sizeHint().width()) << width << ": the whole name shows";
        // The label's right edge is mapped into the card's coordinates, since a label wide enough
        // could still stick out of the card.
        EXPECT_LE(name->mapTo(card, QPoint(name->width(), 0)).x(), card->width()) << width;
        // Deleting the card takes it out of the layout, so the next width is measured without a
        // neighbour.
        delete card;
    }
}

TEST_F(StudioFacesTest, TheAvatarStackShowsThreeAndCountsTheRest)
{
    const int size = 40;
    const struct {
        int count;
        int shown;
        QString badge;
    } cases[] = {{1, 1, ""}, {2, 2, ""}, {3, 3, ""}, {5, 3, "+2"}};
    for (const auto& c : cases) {
        auto* stack = host(new MemberAvatarStack(members(c.count), size, 0.33));
        EXPECT_EQ(stack->avatars().size(), c.shown);
        EXPECT_EQ(stack->badgeText(), c.badge);
        EXPECT_EQ(stack->badge() != nullptr, c.count > 3);
        // With an overlap of 0.33, each avatar after the first adds 0.67 of its size. Three
        // avatars of 40 take 40 + 2 * 26.8 = 93.6, and five members give the same width because
        // the badge is not counted in it.
        EXPECT_NEAR(stack->stackWidth(), size + (c.shown - 1) * 0.67 * size, 1e-9) << c.count;
    }
    auto* five = host(new MemberAvatarStack(members(5), size, 0.33));
    EXPECT_EQ(five->badge()->toolTip(), "还有 2 个成员");
}

TEST_F(StudioFacesTest, AvatarTooltipsNameTheMember)
{
    AIStudioMember nobody = member("m3");
    // The three members cover the order of the names: the nickname first, then the virtual human's
    // name, then "Unknown".
    auto* stack = host(new MemberAvatarStack({member("m1", "小文", "文案虚拟人"), member("m2", std::nullopt, "文案虚拟人"),
                                              nobody}));
    ASSERT_EQ(stack->avatars().size(), 3);
    EXPECT_EQ(stack->avatars()[0]->toolTip(), "小文");
    EXPECT_EQ(stack->avatars()[1]->toolTip(), "文案虚拟人");
    EXPECT_EQ(stack->avatars()[2]->toolTip(), "Unknown");
    for (MemberHoverAvatar* avatar : stack->avatars())
        EXPECT_FALSE(avatar->showsPicture()) << "no virtual-human picture: the person icon";
}

TEST_F(StudioFacesTest, HoveringSpreadsTheStackAndGrowsTheAvatarThenRunsBack)
{
    auto* stack = host(new MemberAvatarStack(members(3), 40, 0.33));
    showActive(&window_);
    MemberHoverAvatar* avatar = stack->avatars()[1];
    const QEasingCurve curve = ClockAnimation::easeInOut();
    // The curve is compared through its value at a quarter of the way, against a Bezier curve
    // built here from the expected control points.
    EXPECT_EQ(curve.valueForProgress(0.25), [] {
        QEasingCurve expected(QEasingCurve::BezierSpline);
        expected.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return expected;
    }().valueForProgress(0.25));

    // A pointer over an avatar is also over the stack that holds it, so both get the event. Two
    // animations then run side by side, 150 ms for the avatar and 200 ms for the stack.
    pointerEnters(stack);
    pointerEnters(avatar);
    clock_->advance(80);
    // Halfway (a frame is 16 ms) and on the curve.
    const double avatarShare = avatar->hoverAnimation().value();
    const double stackShare = stack->spreadAnimation().value();
    // 80 ms is 0.533 of the avatar's run and 0.4 of the stack's.
    EXPECT_NEAR(avatarShare, 80.0 / 150, 0.02);
    EXPECT_NEAR(stackShare, 80.0 / 200, 0.02);
    // The expected size is worked out from the share just read, so the comparison can be exact
    // whatever frame the animation has reached.
    EXPECT_DOUBLE_EQ(avatar->scale(), 1.0 + 0.1 * curve.valueForProgress(avatarShare));
    EXPECT_DOUBLE_EQ(stack->hoverValue(), 1.0 + 0.2 * curve.valueForProgress(stackShare));
    // That makes 280 ms in all, past the end of both runs.
    clock_->advance(200);
    EXPECT_DOUBLE_EQ(avatar->scale(), 1.1);
    EXPECT_DOUBLE_EQ(stack->hoverValue(), 1.2);
    // The hover value stretches the whole stack: (40 + 53.6) * 1.2 = 112.32. The third avatar's
    // offset of 53.6 grows to 64.32 and is rounded to x 64.
    EXPECT_NEAR(stack->stackWidth(), (40 + 2 * 0.67 * 40) * 1.2, 1e-9);
    EXPECT_EQ(stack->avatars()[2]->x(), int(std::lround(2 * 0.67 * 40 * 1.2)));

    pointerLeaves(avatar);
    pointerLeaves(stack);
    // 75 ms is half of the avatar's run, so its size must lie strictly between the two ends; a
    // jump straight back to 1.0 would fail.
    clock_->advance(75);
    EXPECT_GT(avatar->scale(), 1.0);
    EXPECT_LT(avatar->scale(), 1.1);
    clock_->advance(200);
    EXPECT_DOUBLE_EQ(avatar->scale(), 1.0);
    EXPECT_DOUBLE_EQ(stack->hoverValue(), 1.0);
}

TEST_F(StudioFacesTest, TheEntranceWaitsForTheFirstFrameThenRunsOnce)
{
    const QEasingCurve curve = EntranceAnimation::defaultCurve();
    // The shares of the run, each on the curve.
    const EntranceLook start = EntranceAnimation::lookAt(0, curve);
    // The start look is 30 down, scale 0.95 and clear. Each part then has its own window of 0.6 of
    // the run: the offset from 0 to 0.6, the opacity from 0.1 to 0.7, the scale from 0.2 to 0.8.
    EXPECT_EQ(start, (EntranceLook{30, 0.95, 0}));
    const EntranceLook at10 = EntranceAnimation::lookAt(0.1, curve);
    EXPECT_NEAR(at10.offsetY, 30 * (1 - curve.valueForProgress(0.1 / 0.6)), 1e-9);
    EXPECT_DOUBLE_EQ(at10.scale, 0.95);
    EXPECT_DOUBLE_EQ(at10.opacity, 0);
    const EntranceLook at40 = EntranceAnimation::lookAt(0.4, curve);
    // At 0.4 the scale is 0.2 into its window, a third of the way, and the opacity 0.3 into its
    // own, which is half.
    EXPECT_NEAR(at40.scale, 0.95 + 0.05 * curve.valueForProgress(0.2 / 0.6), 1e-9);
    EXPECT_NEAR(at40.opacity, curve.valueForProgress(0.3 / 0.6), 1e-9);
    const EntranceLook at60 = EntranceAnimation::lookAt(0.6, curve);
    EXPECT_DOUBLE_EQ(at60.offsetY, 0);
    const EntranceLook at70 = EntranceAnimation::lookAt(0.7, curve);
    EXPECT_DOUBLE_EQ(at70.opacity, 1);
    // At 0.7 the card is already in place and opaque while its scale still has a sixth of its
    // window to go.
    EXPECT_LT(at70.scale, 1);
    EXPECT_EQ(EntranceAnimation::lookAt(0.8, curve), (EntranceLook{0, 1, 1}));

    auto* card = host(new QWidget);
    card->setFixedSize(200, 120);
    auto* entrance = new EntranceAnimation(card);
    // The window is not shown yet, so this time passes without a frame and must not use up any of
    // the run.
    clock_->advance(100);
    EXPECT_FALSE(entrance->hasStarted()) << "nothing moves before the first frame";
    EXPECT_DOUBLE_EQ(entrance->progress(), 0);

    showActive(&window_);
    ASSERT_TRUE(pumpUntil([&] { return entrance->hasStarted(); }));
    // While the run lasts the look is applied through a graphics effect on the card.
    EXPECT_NE(card->graphicsEffect(), nullptr);
    clock_->advance(125);
    // The tolerance leaves room for the frame at which the run began and the frame last drawn.
    EXPECT_NEAR(entrance->progress(), 0.5, 0.07);
    clock_->advance(130);
    EXPECT_TRUE(entrance->isFinished());
    EXPECT_EQ(entrance->look(), (EntranceLook{0, 1, 1}));
    EXPECT_EQ(card->graphicsEffect(), nullptr) << "the card paints itself once it stands";

    // Shown again later: it stays where it is.
    card->hide();
    card->show();
    processPendingEvents();
    clock_->advance(50);
    EXPECT_DOUBLE_EQ(entrance->progress(), 1);

    auto* still = host(new QWidget);
    // With the last argument false the card has the final look at once and gets no effect.
    auto* disabled = new EntranceAnimation(still, EntranceAnimation::kDurationMs, curve, false);
    EXPECT_EQ(still->graphicsEffect(), nullptr);
    EXPECT_EQ(disabled->look(), (EntranceLook{0, 1, 1}));
}

TEST_F(StudioFacesTest, TheLookupsFollowTheTheme)
{
    auto* child = host(new QWidget);
    EXPECT_FALSE(StudioPalette::of(child).isDark);
    EXPECT_EQ(StudioPalette::of(child), StudioPalette::of(AppTheme::defaultOf(Brightness::light)));
    // The theme is changed on the window while the child stays as it is, so a lookup that kept its
    // first answer would fail here.
    window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
    EXPECT_TRUE(StudioPalette::of(child).isDark);
    EXPECT_EQ(StudioPalette::of(child), StudioPalette::of(AppTheme::defaultOf(Brightness::dark)));
}

} // namespace
