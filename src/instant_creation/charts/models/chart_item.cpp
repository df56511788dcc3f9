/*
 * Keeps a chart element as its kind plus JSON text and builds the typed model on demand. parseData
 * picks the reader by kind but does not validate the model; validateChartModel is a separate step.
 */
#include "instant_creation/charts/models/chart_item.h"

#include "records/json_read.h"

namespace mofan {

Ref<ChartItem> ChartItem::fromJson(const Json& element)
{
    return makeRef<ChartItem>(ChartItem{requireText(element, "chart_type"), jsonToText(element)});
}

ChartModel ChartItem::parseData() const
{
    const Json object = parseJsonText(data.toUtf8());
    if (!object.is_object())
        throw JsonReadError("data", "is not an object");
    // Kinds are compared exactly, so "Line" matches none of these and ends in the throw below.
    if (chartType == u"line")
        return lineChartModelFromJson(object);
    if (chartType == u"bar")
        return barChartModelFromJson(object);
    if (chartType == u"pie")
        return pieChartModelFromJson(object);
    if (chartType == u"scatter")
        return scatterChartModelFromJson(object);
    if (chartType == u"radar")
        return radarChartModelFromJson(object);
    throw UnsupportedChartTypeError("Unsupported chart type: " + chartType.toStdString());
}

} // namespace mofan
