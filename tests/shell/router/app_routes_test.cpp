/*
 * Checks the route table, the start decision and the view that displays the router's current page.
 * A location is matched to a route definition, which says whether the page sits in the shell frame
 * and how it fades; the router view then builds the page with the factory registered for that
 * path, or a placeholder if there is none. Page factories are put in the options before the router
 * is created, and the router is declared before its view so that it outlives it. The fade tests
 * run on a fake clock, so opacity depends on the milliseconds advanced and not on real time.
 */
#include "shell/router/app_routes.h"
#include "shell/router/placeholder_page.h"
#include "shell/router/router_view.h"
#include "support/kit_test_util.h"

#include "core/launch/first_frame_watch.h"

#include <QGraphicsEffect>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Builds a replacement for the profile request that finishes at once with the given result,
// without any network.
std::function<QCoro::Task<bool>()> profile(bool ok)
{
    return [ok]() -> QCoro::Task<bool> { co_return ok; };
}

} // namespace

TEST(RouteTable, HoldsEveryLocationWithItsPlaceAndTransition)
{
    std::unique_ptr<AppRouter> router(createAppRouter());
    struct Row {
        QString path;
        bool inShell;
        bool fades;
        // Shortens the table below: "/data" fades and expects 700, "/my" does not and expects 0,
        // and "/ai_studio_detail" states its own 300.
        int openMs = -1; // -1: 700 when it fades, else 0
    };
    const Row rows[] = {
        {"/", false, false}, {"/SignInScreen", false, true}, {"/SignUpScreen", false, true},
        {"/WorkspaceErrorScreen", false, true}, {"/my", true, false}, {"/my/paginated_list", true, false},
        {"/my/hot_detail", true, false}, {"/data", true, true}, {"/platform", true, true},
        {"/creationII", true, true}, {"/ai_virtual_human", true, true}, {"/ai_studio_v2", true, true},
        {"/ai_studio_detail", true, true, 300}, {"/ai_studio_v2/task_knowledge_detail", true, true, 300},
        {"/ai_market", true, true}, {"/ai_agent", true, true}, {"/history", true, true},
        {"/feedback", true, true}, {"/files", true, true}, {"/diff_comparison", true, true},
        {"/planned_creation", true, true},
    };
    // Together with the match of each row below, equal counts mean the table has no route that is
    // missing from this list.
    EXPECT_EQ(router->routes().size(), std::size(rows));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        const RouteDefinition* r = router->match(row.path);
        // Has to stop the test, since the lines below dereference the result.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->inShell, row.inShell);
        EXPECT_EQ(r->transition.fades, row.fades);
        EXPECT_EQ(r->transition.openMs, row.openMs >= 0 ? row.openMs : (row.fades ? 700 : 0));
        // The closing time is 300 for all rows, including those that do not fade.
        EXPECT_EQ(r->transition.closeMs, 300);
    }
    EXPECT_EQ(router->match("/WorkspaceStartScreen"), nullptr);
    // The route's name and its path differ here, so one cannot be derived from the other.
    EXPECT_EQ(router->match("/ai_studio_v2")->name, "ai_studio");
}

TEST(RouteTable, StartGoesToMyOnlyWhenTheProfileCanBeFetched)
{
    for (bool ok : {true, false}) {
        std::unique_ptr<AppRouter> router(createAppRouter({profile(ok), {}}));
        QStringList shown;
        // Connected before start(), or the first location would go unnoticed.
        QObject::connect(router.get(), &AppRouter::locationChanged,
                         [&](const QString& path, const QVariant&, NavigationKind) { shown << path; });
        router->start();
        // The start screen is never flashed before going on to "/my".
        EXPECT_EQ(shown, QStringList{ok ? "/my" : "/"}) << ok;
    }
}

TEST(RouterView, ShellFrameStaysWhileItsChildChangesAndUnknownPagesSayNotFound)
{
    AppRouterOptions options;
    options.pages.insert("/data", [](const RouteExtra&) { return new QLabel("analytics"); });
    std::unique_ptr<AppRouter> router(createAppRouter(options));
    RouterView view(router.get());
    int framesBuilt = 0;
    // The factory receives the widget that holds the pages and must place it inside the frame it
    // returns. The counter shows how often a frame is made.
    view.setShellFactory([&](QWidget* content) {
        ++framesBuilt;
        auto* frame = new QWidget;
        content->setParent(frame);
        return frame;
    });

    router->go("/my");
    auto* placeholder = qobject_cast<PlaceholderPage*>(view.currentPage());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->text(), "/my");
    EXPECT_FALSE(view.lastTransition().fades);
    QWidget* frame = view.shellFrame();

    router->go("/data");
    EXPECT_EQ(qobject_cast<QLabel*>(view.currentPage())->text(), "analytics");
    EXPECT_EQ(view.lastTransition().openMs, 700);
    // Going from "/my" to "/data" stays within the shell, so the page changes while the frame
    // remains the same object.
    EXPECT_EQ(view.shellFrame(), frame);
    EXPECT_EQ(framesBuilt, 1);

    // An unknown path still opens a page, of the notFound kind, and popping it brings the earlier
    // page back.
    router->push("/nowhere");
    auto* missing = qobject_cast<PlaceholderPage*>(view.currentPage());
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->kind(), PlaceholderPage::Kind::notFound);
    router->pop();
    EXPECT_EQ(qobject_cast<QLabel*>(view.currentPage())->text(), "analytics");
}

