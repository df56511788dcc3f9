// Renders the document grid to PNG files for a person to look at
// (MOFAN_SCREENSHOT_DIR), light and dark: documents of today, of this week,
// of an earlier month and of last year under their headings, one card under
// the pointer and another selected.
#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "publishing/views/view_card.h"
#include "publishing/views/view_grid.h"
#include "support/kit_test_util.h"
#include "support/mode_screenshot.h"
#include "workspace/workspace_test_env.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

using namespace mofan;
using mofan::test::processPendingEvents;
using mofan::test::pumpUntil;

namespace {

// The parameter is the brightness, so a single test body draws the same scene once in each mode.
class ViewGridScreenshots : public mofan::test::WorkspaceTestEnv, public ::testing::WithParamInterface<Brightness> {};

} // namespace

TEST_P(ViewGridScreenshots, GroupsWithAHoveredAndASelectedCard)
{
    // The headings are counted from this moment, so a fixed date keeps the pictures the same on
    // whatever day they are made.
    auto clock = std::make_shared<FakeClock>(QDateTime(QDate(2024, 5, 13), QTime(10, 0)));
    Clock::setInstance(clock);
    Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
    // Set explicitly so that the pictures do not depend on the locale an earlier test or the
    // machine left behind.
    Localization::instance().setLocale(AppLocale::zhCN());
    const struct {
        const char* id;
        const char* name;
        const char* time;
        const char* text;
    } documents[] = {
        {"9", "春天的第一场雨", "2024/05/13 09:00",
         "清晨推开窗，空气里有泥土的味道。\n楼下的玉兰开了，雨点落在花瓣上，像是有人轻轻敲门。这篇文章记下三件小事：一杯热茶，"
         "一本旧书，和一段没有写完的信。"},
        {"8", "周选题：如何用十分钟写出一篇有温度的短文", "2024/05/13 08:30",
         "本周选题。\n第一步：找到一个具体的画面。第二步：写下你当时的感受。第三步：删掉所有的形容词，再读一遍。"},
        {"7", "读书笔记", "2024/05/11 21:00", "慢下来，才能看见。"},
        {"6", "城市夜跑路线推荐：沿着河岸的五公里", "2024/05/09 19:00",
         "从老桥出发，沿着河岸向东，经过三座小公园，终点是灯火通明的夜市。适合新手，也适合想换换风景的老跑者。"},
        {"5", "", "2024/05/08 10:00", ""},
        {"4", "三月的咖啡馆地图", "2024/03/18 15:00",
         "这个月走访了十二家咖啡馆。\n有的藏在老洋房里，有的开在菜市场旁边。下面按区域整理，附上每家的招牌饮品。"},
        {"3", "年终总结", "2023/12/31 23:00", "这一年写了四十二篇文章，读了二十本书，学会了做饭。"},
    };
    std::vector<Json> views;
    for (const auto& d : documents) {
        // An empty text becomes a null content and not an empty document. Number 5 has no name
        // either, which shows how a bare card looks.
        Json view = viewJson(d.id, "1", *d.text ? Json(documentJson(d.text)) : Json());
        view["name"] = d.name;
        view["created_at_format"] = d.time;
        views.push_back(view);
    }
    auto bloc = listViews(std::move(views), true);

    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    frame.resize(1000, 820);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new ViewGrid(bloc, {});
    layout->addWidget(grid);
    mofan::test::showActive(&frame);
    processPendingEvents();

    ASSERT_TRUE(grid->cell("8"));
    QTest::mouseClick(grid->cell("8")->card(), Qt::LeftButton, {}, QPoint(30, 30));
    // A click selects only after the double-click time has passed without a second press. On the
    // fake clock that time has to be moved by hand.
    clock->advance(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    ASSERT_TRUE(pumpUntil([&] { return grid->cell("8")->card()->isSelected(); }));
    ASSERT_TRUE(grid->cell("6"));
    // Comes after the click because that put the pointer on card 8. Moved last, it stays over card
    // 6 while card 8 keeps its selection, and the picture has both looks.
    QTest::mouseMove(grid->cell("6")->card(), QPoint(60, 60));
    processPendingEvents();
    ASSERT_TRUE(grid->cell("6")->card()->isHovered());
    EXPECT_TRUE(mofan::test::saveModeScreenshot(&frame, QStringLiteral("view-grid"), GetParam()));
    // Deleted before the frame, which would otherwise do it at the end of the scope, when the fake
    // clock has already been taken away.
    delete grid;
    processPendingEvents();
    Clock::setInstance(nullptr);
}

// The names become part of the test names, so a failed run says which mode it was.
INSTANTIATE_TEST_SUITE_P(Modes, ViewGridScreenshots, ::testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });
