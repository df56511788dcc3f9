/*
 * Reads chart JSON into typed models and checks that they can be drawn. The two steps are
 * separate: the readers throw JsonReadError for members of the wrong kind but let empty lists
 * through, and validate throws std::invalid_argument for those. Some bad values are softened
 * instead of thrown: an unreadable point empties its list, an unreadable pie section turns
 * transparent, and a malformed colour text becomes the default colour.
 */
#include "instant_creation/charts/models/chart_models.h"

#include "records/json_read.h"
#include "records/text.h"

#include <stdexcept>
#include <vector>

namespace mofan {

namespace {

// A fully transparent colour: what a pie section that does not read gets.
constexpr ChartColor kChartFallbackSectionColor = 0x00000000;

bool chartHexDigits(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!hex)
            return false;
    }
    return true;
}

// A member that is present and not null.
const Json* chartMember(const Json& object, std::string_view key)
{
    const Json* value = findMember(object, key);
    return value && !value->is_null() ? value : nullptr;
}

[[noreturn]] void chartUnreadable(std::string_view key, const char* problem)
{
    throw JsonReadError(std::string(key), problem);
}

// The objects of a list member: none when absent, unreadable when the member
// or one of its elements has another kind.
std::vector<const Json*> chartObjectList(const Json& object, std::string_view key)
{
    // The pointers refer into the caller's JSON, so they hold only while that object lives
    // unchanged.
    std::vector<const Json*> items;
    const Json* list = optionalList(object, key);
    if (!list)
        return items;
    items.reserve(list->size());
    for (const Json& item : *list) {
        if (!item.is_object())
            chartUnreadable(key, "holds an element that is not an object");
        items.push_back(&item);
    }
    return items;
}

// A colour member: the default when absent, unreadable when it is no text.
ChartColor chartColorMember(const Json& object)
{
    const Nullable<QString> color = optionalText(object, "color");
    return color ? parseChartColor(*color) : kDefaultChartColor;
}

// The points of a list member; one point that does not read empties the
// whole list (the chart then fails its check).
QList<DataPoint> chartDataPoints(const Json& object)
{
    QList<DataPoint> points;
    const Json* list = optionalList(object, "dataPoints");
    if (!list)
        return points;
    points.reserve(qsizetype(list->size()));
    for (const Json& item : *list) {
        // The element's kind is tested first, so a bare number or null in the list counts as an
        // unreadable point and is not searched for members.
        const Json* y = item.is_object() ? findMember(item, "y") : nullptr;
        // With three points whose second has "y": "3", a text, the result is an empty list and not
        // two points. For a line chart validate then reports empty data points.
        if (!y || !y->is_number())
            return {};
        const Json* x = findMember(item, "x");
        // x is kept as raw JSON of whatever kind; a missing x becomes null and does not spoil the
        // point.
        points.append(DataPoint{x ? *x : Json(), y->get<double>()});
    }
    return points;
}

// Shared by line and bar charts, whose datasets both have a color and dataPoints. Each dataset is
// kept even when its points came out empty, so that validation can find it.
template <class Dataset>
QList<Dataset> chartAxisDatasets(const Json& object)
{
    QList<Dataset> datasets;
    for (const Json* item : chartObjectList(object, "datasets")) {
        // Line and bar charts draw no legend: a label is checked, not kept.
        static_cast<void>(optionalText(*item, "label"));
        Dataset dataset;
        dataset.color = chartColorMember(*item);
        dataset.dataPoints = chartDataPoints(*item);
        datasets.append(std::move(dataset));
    }
    return datasets;
}

// A section that lacks a numeric value or a label, or has a colour that is no text, keeps its
// place in the list with value 0 and a transparent colour. The other sections are unaffected, and
// the chart still passes its check, which only asks for at least one section.
PieSection chartPieSection(const Json& item)
{
    const Nullable<QString> label = optionalText(item, "label");
    const Json* value = chartMember(item, "value");
    const Json* color = chartMember(item, "color");
    const QString labelText = label.valueOr(QString());
    if (!value || !value->is_number() || !label || (color && !color->is_string()))
        return PieSection{0.0, labelText, kChartFallbackSectionColor};
    // An absent or null colour is not an error here and gives the default, as does a text that
    // parseChartColor cannot read.
    const ChartColor parsed =
        color ? parseChartColor(fromUtf8(color->get_ref<const std::string&>())) : kDefaultChartColor;
    return PieSection{value->get<double>(), labelText, parsed};
}

// One empty dataset fails the whole chart, even when the others have points.
template <class Datasets>
void validateAxisDatasets(const Datasets& datasets)
{
    if (datasets.isEmpty())
        throw std::invalid_argument("Datasets cannot be empty.");
    for (const auto& dataset : datasets)
        if (dataset.dataPoints.isEmpty())
            throw std::invalid_argument("Data points in dataset cannot be empty.");
}

} // namespace

