#pragma once
// The five chart models a chart item's data is read into, their JSON rules
// and the checks each makes before it is drawn. Colours are 32-bit ARGB
// values (alpha in the top byte).
#include "records/json.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <variant>

namespace mofan {

using ChartColor = std::uint32_t;

// Opaque blue, for a colour text that is absent or does not read.
inline constexpr ChartColor kDefaultChartColor = 0xFF2196F3;

// " #ff0000 " → 0xFFFF0000: trimmed, one leading "#" (else "0x" or "0X")
// dropped, six hexadecimal digits made opaque, eight kept as they are;
// anything else gives kDefaultChartColor. Never fails.
ChartColor parseChartColor(const QString& text);

// x keeps its JSON value (a number and a text are drawn differently; absent
// reads as null); y is a number.
struct DataPoint {
    Json x;
    double y = 0.0;
};
MOFAN_RECORD(DataPoint, x, y)

struct LineDataset {
    ChartColor color = kDefaultChartColor;
    QList<DataPoint> dataPoints;
};
MOFAN_RECORD(LineDataset, color, dataPoints)

struct BarDataset {
    ChartColor color = kDefaultChartColor;
    QList<DataPoint> dataPoints;
};
MOFAN_RECORD(BarDataset, color, dataPoints)

struct PieSection {
    double value = 0.0;
    QString label;
    ChartColor color = kDefaultChartColor;
};
MOFAN_RECORD(PieSection, value, label, color)

struct RadarDataset {
    QString label;
    QList<double> values;
    ChartColor color = kDefaultChartColor;
};
MOFAN_RECORD(RadarDataset, label, values, color)

// Each model's validate() throws std::invalid_argument with the reason it
// cannot be drawn.
struct LineChartModel {
    Nullable<QString> title;
    QList<LineDataset> datasets;
    void validate() const;
};
MOFAN_RECORD(LineChartModel, title, datasets)

struct BarChartModel {
    Nullable<QString> title;
    QList<BarDataset> datasets;
    void validate() const;
};
MOFAN_RECORD(BarChartModel, title, datasets)

struct PieChartModel {
    Nullable<QString> title;
    QList<PieSection> sections;
    void validate() const;
};
MOFAN_RECORD(PieChartModel, title, sections)

struct ScatterChartModel {
    Nullable<QString> title;
    QList<DataPoint> dataPoints;
    void validate() const;
};
MOFAN_RECORD(ScatterChartModel, title, dataPoints)

struct RadarChartModel {
    Nullable<QString> title;
    // As received: a category is taken as a text only when it is used.
    QList<Json> categories;
    QList<RadarDataset> dataSets;
    void validate() const;
    // The categories as texts; throws JsonReadError for one that is no text.
    QStringList categoryLabels() const;
};
MOFAN_RECORD(RadarChartModel, title, categories, dataSets)

using ChartModel = std::variant<LineChartModel, BarChartModel, PieChartModel, ScatterChartModel, RadarChartModel>;

// The readers of one chart element (a JSON object) per kind. A key of the
// wrong kind makes the chart unreadable (JsonReadError); malformed points
// and pie sections fall back as the chart rules say, and validate() decides.
LineChartModel lineChartModelFromJson(const Json& object);
BarChartModel barChartModelFromJson(const Json& object);
PieChartModel pieChartModelFromJson(const Json& object);
ScatterChartModel scatterChartModelFromJson(const Json& object);
RadarChartModel radarChartModelFromJson(const Json& object);

// The check of whichever model is held.
void validateChartModel(const ChartModel& model);

} // namespace mofan
