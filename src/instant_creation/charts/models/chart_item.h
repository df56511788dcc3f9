#pragma once
// One chart of a creation as the server describes it: its kind and the JSON
// text of the whole chart element. Nothing of the chart's data is read until
// it is drawn (parseData), so a chart with bad data is found out then.
// Compared by identity, as the chart dialog marks the selected chart: hold
// items as Ref<ChartItem>.
#include "instant_creation/charts/models/chart_models.h"

#include "records/json_fwd.h"
#include "records/record.h"
#include "records/ref.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <stdexcept>

namespace mofan {

// parseData of a kind outside the five: "Unsupported chart type: <kind>".
class UnsupportedChartTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ChartItem {
    QString chartType; // "line", "bar", "pie", "scatter" or "radar", case included
    QString data;      // the element's JSON text, "chart_type" included

    // chartType is the element's "chart_type", which must be a text
    // (JsonReadError otherwise); data is the element written back as text.
    static Ref<ChartItem> fromJson(const Json& element);

    // The chart's model, read afresh on every call. Throws JsonParseError or
    // JsonReadError for data that does not read (not a JSON object, a key of
    // the wrong kind), UnsupportedChartTypeError for another kind.
    ChartModel parseData() const;

    friend bool operator==(const ChartItem& a, const ChartItem& b) { return &a == &b; }
    std::size_t hashCode() const { return std::hash<const void*>()(this); }
};
MOFAN_PRINTED(ChartItem, chartType, data)

} // namespace mofan
