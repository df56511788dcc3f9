// What the parts put into the shell reaches the interface the shell's own
// registration builds: pages get their route's extra and their root view (a
// later page replaces an earlier one), the app-wide and frame-wide holders are
// provided, the header shows the items left to right before the user area,
// the overlays lie over the frame in order, the sidebar shows the control and
// runs each before-open action only for its route, and the user menu's
// settings entry gets the contributed pages.
#include "shell/composition/app_composition.h"

#include "core/api/auth_bloc.h"
#include "core/config/asset_path.h"
#include "core/launch/launch_options.h"
#include "kit/i18n/localization.h"
#include "shell/header/app_header.h"
#include "shell/header/user_area.h"
#include "shell/header/user_menu_clicks.h"
#include "shell/header/user_menu_entry.h"
#include "shell/header/user_menu_panel.h"
#include "shell/main_frame/main_frame.h"
#include "shell/register_shell.h"
#include "shell/root/root_view.h"
#include "shell/router/app_routes.h"
#include "shell/router/route_history.h"
#include "shell/router/router_view.h"
#include "shell/sidebar/navigation_list.h"
#include "shell/sidebar/sidebar_item.h"
#include "shell/sidebar/sidebar_panel.h"
#include "shell/sidebar/slide_panel.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::clickUserMenuEntry;
using mofan::test::processPendingEvents;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// A holder of a part: which root view or profile it was provided for.
struct ContributedHolder {
    QString madeFor;
};

// The name becomes both the text and the object name, so a test can recognise the label by either
// one. It is returned without a parent, and the code that calls the factory takes it over.
QLabel* namedLabel(const QString& name)
{
    auto* label = new QLabel(name);
    label->setObjectName(name);
    return label;
}

// A test adds its contributions to app_ first and calls open() afterwards, because open() makes
// the ShellContributions object for the root view at that moment. What is added later is not in
// that object.
class AppCompositionTest : public test::WithFakeClock, protected test::ApiEnv {
protected:
    void SetUp() override
    {
        registry_->registerSingleton<AuthBloc>(std::make_shared<AuthBloc>());
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        // The uuid u-1 in this reply is what the frame-wide holder and the settings entry are
        // expected to report later, so changing it here breaks those expectations.
        server_.replyJson("GET", "/api/v1/get-user",
                          ok(Json{{"uuid", "u-1"},
                                  {"username", "墨帆作者"},
                                  {"user_workspaces", Json::array({Json{{"id", "1"}, {"name", "默认"}, {"uuid", "w-1"}}})}}));
        LaunchComposition::Options options;
        // The launch options and, in open(), the root view options get the same fake clock, so
        // both parts run on one time.
        options.clock = clock.get();
        app_ = std::make_unique<AppComposition>(*registry_, Environment::unitTest, std::make_shared<LaunchOptions>(),
                                                options);
        // The shell registers itself before the test body runs, so a test's own contributions are
        // added on top of the shell's.
        registerShell(*app_);
    }
    // The root view goes first, while the composition and the registry it was built from still
    // exist. Events left over from its destruction are then handled before the fixture's members
    // are destroyed.
    void TearDown() override
    {
        root_.reset();
        processPendingEvents();
    }

    // The root view the interface step would build, its frame on `route`.
    MainFrame* open(const QString& route, const RouteExtra& extra = {})
    {
        // The contributions are put into a shared const object, so the root view works with a
        // fixed set that does not change under it during the test.
        RootViewOptions options = shellRootViewOptions(
            std::make_shared<const ShellContributions>(app_->contributions()), *registry_, *clock);
        options.profileAvailable = {};
        // Creation is a coroutine, and runTask drives it to its end, so root_ holds a finished
        // view before it is resized and shown.
        root_.reset(runTask(RootView::create(options)));
        root_->resize(1200, 800);
        test::showActive(root_.get());
        // The route is pushed once the window is shown. The shell frame is looked up after that,
        // when the pending events have been handled and the router has had its chance to build it.
        RouteHistory::instance().pushRoute(route, extra);
        processPendingEvents();
        auto* frame = qobject_cast<MainFrame*>(root_->routerView()->shellFrame());
        // A null result means either that the router's shell frame is not a MainFrame or that it
        // was still loading when pumpUntil gave up. Callers therefore assert the frame before
        // using it.
        if (!frame || !pumpUntil([frame] { return !frame->isLoading(); }))
            return nullptr;
        return frame;
    }

    // The lookup relies on a sidebar item carrying its route as its object name. A route without
    // an entry gives null, which the caller asserts on.
    SidebarItem* sidebarEntry(MainFrame* frame, const QString& route) const
    {
        for (SidebarItem* item : frame->sidebar()->findChild<SidebarPanel*>()->list()->items())
            if (item->objectName() == route)
                return item;
        return nullptr;
    }

