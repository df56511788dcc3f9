// The header's user area in a window of its own against the loopback server:
// the counted balance and its refresh, the hint card, the user menu's place,
// entries and actions, and the update badge.
#include "core/account/points_bloc.h"
#include "core/config/environment_file.h"
#include "core/update/app_updater.h"
#include "kit/feedback/toast.h"
#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/images/user_avatar.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "shell/dialogs/update_hint_dialog.h"
#include "shell/header/points_display.h"
#include "shell/header/points_hint_card.h"
#include "shell/header/update_badge.h"
#include "shell/header/user_area.h"
#include "shell/header/user_menu_entry.h"
#include "shell/header/user_menu_panel.h"
#include "support/api_env.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"
#include "support/udp_log_listener.h"
#include "support/update_feed_stage.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

namespace mofan {
namespace {

// Takes the addresses the app hands to the system browser.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    BrowserStandIn()
    {
        // File and script addresses are captured too. If the app did try to open one, it would
        // show up in the list instead of reaching the system.
        for (const char* scheme : {"http", "https", "file", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // URL handlers are registered for the whole process, so they are removed before the object
    // they call is gone.
    ~BrowserStandIn() override
    {
        for (const char* scheme : {"http", "https", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices calls this by its name, so it must stay a slot named "open" that takes a
    // single QUrl. This is also why the class needs Q_OBJECT and the moc include at the end.
    void open(const QUrl& url) { opened << url; }
};

constexpr int kWindowWidth = 1000;
constexpr const char* kBalancePath = "/api/v1/llm/ai-check-power";
constexpr const char* kVersionPath = "/api/v1/check-version";

// Two kinds of time meet in these tests. The counting and the refresh ticks follow the fake clock
// and move through advance(), while replies of the loopback server arrive in real time and have to
// be waited for.
class UserAreaTest : public test::WithFakeClock, protected test::ApiEnv {
protected:
    void SetUp() override
    {
        signIn(Json{{"uuid", "u-1"}, {"username", "li wang"}, {"token", "tok-1"}});
        // 12.6 tells rounding from cutting off: it must be shown as 13, and its half, 6.3, as 6.
        replyBalance(12.6);
        // With no update on offer the badge stays hidden, so it takes no room beside the avatar
        // and the positions computed in the tests hold.
        server_.replyJson("POST", kVersionPath, ok({{"latest_version", "1.0.0"}, {"need_update", false}}));
        window_.resize(kWindowWidth, 400);
        page_ = new QPushButton("page", &window_);
        page_->setGeometry(600, 200, 200, 60);
        QObject::connect(page_, &QPushButton::clicked, [this] { ++pageClicks_; });
        EnvironmentFile::instance().setValues({});
    }
    void TearDown() override
    {
        // The area is deleted while the clock, the server and the window still exist. A test that
        // deletes it earlier sets the pointer to null, which makes this delete harmless.
        delete area_;
        test::processPendingEvents();
        EnvironmentFile::instance().setValues({});
    }

    void replyBalance(double power) { server_.replyJson("GET", kBalancePath, ok({{"power", power}})); }

    // The area at the right end of the window, its avatar `fromRight` px
    // before the window's right edge.
    void open(int fromRight = 200, bool withPoints = true)
    {
        // Without points the options carry a null pointer, which is the state of an area whose
        // frame has no balance.
        if (withPoints)
            points_ = std::make_shared<PointsBloc>();
        UserAreaOptions options;
        options.points = points_;
        options.relaunch = [this]() -> QCoro::Task<> {
            ++relaunches_;
            co_return;
        };
        options.openSettings = [this](QWidget* context, const Ref<UserInfo>& profile) {
            settingsOpened_ << profile;
            settingsContext_ = context;
        };
        UserInfo user;
        user.uuid = QStringLiteral("u-1");
        user.username = QStringLiteral("li wang");
        area_ = new UserArea(makeRef<UserInfo>(user), std::move(options));
        // A widget holds one layout at a time, so a test that calls open() again must first delete
        // the old area and the old layout.
        auto* row = new QHBoxLayout(&window_);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        row->addWidget(area_, 0, Qt::AlignTop);
        spacer_ = new QWidget;
        row->addWidget(spacer_, 0, Qt::AlignTop);
        test::showActive(&window_);
        // Despite its name this is the avatar's left edge, measured while the spacer is still
        // empty. If it were 960 and fromRight 200, the spacer would become 960 - 800 = 160 wide
        // and push the avatar to x 800.
        const int avatarRight = avatarBox().x();
        spacer_->setFixedSize(std::max(0, avatarRight - (kWindowWidth - fromRight)), 1);
        // The layout is applied at once, so that positions read right after open() already include
        // the spacer.
        window_.layout()->activate();
        test::processPendingEvents();
    }

    QRect avatarBox() const
    {
        QWidget* avatar = area_->avatarButton();
        return {avatar->mapTo(&window_, QPoint(0, 0)), avatar->size()};
    }
    QRect inWindow(QWidget* widget) const { return {widget->mapTo(&window_, QPoint(0, 0)), widget->size()}; }

    // A click where a user would click: on whatever the window shows there.
    void clickAt(QPoint at)
    {
        // childAt finds the topmost visible child, so an open overlay gets the click instead of
        // the widget it covers. The point is then mapped into the coordinates of that child.
        QWidget* target = window_.childAt(at);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window_, at));
        test::processPendingEvents();
    }
    // This aims at the middle of the widget but does not promise to reach it. Tests use that to
    // click a covered avatar or balance and see the overlay close.
    void click(QWidget* widget)
    {
        clickAt(widget->mapTo(&window_, widget->rect().center()));
    }

    // The balance loaded from the server and counted up to.
    void loadBalance()
    {
        const std::size_t before = server_.requestCount(kBalancePath);
        points_->add(UserEventRefresh{});
        ASSERT_TRUE(server_.waitForRequestsTo(kBalancePath, before + 1));
        // Counting starts when the reply has been taken in, not when the request arrives.
        // Advancing the clock before that would leave the animation at its start.
        ASSERT_TRUE(test::pumpUntil([&] { return area_->isCountingBalance(); }));
        advance(UserArea::kBalanceAnimationMs);
    }

    QStringList visibleToasts() const
    {
        QStringList out;
        for (auto* t : window_.findChildren<Toast*>())
            if (t->isVisible())
                out << t->message();
        return out;
    }

    QWidget window_;
    QPushButton* page_ = nullptr;
    QWidget* spacer_ = nullptr;
    UserArea* area_ = nullptr;
    std::shared_ptr<PointsBloc> points_;
    int pageClicks_ = 0;
    int relaunches_ = 0;
    QList<Ref<UserInfo>> settingsOpened_;
    QWidget* settingsContext_ = nullptr;
};

TEST_F(UserAreaTest, TheBalanceCountsToEachNewValueAndShowsNoDecimals)
{
    open();
    EXPECT_EQ(area_->pointsDisplay()->shownText(), "0");
    points_->add(UserEventRefresh{});
    ASSERT_TRUE(test::pumpUntil([&] { return area_->isCountingBalance(); }));
    // The clock stands exactly in the middle of the animation here: half of 12.6 is 6.3, shown as
    // 6. The second half ends at 12.6, shown as 13, and the counting is over.
    advance(UserArea::kBalanceAnimationMs / 2);
    EXPECT_EQ(area_->pointsDisplay()->shownText(), "6") << "half way from 0 to 12.6";
    advance(UserArea::kBalanceAnimationMs / 2);
    EXPECT_EQ(area_->pointsDisplay()->shownText(), "13");
    EXPECT_FALSE(area_->isCountingBalance());

    // The same balance again: a new state, but nothing moves.
    const std::size_t before = server_.requestCount(kBalancePath);
    int states = 0;
    // The subscription must stay alive for the listener to be called. Waiting for one new state
    // proves that the second reply was taken in, so the missing animation is not just a late one.
    auto subscription = points_->listen([&](const UserState&) { ++states; });
    points_->add(UserEventRefresh{});
    ASSERT_TRUE(test::pumpUntil([&] { return states == 1; }));
    EXPECT_EQ(server_.requestCount(kBalancePath), before + 1);
    EXPECT_FALSE(area_->isCountingBalance());
    EXPECT_EQ(area_->pointsDisplay()->shownText(), "13");
}

TEST_F(UserAreaTest, RoundingOfTheShownBalance)
{
    struct Case {
        double balance;
        const char* shown;
    };
    // A half is rounded up, as 12.5 gives 13. A small negative balance must read 0 without a minus
    // sign, and a large one has neither separators nor an exponent.
    const Case cases[] = {{12.6, "13"}, {12.4, "12"}, {12.5, "13"}, {0.4, "0"}, {-0.4, "0"}, {1234567.0, "1234567"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        EXPECT_EQ(PointsDisplay::formatBalance(c.balance), c.shown);
    }
}

TEST_F(UserAreaTest, TheBalanceIsAskedForEveryMinuteWhileTheAreaLives)
{
    open();
    test::ConsoleCapture console;
    // One millisecond before the period ends there must be no request, which also shows that
    // opening the area does not ask for the balance by itself. The next millisecond brings the
    // first tick.
    advance(UserArea::kRefreshMs - 1);
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kBalancePath), 0u);
    advance(1);
    ASSERT_TRUE(server_.waitForRequestsTo(kBalancePath, 1));
    EXPECT_TRUE(console.texts().contains("开始刷新用户的积分"));
    advance(UserArea::kRefreshMs);
    ASSERT_TRUE(server_.waitForRequestsTo(kBalancePath, 2));

    delete area_;
    area_ = nullptr;
    // Three more periods pass without an area. The profile request that follows is a full round
    // trip to the same server, so a stray balance request would have had time to be counted before
    // the check.
    advance(3 * UserArea::kRefreshMs);
    (void)test::runTask(UserRepository().getCurrentUserProfile());
    EXPECT_EQ(server_.requestCount(kBalancePath), 2u) << "no tick after the area is gone";
}

TEST_F(UserAreaTest, ATickWithoutTheFramesBalanceSaysSoOnTheConsole)
{
    open(200, false);
    test::ConsoleCapture console;
    // Without a balance holder the tick has no server to wait for, so its message is already
    // printed when advance() returns.
    advance(UserArea::kRefreshMs);
    const QStringList printed = console.texts();
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_TRUE(printed.last().startsWith("刷新用户的积分数据失败: "));
    EXPECT_EQ(area_->pointsDisplay()->shownText(), "0");
}

TEST_F(UserAreaTest, TheMenuOpensBelowTheAvatarAndKeepsInsideTheWindow)
{
    struct Case {
        const char* name;
        int fromRight;
        int left; // -1: the avatar's own x
    };
    // The menu is 300 wide and keeps 8 from the edge when it has to move. An avatar at 800 would
    // make it end at 1100, so it moves to 1000 - 308 = 692. One at 600 makes it end at 900, so it
    // stays at 600.
    const Case cases[] = {
        {"near the right edge", 200, kWindowWidth - 308},
        {"room enough", 400, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete area_;
        delete window_.layout();
        open(c.fromRight);
        const QRect avatar = avatarBox();
        // This checks the spacer arithmetic in open(), since the expected menu positions below
        // mean nothing with the avatar elsewhere.
        ASSERT_EQ(avatar.x(), kWindowWidth - c.fromRight);
        click(area_->avatarButton());
        ASSERT_TRUE(area_->isMenuOpen());
        const QRect menu = inWindow(area_->menuPanel());
        EXPECT_EQ(menu.x(), c.left < 0 ? avatar.x() : c.left);
        // bottom() is the last row inside the avatar, so 1 is added to get its lower edge before
        // the gap.
        EXPECT_EQ(menu.y(), avatar.bottom() + 1 + UserArea::kMenuGap);
        EXPECT_EQ(menu.width(), UserMenuPanel::kWidth);
        area_->closeMenu();
    }
    EXPECT_EQ(UserArea::menuPosition(QRect(700, 6, 36, 28), 1000), QPoint(700, 42)) << "ends exactly at the edge";
    // One pixel further right than the case above, the menu would end at 1001. It is then moved to
    // 692, which leaves the margin of 8, and not merely to 700.
    EXPECT_EQ(UserArea::menuPosition(QRect(701, 6, 36, 28), 1000), QPoint(692, 42));
}

TEST_F(UserAreaTest, ResizingTheWindowMovesTheMenuWithTheAvatarAndClosesTheHint)
{
    open(200);
    click(area_->pointsDisplay());
    ASSERT_TRUE(area_->isHintOpen());
    // The menu is opened by a call and not by a click, so the open hint's layer has no part in it.
    area_->toggleMenu();
    ASSERT_TRUE(area_->isMenuOpen());
    EXPECT_TRUE(area_->isHintOpen()) << "the two overlays are independent";

    window_.resize(kWindowWidth + 240, 400);
    test::processPendingEvents();
    // The spacer keeps its width, so the avatar stays 200 from the right edge and moves to 1040.
    // The menu follows to 1240 - 308 = 932.
    ASSERT_EQ(avatarBox().x(), kWindowWidth + 240 - 200);
    ASSERT_TRUE(area_->isMenuOpen());
    EXPECT_EQ(inWindow(area_->menuPanel()).x(), kWindowWidth + 240 - 308);
    EXPECT_FALSE(area_->isHintOpen());

    // The avatar gone at a change: the menu closes instead.
    area_->hide();
    window_.resize(kWindowWidth, 400);
    test::processPendingEvents();
    EXPECT_FALSE(area_->isMenuOpen());
}

TEST_F(UserAreaTest, TheOpenMenuFollowsTheAvatarWhenTheBadgePushesItAside)
{
    // The version reply is held open as a stream, so the test decides when the badge appears and
    // can open the menu before that.
    auto version = server_.openStream("POST", kVersionPath, "application/json");
    open(200);
    click(area_->avatarButton());
    ASSERT_TRUE(area_->isMenuOpen());
    ASSERT_EQ(inWindow(area_->menuPanel()).x(), kWindowWidth - 308);

    version->push(ok({{"latest_version", "9.0.0"}, {"need_update", true}}).dump());
    version->close();
    ASSERT_TRUE(test::pumpUntil([&] { return area_->updateBadge()->isVisible(); }));
    test::processPendingEvents();
    const QRect avatar = avatarBox();
    // The spacer on the right keeps its width, so the room for the badge is taken from the
    // avatar's side and the avatar moves left.
    ASSERT_LT(avatar.x(), kWindowWidth - 200) << "the badge took room on the right";
    const QRect menu = inWindow(area_->menuPanel());
    EXPECT_EQ(menu.topLeft(), UserArea::menuPosition(avatar, kWindowWidth));
    EXPECT_LE(menu.right(), kWindowWidth - UserArea::kMenuEdge);
}

TEST_F(UserAreaTest, ATapBesideTheMenuClosesItWithoutReachingThePage)
{
    open();
    click(area_->avatarButton());
    ASSERT_TRUE(area_->isMenuOpen());
    clickAt(inWindow(page_).center());
    // The first click closes the menu and is used up by it, so the page's counter stays at 0. The
    // same click repeated reaches the button.
    EXPECT_FALSE(area_->isMenuOpen());
    EXPECT_EQ(pageClicks_, 0);
    clickAt(inWindow(page_).center());
    EXPECT_EQ(pageClicks_, 1) << "with the menu closed the page takes taps again";

    click(area_->avatarButton());
    ASSERT_TRUE(area_->isMenuOpen());
    click(area_->avatarButton());
    EXPECT_FALSE(area_->isMenuOpen()) << "a second tap on the avatar closes it";
    // Closing must take the entry out of the window's overlay layer, not just hide the panel.
    EXPECT_TRUE(OverlayLayer::of(&window_)->entries().isEmpty());
}

TEST_F(UserAreaTest, TheMenuShowsTheUserAndItsEntriesInOrder)
{
    open();
    area_->toggleMenu();
    UserMenuPanel* menu = area_->menuPanel();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->userName()->text(), "li wang");
    EXPECT_EQ(menu->avatar()->size(), QSize(UserAvatar::kLargeSize, UserAvatar::kLargeSize));
    EXPECT_EQ(menu->avatar()->initials(), "LW");
    QStringList labels;
    for (auto* entry : menu->findChildren<UserMenuEntry*>())
        labels << entry->label()->text();
    EXPECT_EQ(labels, (QStringList{"使用手册", "系统设置", "退出登录"}));
    EXPECT_NE(menu->entry("help")->chevron(), nullptr);
    EXPECT_EQ(menu->entry("logout")->chevron(), nullptr);
    // The labels above come in the order of the child objects, which says nothing about the places
    // on screen. The positions are therefore compared as well.
    EXPECT_LT(inWindow(menu->entry("help")).y(), inWindow(menu->entry("logout")).y());
}

TEST_F(UserAreaTest, HoveringSignOutTurnsItRedWhileOtherEntriesGetABackground)
{
    open();
    area_->toggleMenu();
    UserMenuEntry* help = area_->menuPanel()->entry("help");
    UserMenuEntry* logout = area_->menuPanel()->entry("logout");
    const FixedColors& colors = themeOf(help).fixedColors;
    // The text colour is noted before the pointer enters, to prove that hovering changes just the
    // background of this entry.
    const QColor helpText = help->label()->textColor();

    test::pointerEnters(help);
    EXPECT_EQ(help->background(), colors.menuEntryHover);
    EXPECT_EQ(help->label()->textColor(), helpText);
    test::pointerLeaves(help);
    EXPECT_EQ(help->background().alpha(), 0);

    test::pointerEnters(logout);
    // Sign-out shows the hover the other way round: its background stays transparent, while text
    // and icon take the warning colour.
    EXPECT_EQ(logout->background().alpha(), 0);
    EXPECT_EQ(logout->label()->textColor(), colors.signOutHover);
    EXPECT_EQ(logout->icon()->tint(), colors.signOutHover);
    test::pointerLeaves(logout);
    EXPECT_NE(logout->label()->textColor(), colors.signOutHover);
}

TEST_F(UserAreaTest, SignOutEmptiesTheStoredUserAndRelaunchesAtOnce)
{
    open();
    area_->toggleMenu();
    click(area_->menuPanel()->entry("logout"));
    EXPECT_FALSE(area_->isMenuOpen());
    // Signing out runs on after the click, so the test waits for the relaunch. The relaunch given
    // in open() merely counts, which lets the test look at the stored user afterwards.
    ASSERT_TRUE(test::pumpUntil([&] { return relaunches_ == 1; }));
    EXPECT_EQ(storedUserText(), "");
}

TEST_F(UserAreaTest, SettingsOpenForTheProfileAfterTheMenuCloses)
{
    open();
    area_->toggleMenu();
    click(area_->menuPanel()->entry("settings"));
    EXPECT_FALSE(area_->isMenuOpen());
    ASSERT_EQ(settingsOpened_.size(), 1);
    EXPECT_EQ(settingsOpened_.front(), area_->profile());
    // The callback gets the area as its context and not the menu panel, because the menu is
    // already closed by then.
    EXPECT_EQ(settingsContext_, area_);
}

TEST_F(UserAreaTest, HelpOpensTheConfiguredWebAddressOnly)
{
    BrowserStandIn browser;
    struct Case {
        const char* name;
        // An absent value means that the key is not set at all, while an empty string means that
        // it is set to nothing. Neither may open anything.
        std::optional<QString> address;
        bool opens;
    };
    const Case cases[] = {
        {"https", QStringLiteral("https://help.example.com/manual"), true},
        {"http", QStringLiteral("http://help.example.com/manual"), true},
        {"a local file", QStringLiteral("file:///etc/passwd"), false},
        {"a script", QStringLiteral("javascript:alert(1)"), false},
        {"none set", std::nullopt, false},
        {"empty", QString(), false},
    };
    // One area serves the whole loop and the address changes after it was built, so the address
    // has to be read when the entry is clicked.
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        browser.opened.clear();
        QHash<QString, QString> values;
        if (c.address)
            values.insert(QStringLiteral("HELP_URL"), *c.address);
        EnvironmentFile::instance().setValues(values);
        area_->toggleMenu();
        click(area_->menuPanel()->entry("help"));
        EXPECT_FALSE(area_->isMenuOpen());
        test::processPendingEvents();
        EXPECT_EQ(browser.opened, c.opens ? QList<QUrl>{QUrl(*c.address)} : QList<QUrl>{});
    }
}

TEST_F(UserAreaTest, TheHintCardSitsUnderTheBalanceAndReloadsWithoutClosing)
{
    open();
    loadBalance();
    const QRect balance = inWindow(area_->pointsDisplay());
    click(area_->pointsDisplay());
    ASSERT_TRUE(area_->isHintOpen());
    PointsHintCard* hint = area_->hintCard();
    const QRect card = inWindow(hint->card());
    // The card starts 8 below the balance's lower edge and 178 to the left of it. The arrow starts
    // 3 below that edge and is 6 high, so it reaches 9 and overlaps the card by one pixel, leaving
    // no gap between them.
    EXPECT_EQ(card.topLeft(), QPoint(balance.x() - 178, balance.y() + balance.height() + 8));
    EXPECT_EQ(card.size(), QSize(240, 120));
    EXPECT_EQ(inWindow(hint->arrow()), QRect(balance.x() + 20, balance.y() + balance.height() + 3, 12, 6));
    EXPECT_EQ(hint->shownBalance(), "13");
    EXPECT_EQ(hint->explanation()->text(), PointsHintCard::kExplanation);

    const std::size_t before = server_.requestCount(kBalancePath);
    click(hint->reloadButton());
    EXPECT_TRUE(area_->isHintOpen());
    // The toast is checked before the request is waited for, since it appears with the click.
    EXPECT_EQ(visibleToasts(), QStringList{"更新完成"});
    ASSERT_TRUE(server_.waitForRequestsTo(kBalancePath, before + 1));

    // A second tap on the balance lands on the card's layer and closes it.
    click(area_->pointsDisplay());
    // The layer of the open card covers the balance, so this click closes the card and does not
    // open it again. The following click reaches the balance itself.
    EXPECT_FALSE(area_->isHintOpen());
    click(area_->pointsDisplay());
    EXPECT_TRUE(area_->isHintOpen());

    // The pointer leaving the card closes it too.
    test::pointerEnters(area_->hintCard()->card());
    EXPECT_TRUE(area_->isHintOpen());
    test::pointerLeaves(area_->hintCard()->card());
    EXPECT_FALSE(area_->isHintOpen());
}

TEST_F(UserAreaTest, TheUpdateBadgeAppearsOnlyAfterTheCheckFoundAnUpdate)
{
    struct Case {
        const char* name;
        test::Reply reply;
        bool badge;
    };
    const Case cases[] = {
        {"current", test::Reply::json(ok({{"latest_version", "1.0.0"}, {"need_update", false}})), false},
        {"failed reply", test::Reply::json(refused("busy")), false},
        {"broken reply", test::Reply::json(ok({{"need_update", "yes"}})), false},
        {"update", test::Reply::json(ok({{"latest_version", "9.0.0"}, {"need_update", true}})), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete area_;
        delete window_.layout();
        // The recorded requests are dropped, so that waiting for one request means the check of
        // the area opened in this case.
        server_.clearRequests();
        server_.reply("POST", kVersionPath, c.reply);
        open();
        ASSERT_TRUE(server_.waitForRequestsTo(kVersionPath, 1));
        // The version reply and the request after it, answered in order.
        (void)test::runTask(UserRepository().getCurrentUserProfile());
        test::processPendingEvents();
        EXPECT_EQ(area_->updateBadge()->isVisible(), c.badge);
        if (c.badge) {
            EXPECT_EQ(area_->updateBadge()->label()->text(), "新版可用");
            EXPECT_GT(inWindow(area_->updateBadge()).x(), avatarBox().right());
        }
    }
}

TEST_F(UserAreaTest, TappingTheBadgeReadsTheFeedAndOffersANewerVersion)
{
    server_.replyJson("POST", kVersionPath, ok({{"latest_version", "999.0.0"}, {"need_update", true}}));
    test::UpdateFeedStage feed(server_);
    open();
    ASSERT_TRUE(test::pumpUntil([&] { return area_->updateBadge()->isVisible(); }));
    // The installed version is asked for and not written out, so the case of an equal version
    // stays right when the version changes.
    const std::string installed = test::UpdateFeedStage::installedVersion().toStdString();
    struct Case {
        const char* name;
        std::optional<std::string> version; // none: the feed fails
        bool offered;
        const char* logged;
    };
    const Case cases[] = {
        {"newer", "999.0.0", true, ""},
        {"the same", installed, false, ""},
        {"failed", std::nullopt, false, "Trigger update failed: The update feed answered HTTP 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.version)
            feed.serve({{*c.version, "https://dl.example.com/mofan-" + *c.version + ".exe"}});
        else
            feed.serveReply(test::Reply::empty(404));
        // The feed's requests add up over the cases, so the wait is for one more than before this
        // click.
        const std::size_t before = feed.feedRequests();
        test::UdpLogListener logs;
        click(area_->updateBadge());
        ASSERT_TRUE(server_.waitForRequestsTo(test::UpdateFeedStage::kPath, before + 1));
        // Wait for what the check ends in: a log line, a toast or the hint.
        const QString logged = QString::fromUtf8(c.logged);
        const auto openHints = [] {
            QList<UpdateHintDialog*> hints;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* hint = qobject_cast<UpdateHintDialog*>(w); hint && hint->isVisible())
                    hints << hint;
            return hints;
        };
        // The ways a check can end are told apart here: a failure is logged, an equal version
        // shows a toast, and a newer one opens the hint. Waiting for the expected sign makes the
        // later check for absent hints meaningful.
        if (!logged.isEmpty()) {
            ASSERT_FALSE(logs.lines(1).isEmpty());
            EXPECT_TRUE(logs.lines().first().contains(logged)) << logs.lines().first().toStdString();
        } else if (!c.offered) {
            ASSERT_TRUE(test::pumpUntil([&] { return !visibleToasts().isEmpty(); }));
            EXPECT_EQ(visibleToasts(), QStringList{i18n("settings.upgrades.upToDate")});
        } else {
            ASSERT_TRUE(test::pumpUntil([&] { return !openHints().isEmpty(); }));
        }
        test::processPendingEvents();
        const QList<UpdateHintDialog*> hints = openHints();
        if (!c.offered) {
            EXPECT_TRUE(hints.isEmpty());
            continue;
        }
        ASSERT_EQ(hints.size(), 1);
        UpdateHintDialog* hint = hints.first();
        EXPECT_FALSE(hint->isCompulsory());
        EXPECT_EQ(hint->contentText(), i18n("settings.upgrades.updateAvailable") + QStringLiteral(":999.0.0"));
        // The offer alone must not start a download. The list is still empty here, so the one
        // address found after the click comes from that click.
        EXPECT_TRUE(feed.opened().isEmpty()) << "nothing opens before the user asks";
        QTest::mouseClick(hint->updateNowButton(), Qt::LeftButton);
        ASSERT_TRUE(test::pumpUntil([&] { return !feed.opened().isEmpty(); }));
        EXPECT_EQ(feed.opened(), QList<QUrl>{QUrl(QStringLiteral("https://dl.example.com/mofan-999.0.0.exe"))});
    }
}

TEST_F(UserAreaTest, TakingTheAreaDownRemovesItsOverlays)
{
    open();
    area_->toggleMenu();
    area_->toggleHint();
    // The menu and the hint are entries of the window's overlay layer, which outlives the area.
    // Deleting the area must therefore remove both, or they would stay over the window without an
    // owner.
    ASSERT_EQ(OverlayLayer::of(&window_)->entries().size(), 2);
    delete area_;
    area_ = nullptr;
    test::processPendingEvents();
    EXPECT_TRUE(OverlayLayer::of(&window_)->entries().isEmpty());
}

} // namespace
} // namespace mofan

#include "user_area_test.moc"
