// Features move between pages through the navigation calls: shell pages go
// through the one history, the sign-in screens' moves act on the router that
// shows them.
#include "shell/router/navigation.h"

#include "shell/router/app_routes.h"
#include "shell/router/route_extra_taker.h"
#include "shell/router/route_history.h"
#include "shell/router/router_view.h"
#include "support/async.h"

#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

using namespace mofan;

namespace {

// A page that keeps itself when opened again and notes the extras it takes.
class ExtraTakingLabel : public QLabel, public RouteExtraTaker {
public:
    // Records the extra the page was built with as the first entry; later entries come from
    // takeRouteExtra. The list therefore shows whether a page was reused or built anew.
    explicit ExtraTakingLabel(const RouteExtra& extra) { taken << extra; }
    void takeRouteExtra(const RouteExtra& extra) override { taken << extra; }
    QVariantList taken;
};

// The process's history, attached to a router of its own for one test.
class NavigationTest : public ::testing::Test {
protected:
    NavigationTest()
    {
        // The path is captured by value because the factory runs long after the loop variable is
        // gone.
        for (const QString& path : {routes::signIn, routes::signUp, routes::workspaceError, routes::files})
            options_.pages.insert(path, [path](const RouteExtra&) { return new QLabel(path); });
        options_.pages.insert(routes::plannedCreation, [](const RouteExtra& extra) { return new ExtraTakingLabel(extra); });
        // Comes after the pages are registered, as the router is created from these options.
        router_.reset(createAppRouter(options_));
        view_ = std::make_unique<RouterView>(router_.get());
        RouteHistory::instance().attach(router_.get());
    }
    // The history outlives the test, so it has to let go of the router before the members are
    // destroyed; a destructor's body runs ahead of that.
    ~NavigationTest() override { RouteHistory::instance().attach(nullptr); }

    QString shownText() const
    {
        auto* label = qobject_cast<QLabel*>(view_->currentPage());
        // Gives an empty string when the page is not a label, so a comparison fails instead of
        // crashing.
        return label ? label->text() : QString();
    }

    AppRouterOptions options_;
    std::unique_ptr<AppRouter> router_;
    // Declared after the router and so destroyed before it, because the view works on the router's
    // raw pointer.
    std::unique_ptr<RouterView> view_;
};

} // namespace

TEST_F(NavigationTest, APageGoesThroughTheHistoryAndBackReturns)
{
    const QVariantMap extra{{QStringLiteral("n"), 1}};
    goToPage(routes::files);
    goToPage(routes::feedback, extra);
    EXPECT_EQ(router_->location(), routes::feedback);
    EXPECT_EQ(router_->extra().toMap(), extra);
    // The last back entry is the current page itself, not the one before it, and it carries the
    // extra along.
    EXPECT_EQ(RouteHistory::instance().backEntries().back().path, routes::feedback);
    EXPECT_EQ(RouteHistory::instance().backEntries().back().extra.toMap(), extra);
    EXPECT_FALSE(router_->canPop()) << "a history move replaces the page";

    goToPreviousPage();
    EXPECT_EQ(router_->location(), routes::files);
    EXPECT_TRUE(RouteHistory::instance().canGoForward());
}

TEST_F(NavigationTest, APageOutsideTheHistoryLeavesTheHistoryAsItIs)
{
    goToPage(routes::files);
    const std::size_t entries = RouteHistory::instance().backEntries().size();
    const QVariantMap extra{{QStringLiteral("activeSegment"), QStringLiteral("studios")}};
    // Moves the router but adds no entry: the page shown is feedback while the history's latest is
    // still files.
    goToPageOutsideHistory(routes::feedback, extra);
    EXPECT_EQ(router_->location(), routes::feedback);
    EXPECT_EQ(router_->extra().toMap(), extra);
    EXPECT_EQ(RouteHistory::instance().backEntries().size(), entries);
    EXPECT_EQ(RouteHistory::instance().backEntries().back().path, routes::files);

    RouteHistory::instance().attach(nullptr);
    // The router is still alive and showing feedback; with the history detached, the call has no
    // router to reach and does nothing.
    goToPageOutsideHistory(routes::files);
    EXPECT_EQ(router_->location(), routes::feedback) << "nothing without a router";
}

TEST_F(NavigationTest, TopLevelMovesActOnTheRouterThatShowsThePage)
{
    router_->go(routes::signIn);
    // The widget passed in tells the call which router to act on. Replacing leaves nothing
    // underneath, hence canPop() is false.
    replaceTopLevelPage(view_->currentPage(), routes::signUp);
    EXPECT_EQ(shownText(), routes::signUp);
    EXPECT_FALSE(router_->canPop());

    const QVariantMap extra{{QStringLiteral("error"), QStringLiteral("x")}};
    stackTopLevelPage(view_->currentPage(), routes::workspaceError, extra);
    EXPECT_EQ(shownText(), routes::workspaceError);
    EXPECT_EQ(router_->extra().toMap(), extra);

    leaveTopLevelPage(view_->currentPage());
    EXPECT_EQ(shownText(), routes::signUp);
    // The stacked error page is already gone, so a second leave finds nothing below and must keep
    // the sign-up page.
    leaveTopLevelPage(view_->currentPage());
    EXPECT_EQ(shownText(), routes::signUp) << "nothing below to go back to";

    // A widget no router shows moves nothing.
    QLabel loose;
    replaceTopLevelPage(&loose, routes::signIn);
    stackTopLevelPage(&loose, routes::signIn);
    EXPECT_EQ(shownText(), routes::signUp);
}

TEST_F(NavigationTest, APageThatTakesExtrasStaysWhenItsLocationOpensAgain)
{
    const QVariantMap first{{QStringLiteral("timestamp"), 1}};
    const QVariantMap second{{QStringLiteral("timestamp"), 2}};
    goToPage(routes::plannedCreation, first);
    // A guarded pointer, so a page that was deleted reads as null instead of dangling.
    QPointer<QWidget> page = view_->currentPage();
    ASSERT_NE(dynamic_cast<ExtraTakingLabel*>(page.data()), nullptr);
    goToPage(routes::plannedCreation, second);
    // Gives a delayed deletion the chance to happen before the page is checked; without it a page
    // about to be deleted would seem to have stayed.
    mofan::test::processPendingEvents();
    ASSERT_FALSE(page.isNull()) << "the page stays";
    EXPECT_EQ(view_->currentPage(), page.data());
    EXPECT_EQ(dynamic_cast<ExtraTakingLabel*>(page.data())->taken, (QVariantList{first, second}));
    EXPECT_EQ(router_->extra().toMap(), second);

    // Another page between: the page is built anew with the extra it comes back with.
    goToPage(routes::files);
    // Going back restores the entry with the later extra. The list then holds just that one value,
    // which proves a new page, as the old one would have carried the first extra too.
    goToPreviousPage();
    mofan::test::processPendingEvents();
    EXPECT_TRUE(page.isNull());
    auto* again = dynamic_cast<ExtraTakingLabel*>(view_->currentPage());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->taken, QVariantList{second});

    // Pages that take no extras are built again as before.
    goToPage(routes::files);
    QPointer<QWidget> files = view_->currentPage();
    // The same location with a different extra, but a plain label cannot take it, so the old page
    // is destroyed and another is built.
    goToPage(routes::files, first);
    mofan::test::processPendingEvents();
    EXPECT_TRUE(files.isNull());
}