    std::unique_ptr<AppComposition> app_;
    std::unique_ptr<RootView> root_;
};

} // namespace

TEST_F(AppCompositionTest, PagesGetTheirExtraAndRootAndALaterPageReplacesAnEarlierOne)
{
    RootView* builtIn = nullptr;
    QVariant extraSeen;
    // This page and the table below use the same route. The table is handed over second, so its
    // factory must win, and the text "analytics" rather than "replaced" proves it.
    app_->setPage(routes::data, [](const PageContext&) -> QWidget* { return namedLabel("replaced"); });
    RootPageTable later;
    // The factory runs inside open() and writes to locals of this test through references, so
    // builtIn and extraSeen are filled by the time the checks read them.
    later.insert(routes::data, [&](const PageContext& page) -> QWidget* {
        builtIn = &page.root;
        extraSeen = page.extra;
        return namedLabel("analytics");
    });
    app_->setPages(later);
    QVariantMap extra;
    extra.insert(QStringLiteral("title"), QStringLiteral("周报"));
    MainFrame* frame = open(routes::data, extra);
    ASSERT_TRUE(frame);

    EXPECT_EQ(builtIn, root_.get());
    EXPECT_EQ(extraSeen.toMap(), extra);
    auto* page = qobject_cast<QLabel*>(root_->routerView()->currentPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->text(), "analytics");
    EXPECT_TRUE(frame->content()->isAncestorOf(page)) << "a shell page, inside the main frame";
}

TEST_F(AppCompositionTest, HoldersHeaderItemsOverlaysAndTheSidebarComeFromTheParts)
{
    app_->addAppHolders([](RootView& root) {
        root.provide<ContributedHolder>([] { return std::make_shared<ContributedHolder>(ContributedHolder{"root"}); });
    });
    RootView* frameHoldersRoot = nullptr;
    // The same holder type is provided here on the frame and above on the root. Reading it from
    // the frame must give "u-1" while the root still gives "root", so the inner holder does not
    // overwrite the outer one.
    app_->addFrameHolders([&frameHoldersRoot](const FrameContext& at, const Ref<UserInfo>& profile) {
        frameHoldersRoot = &at.root;
        // The uuid is taken out as a plain value and copied into the factory, which therefore does
        // not depend on the profile when it runs.
        const QString uuid = profile->uuid.valueOr(QString());
        at.frame.holders().provide<ContributedHolder>(
            [uuid] { return std::make_shared<ContributedHolder>(ContributedHolder{uuid}); });
    });
    // The name is captured by value because the factory runs in open(), long after the loop
    // variable is gone.
    for (const QString& name : {QStringLiteral("first item"), QStringLiteral("second item")})
        app_->addHeaderItem([name](const FrameContext&) -> QWidget* { return namedLabel(name); });
    for (const QString& name : {QStringLiteral("lower layer"), QStringLiteral("upper layer")})
        app_->addOverlay([name](const FrameContext&) -> QWidget* {
            QLabel* layer = namedLabel(name);
            // A layer spans the whole frame, so without this attribute it would take the mouse
            // events meant for the widgets under it.
            layer->setAttribute(Qt::WA_TransparentForMouseEvents);
            return layer;
        });
    app_->setNewDocumentPanel([](const FrameContext&) -> QWidget* { return namedLabel("new document"); });
    QStringList opened; // route and page shown when each action ran
    for (const QString& route : {routes::my, routes::files})
        app_->addBeforeOpen(route, [&opened, route](const FrameContext& at) {
            // The location is read while the action runs. It still names the route being left,
            // which shows that the action comes before the navigation.
            opened << route + QStringLiteral(" from ") + at.root.router()->location();
        });

    MainFrame* frame = open(routes::creationII);
    ASSERT_TRUE(frame);
    EXPECT_EQ(root_->read<ContributedHolder>()->madeFor, "root");
    EXPECT_EQ(frame->holders().read<ContributedHolder>()->madeFor, "u-1");
    EXPECT_EQ(frameHoldersRoot, root_.get());

    const QList<QWidget*> items = frame->header()->items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->objectName(), "first item");
    EXPECT_EQ(items[1]->objectName(), "second item");
    EXPECT_TRUE(items[0]->isVisible() && items[1]->isVisible());
    // right() is the last pixel inside the rectangle, so neighbours that touch still pass: an item
    // covering 0 to 99 has right() 99 and the next one may start at 100. Since geometry() is
    // relative to the parent, the widgets compared here must share one.
    EXPECT_LT(items[0]->geometry().right(), items[1]->geometry().left());
    EXPECT_LT(items[1]->geometry().right(), frame->header()->userArea()->geometry().left());

    // The overlays have to be direct children of the frame, because the stacking check below looks
    // them up in the frame's own child list.
    auto* lower = frame->findChild<QLabel*>("lower layer", Qt::FindDirectChildrenOnly);
    auto* upper = frame->findChild<QLabel*>("upper layer", Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(lower->geometry(), frame->rect());
    EXPECT_EQ(upper->geometry(), frame->rect());
    // Qt keeps sibling widgets in stacking order in this list, so a higher index lies further on
    // top.
    const QObjectList layers = frame->children();
    EXPECT_LT(layers.indexOf(frame->content()), layers.indexOf(lower)) << "over the page";
    EXPECT_LT(layers.indexOf(lower), layers.indexOf(upper));

    auto* panel = frame->sidebar()->findChild<SidebarPanel*>();
    ASSERT_TRUE(panel->newDocumentPanel());
    EXPECT_EQ(panel->newDocumentPanel()->objectName(), "new document");

    // Files is opened from /creationII and logs the first line. Feedback has no action and logs
    // nothing, but it moves the location. My is then opened from /feedback and logs the second
    // line.
    for (const QString& route : {routes::files, routes::feedback, routes::my}) {
        SidebarItem* item = sidebarEntry(frame, route);
        ASSERT_TRUE(item) << route.toStdString();
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(50, 24));
        processPendingEvents();
    }
    EXPECT_EQ(opened, (QStringList{"/files from /creationII", "/my from /feedback"}));
}

