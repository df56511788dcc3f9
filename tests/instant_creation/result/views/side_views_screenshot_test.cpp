// Renders two sources rows with their more-cards (a card under the pointer),
// the extra parameter chips and the list of all resources to PNG files in
// light and dark mode for a person to look at (MOFAN_SCREENSHOT_DIR, default
// "screenshots" under the working folder).
#include "instant_creation/result/views/all_resources_panel.h"
#include "instant_creation/result/views/creation_parameter_chips.h"
#include "instant_creation/result/views/source_card_list.h"

#include "side_views_env.h"

#include "support/mode_screenshot.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace mofan {
namespace {

class SideViewsScreenshots : public test::SideViewsEnv, public testing::WithParamInterface<Brightness> {
protected:
    SideViewsScreenshots() : SideViewsEnv(GetParam()) {}
};

QList<SearchContext> screenshotSources()
{
    const QStringList titles{
        "2024 年新能源汽车销量再创新高，多家车企公布全年目标完成情况，价格战仍将持续",
        "电池技术的下一站：固态电池量产时间表",
        "充电桩建设提速，县域市场成为新的增长点",
        "出口成为车企新的增长引擎",
        "智能驾驶功能渗透率调查",
        "二手新能源车保值率分析",
        "换电模式的得与失",
        "政策解读：购置税减免延续",
        "第九条来源",
        "第十条来源",
        "第十一条来源",
        "第十二条来源",
    };
    const QStringList addresses{
        "https://www.autohome-news.example.com/article/2024/12345",
        "https://tech.example.cn/battery",
        "http://exa mple.com",
        "mp.weixin.example.com",
    };
    QList<SearchContext> sources;
    for (int i = 0; i < titles.size(); ++i)
        sources.append(test::sideViewSource(
            titles[i], i < addresses.size() ? addresses[i] : QStringLiteral("https://site%1.example.com/a").arg(i), i + 1));
    return sources;
}

TEST_P(SideViewsScreenshots, SourcesRowChipsAndAllResources)
{
    window_.resize(1500, 620);
    column_->setAlignment(Qt::Alignment());
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    auto* left = new QVBoxLayout;
    left->setSpacing(24);
    // Twelve sources: eight cards and the more-card, the row scrolled to its
    // end; four sources: four cards and the more-card.
    auto* sources = new SourceCardList(screenshotSources(), {});
    left->addWidget(sources);
    auto* fewer = new SourceCardList(screenshotSources().mid(0, 4), {});
    left->addWidget(fewer);
    left->addWidget(new CreationParameterChips(QStringLiteral(
        R"({"query":"新能源汽车","time":"2024-12-01 10:00","style":"专业严谨","length":1500,)"
        R"("web_search":true,"audience":"关注汽车行业的年轻读者，希望用通俗的语言讲清楚趋势与数据",)"
        R"("image_mode":"main_image","creation_mode":"pro","virtual_human":"3"})")));
    left->addStretch(1);
    row->addLayout(left, 1);
    auto* resources = new AllResourcesPanel(creationResourcesOf(screenshotSources()), {});
    row->addWidget(resources);
    column_->addLayout(row);
    test::showActive(&window_);
    test::processPendingEvents();
    QScrollBar* bar = sources->cardRow()->horizontalScrollBar();
    bar->setValue(bar->maximum());
    test::pointerEnters(sources->cards()[6]);
    test::pointerEnters(fewer->cards()[1]);
    test::pointerEnters(resources->rows()[2]);
    test::processPendingEvents();
    EXPECT_TRUE(test::saveModeScreenshot(&window_, "result-side-views", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Modes, SideViewsScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