// Takes six or eight hex digits, with or without a leading # or 0x, and ignores surrounding
// spaces. Any other text gives the default colour and no error; the short form "#abc" leaves three
// digits and so gets the default.
ChartColor parseChartColor(const QString& text)
{
    QString hex = text.trimmed();
    if (hex.isEmpty())
        return kDefaultChartColor;
    if (hex.startsWith(u'#'))
        hex.remove(0, 1);
    else if (hex.startsWith(QLatin1String("0x")) || hex.startsWith(QLatin1String("0X")))
        hex.remove(0, 2);
    // Six digits carry no alpha, so full opacity is put in front: "#1A2B3C" becomes "FF1A2B3C" and
    // reads as 0xFF1A2B3C. Eight digits are taken as they stand, alpha first.
    if (hex.size() == 6)
        hex.prepend(QLatin1String("FF"));
    else if (hex.size() != 8)
        return kDefaultChartColor;
    // The length alone is not enough: "0x0x123456" loses one prefix and leaves eight characters,
    // and is refused here for its x.
    if (!chartHexDigits(hex))
        return kDefaultChartColor;
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    return ok ? ChartColor(value) : kDefaultChartColor;
}

void LineChartModel::validate() const
{
    validateAxisDatasets(datasets);
}

void BarChartModel::validate() const
{
    validateAxisDatasets(datasets);
}

void PieChartModel::validate() const
{
    if (sections.isEmpty())
        throw std::invalid_argument("Sections cannot be empty.");
}

void ScatterChartModel::validate() const
{
    if (dataPoints.isEmpty())
        throw std::invalid_argument("Data points cannot be empty.");
}

void RadarChartModel::validate() const
{
    if (categories.isEmpty())
        throw std::invalid_argument("Categories cannot be empty.");
    if (dataSets.isEmpty())
        throw std::invalid_argument("Data sets cannot be empty.");
}

// Categories are stored as raw JSON and checked only here, so a radar chart with a number among
// them reads and validates, then throws JsonReadError when its labels are asked for.
QStringList RadarChartModel::categoryLabels() const
{
    QStringList labels;
    labels.reserve(categories.size());
    for (const Json& category : categories) {
        if (!category.is_string())
            chartUnreadable("categories", "holds an element that is not a text");
        labels.append(fromUtf8(category.get_ref<const std::string&>()));
    }
    return labels;
}

LineChartModel lineChartModelFromJson(const Json& object)
{
    return LineChartModel{optionalText(object, "title"), chartAxisDatasets<LineDataset>(object)};
}

BarChartModel barChartModelFromJson(const Json& object)
{
    return BarChartModel{optionalText(object, "title"), chartAxisDatasets<BarDataset>(object)};
}

PieChartModel pieChartModelFromJson(const Json& object)
{
    PieChartModel model;
    model.title = optionalText(object, "title");
    // Sections are added in their JSON order, and none is dropped for an unreadable value.
    for (const Json* item : chartObjectList(object, "sections"))
        model.sections.append(chartPieSection(*item));
    return model;
}

ScatterChartModel scatterChartModelFromJson(const Json& object)
{
    ScatterChartModel model;
    model.title = optionalText(object, "title");
    model.dataPoints = chartDataPoints(object);
    return model;
}

RadarChartModel radarChartModelFromJson(const Json& object)
{
    RadarChartModel model;
    model.title = optionalText(object, "title");
    if (const Json* categories = optionalList(object, "categories")) {
        for (const Json& category : *categories)
            model.categories.append(category);
    }
    // The key is spelled "dataSets" here but "datasets" for line and bar charts, and JSON keys are
    // case-sensitive.
    for (const Json* item : chartObjectList(object, "dataSets")) {
        RadarDataset dataset;
        // Unlike in line and bar charts, the label is required and kept.
        dataset.label = requireText(*item, "label");
        if (const Json* values = optionalList(*item, "values")) {
            for (const Json& value : *values) {
                // A value that is no number throws and gives up the whole chart, where a bad point
                // in the other charts only empties its list.
                if (!value.is_number())
                    chartUnreadable("values", "holds an element that is not a number");
                dataset.values.append(value.get<double>());
            }
        }
        dataset.color = chartColorMember(*item);
        model.dataSets.append(std::move(dataset));
    }
    return model;
}

// Calls the validate of whichever model the variant holds, so a new chart kind must offer one to
// compile. It returns quietly for a drawable model and throws std::invalid_argument otherwise.
void validateChartModel(const ChartModel& model)
{
    std::visit([](const auto& held) { held.validate(); }, model);
}

} // namespace mofan