TEST_F(AppCompositionTest, AContributionsPlaceOrdersItWhateverWhenItWasAdded)
{
    // Added in an order unlike the one shown: the places decide.
    app_->addOverlay(
        [](const FrameContext&) -> QWidget* {
            QLabel* layer = namedLabel("topmost layer");
            layer->setAttribute(Qt::WA_TransparentForMouseEvents);
            return layer;
        },
        ContributionPlace::trailing);
    app_->addHeaderItem([](const FrameContext&) -> QWidget* { return namedLabel("normal item"); });
    app_->addOverlay([](const FrameContext&) -> QWidget* {
        QLabel* layer = namedLabel("normal layer");
        layer->setAttribute(Qt::WA_TransparentForMouseEvents);
        return layer;
    });
    // This item is added after a normal one and must still come first. The items without a place
    // keep the order in which they were added, so normal, leading, second normal turns into
    // leading, normal, second normal.
    app_->addHeaderItem([](const FrameContext&) -> QWidget* { return namedLabel("leading item"); },
                        ContributionPlace::leading);
    app_->addHeaderItem([](const FrameContext&) -> QWidget* { return namedLabel("second normal item"); });

    MainFrame* frame = open(routes::creationII);
    ASSERT_TRUE(frame);
    QStringList items;
    for (QWidget* item : frame->header()->items())
        items << item->objectName();
    EXPECT_EQ(items, (QStringList{"leading item", "normal item", "second normal item"}));
    const QObjectList layers = frame->children();
    auto* normal = frame->findChild<QLabel*>("normal layer", Qt::FindDirectChildrenOnly);
    auto* topmost = frame->findChild<QLabel*>("topmost layer", Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(normal && topmost);
    // The trailing layer was added first, yet it must have the higher child index and so lie on
    // top of the normal one.
    EXPECT_LT(layers.indexOf(normal), layers.indexOf(topmost));
}

TEST_F(AppCompositionTest, TheSettingsEntryGetsTheProfileItsRootAndTheContributedPages)
{
    for (const QString& name : {QStringLiteral("appearance"), QStringLiteral("files")})
        app_->addSettingsPage({name, [name](const SettingsPageContext&) -> QWidget* { return namedLabel(name); }});
    QStringList entries; // what each opening of the entry was given
    // root_ is still empty when this is registered. The comparison with it works because the
    // callback runs at the click, after open() has set root_.
    app_->setSettingsEntry([&entries, this](const SettingsEntryContext& entry) {
        QStringList pages;
        for (const SettingsPageContribution& page : entry.pages)
            pages << page.name;
        entries << QStringLiteral("%1 in %2 over %3: %4")
                       .arg(entry.profile->uuid.valueOr(QString()),
                            &entry.root == root_.get() ? QStringLiteral("the root") : QStringLiteral("another root"),
                            entry.over ? QStringLiteral("a widget") : QStringLiteral("nothing"), pages.join(','));
    });
    MainFrame* frame = open(routes::files);
    ASSERT_TRUE(frame);
    clickUserMenuEntry(*frame, "settings");
    // A list with exactly one string also proves that a click runs the entry once. The page names
    // appear in the order they were added.
    EXPECT_EQ(entries, QStringList{"u-1 in the root over a widget: appearance,files"});
}
