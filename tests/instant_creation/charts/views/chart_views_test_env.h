/*
 * Holds chart elements as JSON text, turns them into chart items and shows a widget in a themed
 * window. A test passes one of the texts to chartItemOf, builds its own widget from the item and
 * gives that widget to ChartHostWindow, which lays it out and shows the frame. waitForChartShot
 * turns a OneShot into a task, so a waiting step stays open until the test completes the shot.
 */
#pragma once
// What the chart view tests share: chart elements of the five kinds as the
// server sends them, their items, a themed window that hosts a widget, and
// a wait that the test ends itself.
#include "instant_creation/charts/models/chart_item.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "records/json_parse.h"
#include "records/one_shot.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <string_view>

namespace mofan::test {

inline constexpr const char kSalesLineChart[] = R"({"chart_type":"line","title":"月度销量","datasets":[
    {"label":"线上","color":"#2196F3","dataPoints":[{"x":"1月","y":120},{"x":"2月","y":180},{"x":"3月","y":150},{"x":"4月","y":240}]},
    {"label":"门店","color":"#FF9800","dataPoints":[{"x":"1月","y":80},{"x":"2月","y":95},{"x":"3月","y":130},{"x":"4月","y":110}]}]})";
// The second set has no Q3, so the sets differ in length (4 and 3 points) and a point's position
// in its list does not tell its quarter.
inline constexpr const char kSalesBarChart[] = R"({"chart_type":"bar","title":"季度营收（万元）","datasets":[
    {"label":"2023","color":"#4CAF50","dataPoints":[{"x":"Q1","y":320},{"x":"Q2","y":410},{"x":"Q3","y":380},{"x":"Q4","y":520}]},
    {"label":"2024","color":"#E91E63","dataPoints":[{"x":"Q1","y":360},{"x":"Q2","y":450},{"x":"Q4","y":610}]}]})";
// The values add up to 100, so each one is also its percentage.
inline constexpr const char kSharePieChart[] = R"({"chart_type":"pie","title":"渠道占比","sections":[
    {"value":45,"label":"短视频","color":"#2196F3"},{"value":30,"label":"图文","color":"#FF9800"},
    {"value":25,"label":"直播","color":"#9C27B0"}]})";
inline constexpr const char kPriceScatterChart[] = R"({"chart_type":"scatter","title":"价格与销量","dataPoints":[
    {"x":12,"y":30},{"x":18,"y":42},{"x":25,"y":38},{"x":31,"y":55},{"x":44,"y":61},{"x":52,"y":48}]})";
// Each set holds one value per category, five in all. The key here is "dataSets", unlike the
// "datasets" of the line and bar elements.
inline constexpr const char kScoreRadarChart[] = R"({"chart_type":"radar","title":"文章评分","categories":["结构","文采","逻辑","可读性","原创度"],
    "dataSets":[{"label":"本文","values":[8,7,9,6,8],"color":"#2196F3"},{"label":"平均","values":[6,6,7,7,5],"color":"#FF5722"}]})";

inline Ref<ChartItem> chartItemOf(std::string_view element)
{
    return ChartItem::fromJson(parseJsonText(element));
}

// The shot is taken by value because a coroutine keeps its parameters in its own frame; a
// reference could dangle while the task is suspended.
inline QCoro::Task<> waitForChartShot(OneShot<> shot)
{
    co_await shot;
}

// A themed window of a given size holding `content` alone.
class ChartHostWindow {
public:
    explicit ChartHostWindow(QSize size = {900, 700}, Brightness brightness = Brightness::light)
    {
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), brightness));
        frame.resize(size);
        layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    void host(QWidget* content, Qt::Alignment alignment = {})
    {
        // The layout makes the frame the parent of the content, so the frame deletes it and the
        // caller must not.
        layout->addWidget(content, 0, alignment);
        showActive(&frame);
        processPendingEvents();
    }

    ThemedFrame frame;
    QVBoxLayout* layout = nullptr;
};

} // namespace mofan::test