class RouterViewFade : public test::WithFakeClock {};

// Follows one fade at 0, 350, 699 and 700 ms, by the colour at the centre of the view.
TEST_F(RouterViewFade, AFadingPageComesInOverItsOpenTimeOnTheAppClock)
{
    const QColor page(20, 40, 220);
    const QColor behind(Qt::white);
    AppRouterOptions options;
    options.pages.insert("/data", [page](const RouteExtra&) {
        auto* filled = new QWidget;
        filled->setAutoFillBackground(true);
        QPalette palette = filled->palette();
        palette.setColor(QPalette::Window, page);
        filled->setPalette(palette);
        return filled;
    });
    std::unique_ptr<AppRouter> router(createAppRouter(options));
    RouterView view(router.get());
    // The view needs a solid white ground of its own, because the half-transparent page is blended
    // with it.
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, behind);
    view.setPalette(palette);
    view.resize(200, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto seen = [&] { return view.grab().toImage().pixelColor(100, 60); };

    router->go("/data");
    ASSERT_EQ(view.lastTransition().openMs, 700);
    EXPECT_TRUE(test::sameColor(seen(), behind, 2)) << "the page starts unseen";
    advance(350);
    const QColor halfway = seen();
    // Halfway, red should be near (20 + 255) / 2 = 137 and blue near (220 + 255) / 2 = 237; the
    // margin of 12 allows for rounding in the blend.
    EXPECT_NEAR(halfway.red(), (page.red() + behind.red()) / 2, 12);
    EXPECT_NEAR(halfway.blue(), (page.blue() + behind.blue()) / 2, 12);
    // Brings the total to 699 ms, where the effect must still be in place; the last millisecond
    // removes it.
    advance(349);
    EXPECT_NE(view.currentPage()->graphicsEffect(), nullptr) << "still fading 1 ms before the end";
    advance(1);
    EXPECT_TRUE(test::sameColor(seen(), page, 2)) << "fully shown after 700 ms";
    EXPECT_EQ(view.currentPage()->graphicsEffect(), nullptr) << "drawn directly again";
}

TEST_F(RouterViewFade, AFullyTransparentPageStillPaintsItsTextUnseen)
{
    AppRouterOptions options;
    // Filled in by the page factory, so it stays null until the router opens "/data".
    QPointer<QLabel> text;
    options.pages.insert("/data", [&text](const RouteExtra&) {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        text = new QLabel(QStringLiteral("数据"), page);
        QFont font = text->font();
        font.setPixelSize(40);
        text->setFont(font);
        layout->addWidget(text);
        return page;
    });
    std::unique_ptr<AppRouter> router(createAppRouter(options));
    RouterView view(router.get());
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, Qt::white);
    view.setPalette(palette);
    view.resize(200, 120);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    router->go("/data");
    ASSERT_NE(text, nullptr);
    // Counts the paint events sent to the label. Returning false passes each event on, so the
    // label still draws itself.
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    } paints;
    text->installEventFilter(&paints);
    // Grabbing renders the view at once, which sends the label its paint event with the clock
    // still at zero.
    const QImage frame = view.grab().toImage();
    EXPECT_GT(paints.count, 0) << "the text is laid out and drawn in the first frame";
    // Looks at every fourth pixel in both directions, dense enough to meet strokes of 40-pixel
    // text at a fraction of the cost.
    for (int y = 0; y < frame.height(); y += 4)
        for (int x = 0; x < frame.width(); x += 4)
            ASSERT_TRUE(test::sameColor(frame.pixelColor(x, y), Qt::white, 2)) << "yet nothing shows at " << x << "," << y;
    EXPECT_EQ(view.currentPage()->property(FirstFrameWatch::kFadeOpacityProperty).toDouble(), 0.0);
    advance(700);
    // The property is taken away at the end of the fade, not left at 1, so its presence alone
    // marks a page as fading.
    EXPECT_FALSE(view.currentPage()->property(FirstFrameWatch::kFadeOpacityProperty).isValid())
        << "the page carries no fade once shown";
}
