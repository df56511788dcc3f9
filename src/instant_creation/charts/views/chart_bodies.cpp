/*
 * Paints finished chart plots as Qt widgets. Each AxisChartBody constructor fills one of bars_,
 * lines_ and scatter_ and copies out its frame; plotArea then works out the space left by the
 * labels, titleBoxes places those labels, and paintEvent draws both with the data. PieChartBody
 * also keeps its model and configuration, because it rebuilds its plot whenever the section under
 * the pointer changes. RadarChartBody draws a plot that was built beforehand. Geometry is worked
 * out afresh from the current widget size, so a resize needs no stored state, and makeChartBody
 * swaps in a notice when building a chart throws.
 */
#include "instant_creation/charts/views/chart_bodies.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace mofan {

namespace {

constexpr double kChartGridAlpha = 0.25;
constexpr double kLineChartWidth = 2;
constexpr double kLineChartDotDiameter = 6;
constexpr double kScatterSpotDiameter = 8;
constexpr double kPieSectionsSpace = 0.5;
constexpr double kPieLegendGap = 12;
constexpr double kPieLegendSquare = 12;
constexpr double kPieLegendSquareGap = 4;
constexpr double kPieLegendFontSize = 16;
constexpr double kRadarLegendSquare = 16;
constexpr double kRadarLegendGap = 8;
constexpr double kRadarLegendRowPadding = 4;
constexpr double kRadarBodyFontSize = 14;
constexpr double kRadarTitleMargin = 6;
constexpr double kAxisLabelGap = 4;
constexpr double kAxisEndRoom = 12;
// Between the plot area and the labels above or below it.
constexpr double kAxisPositionGap = 2;
// Rounding slack when stepping along an axis by its tick spacing.
constexpr double kAxisStepSlack = 1e-9;

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would drop; the
// radar's see-through fill depends on it.
QColor chartQColor(ChartColor color)
{
    return QColor::fromRgba(color);
}

// Qt takes whole pixel sizes above zero, so the size is rounded and held at 1 or more. The weight
// uses Qt's 100 to 900 scale, with 400 for normal and 700 for bold.
QFont chartFont(const QWidget* widget, double pixelSize, int weight = 400)
{
    QFont font = widget->font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// The height a line of `text` takes in `font`: Chinese glyphs come from a
// fallback font that stands taller than the font's own line.
double chartTextHeight(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    return std::max(metrics.height(), text.isEmpty() ? 0.0 : metrics.boundingRect(text).height());
}

// Each value from `from` to `to` (both included) in steps of `interval`.
template <typename Fn>
void forEachAxisStep(double from, double to, double interval, Fn fn)
{
    // Written as a negated comparison so that a NaN interval is turned away together with zero and
    // negative ones.
    if (!(interval > 0) || !std::isfinite(from) || !std::isfinite(to))
        return;
    // The slack saves the last tick from rounding: 0.3 / 0.1 comes out just under 3 in doubles,
    // and floor alone would lose the tick at 0.3. If to lies below from, the count is negative and
    // fn is not called.
    const double count = std::floor((to - from) / interval + kAxisStepSlack);
    // Each value is computed from the start, so rounding errors do not build up along the axis. At
    // most 1000 steps are made, which bounds the work for a tiny interval.
    for (double k = 0; k <= count && k < 1000; ++k)
        fn(from + k * interval);
}

// A round dot of a colour and diameter, antialiased, at a pixel ratio.
QImage chartDotImage(const QColor& color, double diameter, double pixelRatio)
{
    // Sized in device pixels: a diameter of 6 at a ratio of 1.5 needs 9 by 9. With the ratio set
    // on the image before painting starts, the drawing below can use logical units.
    const int side = static_cast<int>(std::ceil(diameter * pixelRatio));
    QImage dot(side, side, QImage::Format_ARGB32_Premultiplied);
    dot.setDevicePixelRatio(pixelRatio);
    // A new QImage holds undefined pixels, so it must be cleared before the dot is drawn over it.
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, diameter, diameter));
    return dot;
}

// The polyline as it shows on screen: of consecutive points in one pixel
// column only the first, the lowest, the highest and the last are kept, in
// their order, which draws the same pixels with far fewer segments.
QPolygonF thinnedPolyline(const QPolygonF& points)
{
    // One column can keep up to four points, so a shorter line is returned as it is.
    if (points.size() < 5)
        return points;
    QPolygonF out;
    out.reserve(points.size());
    qsizetype start = 0;
    while (start < points.size()) {
        const double column = std::floor(points.at(start).x());
        qsizetype end = start + 1;
        qsizetype low = start;
        qsizetype high = start;
        while (end < points.size() && std::floor(points.at(end).x()) == column) {
            if (points.at(end).y() < points.at(low).y())
                low = end;
            if (points.at(end).y() > points.at(high).y())
                high = end;
            ++end;
        }
        const qsizetype last = end - 1;
        // The four indexes are in ascending order, so repeats stand next to each other and
        // comparing with the previous one is enough to drop them. A column with the y values 5, 9,
        // 1, 4, 6 keeps 5, 9, 1, 6.
        qsizetype kept[] = {start, std::min(low, high), std::max(low, high), last};
        qsizetype previous = -1;
        for (const qsizetype index : kept) {
            if (index != previous)
                out.append(points.at(index));
            previous = index;
        }
        start = end;
    }
    return out;
}

} // namespace

// The frame must be copied before plot is moved from. Members are initialised in the order the
// class declares them, so frame_ has to be declared ahead of bars_, lines_ and scatter_.
AxisChartBody::AxisChartBody(BarChartPlot plot, QWidget* parent) : QWidget(parent), frame_(plot.frame), bars_(std::move(plot))
{
    setUp();
}

AxisChartBody::AxisChartBody(LineChartPlot plot, QWidget* parent) : QWidget(parent), frame_(plot.frame), lines_(std::move(plot))
{
    setUp();
}

AxisChartBody::AxisChartBody(ScatterChartPlot plot, QWidget* parent)
    : QWidget(parent), frame_(plot.frame), scatter_(std::move(plot))
{
    setUp();
}

void AxisChartBody::setUp()
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Takes the label bands off the widget's rectangle. The result can have no width or height when
// the widget is smaller than its bands, so callers test for that before dividing or drawing.
QRectF AxisChartBody::plotArea() const
{
    // A band at least as wide as its widest label, so no value is cut off.
    const auto band = [this](const AxisTitles& titles, bool valueSide, double from, double to) {
        if (!titles.shown)
            return 0.0;
        // Widths are measured only for the left and right sides; a side without a label function
        // just keeps its reserved band.
        if (!valueSide || !titles.label)
            return titles.reserved;
        const QFontMetricsF metrics(chartFont(this, titles.fontSize));
        double widest = 0;
        // Measures the same ticks that titleBoxes later places, so the two must step through the
        // axis in the same way.
        forEachAxisStep(from, to, titles.interval,
                        [&](double value) { widest = std::max(widest, metrics.horizontalAdvance(titles.label(value))); });
        return std::max(titles.reserved, widest + kAxisLabelGap);
    };
    // A band above or below at least as high as its labels.
    const auto positionBand = [this, &band](const AxisTitles& titles) {
        // With valueSide false, band() gives 0 for a hidden side and the plain reserved height for
        // one without labels.
        if (!titles.shown || !titles.label)
            return band(titles, false, 0, 0);
        const QFont font = chartFont(this, titles.fontSize);
        double highest = 0;
        for (const QString& text : positionTexts(titles))
            highest = std::max(highest, chartTextHeight(font, text));
        return std::max(titles.reserved, highest + kAxisPositionGap);
    };
    // Room for half a label beyond the last ticks where no band is kept.
    const double topRoom = frame_.top.shown ? 0.0 : frame_.left.fontSize;
    // Leaves room for the right half of a label centred on the last position, which would
    // otherwise reach past the widget's edge.
    const double rightRoom = frame_.right.shown ? 0.0 : kAxisEndRoom;
    return QRectF(rect()).adjusted(band(frame_.left, true, frame_.minY, frame_.maxY),
                                   std::max(positionBand(frame_.top), topRoom),
                                   -std::max(band(frame_.right, true, frame_.minY, frame_.maxY), rightRoom),
                                   -positionBand(frame_.bottom));
}

// The texts along the bottom or top, used for measuring only. plotArea calls this, so it must not
// call plotArea or titleBoxes in turn, or the calls would never end.
QStringList AxisChartBody::positionTexts(const AxisTitles& titles) const
{
    QStringList texts;
    if (!titles.label)
        return texts;
    // Bars have one label per group, whatever the interval says.
    if (bars_) {
        for (const BarGroup& group : bars_->groups)
            texts << titles.label(group.x);
        return texts;
    }
    forEachAxisStep(frame_.minX, frame_.maxX, titles.interval, [&](double x) { texts << titles.label(x); });
    return texts;
}

// Gives the labels that will be drawn, each with its box in widget coordinates, after dropping
// those that would collide. Value labels are worked through from the bottom up, position labels
// from left to right.
QList<AxisTitleBox> AxisChartBody::titleBoxes() const
{
    QList<AxisTitleBox> boxes;
    const QRectF area = plotArea();
    if (area.width() <= 0 || area.height() <= 0)
        return boxes;
    const double spanX = frame_.maxX - frame_.minX;
    const double spanY = frame_.maxY - frame_.minY;
    const auto toX = [&](double x) { return area.left() + (x - frame_.minX) / spanX * area.width(); };
    // Qt's y grows downwards, so values are subtracted from the bottom: on an axis of 0 to 80 that
    // is 100 high with its bottom at 110, the value 20 lies at 85.
    const auto toY = [&](double y) { return area.bottom() - (y - frame_.minY) / spanY * area.height(); };

    // Titles too dense for their axis are thinned: a label that would touch
    // the one kept before it is left out, so none run into each other.
    const auto valueTitles = [&](const AxisTitles& titles, bool leftSide) {
        if (!titles.shown || !titles.label)
            return;
        const QFont font = chartFont(this, titles.fontSize);
        // Ticks come in rising value and so move up the screen; a label fits if its lower edge is
        // not below the top of the one kept before. Infinity lets the first one in.
        double lastTop = std::numeric_limits<double>::infinity();
        forEachAxisStep(frame_.minY, frame_.maxY, titles.interval, [&](double y) {
            const QString text = titles.label(y);
            const double lineHeight = chartTextHeight(font, text);
            // Kept inside the body: a label at an end is moved in, not cut.
            const double top = std::clamp(toY(y) - lineHeight / 2, 0.0, std::max(0.0, height() - lineHeight));
            if (top + lineHeight > lastTop)
                return;
            lastTop = top;
            // The box runs from the widget's edge to just short of the plot and the text is
            // aligned towards the plot, so numbers of different lengths end at the same distance
            // from the axis.
            const QRectF box = leftSide ? QRectF(0, top, area.left() - kAxisLabelGap, lineHeight)
                                        : QRectF(area.right() + kAxisLabelGap, top,
                                                 width() - area.right() - kAxisLabelGap, lineHeight);
            boxes.append({leftSide ? AxisSide::left : AxisSide::right, box, text, titles.fontSize,
                          (leftSide ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter});
        });
    };
    valueTitles(frame_.left, true);
    valueTitles(frame_.right, false);

    // The labels along the bottom or top, each centred on its position.
    const auto positionTitles = [&](const AxisTitles& titles, const QList<std::pair<double, double>>& at,
                                    bool bottomSide) {
        if (!titles.shown || !titles.label)
            return;
        const QFont font = chartFont(this, titles.fontSize);
        const QFontMetricsF metrics(font);
        double lastRight = -std::numeric_limits<double>::infinity();
        for (const auto& [value, centre] : at) {
            const QString text = titles.label(value);
            const double textWidth = metrics.horizontalAdvance(text);
            // Shifts a label at either end inwards so that it stays in the widget. std::clamp
            // requires an upper bound not below the lower one, hence the max for a label wider
            // than the widget.
            const double left = std::clamp(centre - textWidth / 2, 0.0, std::max(0.0, width() - textWidth));
            // An empty text is skipped before lastRight is updated, so a position without a label
            // does not push out its neighbour.
            if (text.isEmpty() || left < lastRight + kAxisLabelGap)
                continue;
            lastRight = left + textWidth;
            const double lineHeight = chartTextHeight(font, text);
            const double top = bottomSide ? area.bottom() + kAxisPositionGap : area.top() - kAxisPositionGap - lineHeight;
            boxes.append({bottomSide ? AxisSide::bottom : AxisSide::top, QRectF(left, top, textWidth, lineHeight), text,
                          titles.fontSize, Qt::AlignHCenter | Qt::AlignVCenter});
        }
    };
    if (bars_) {
        const qsizetype groups = bars_->groups.size();
        // Equal slots with the label in the middle: three groups over 300 pixels are centred at
        // 50, 150 and 250. paintEvent places the rods by the same formula, and the two must agree
        // for labels to sit under their bars.
        const double slot = area.width() / static_cast<double>(std::max<qsizetype>(groups, 1));
        QList<std::pair<double, double>> at;
        for (qsizetype j = 0; j < groups; ++j)
            at.append({bars_->groups.at(j).x, area.left() + slot * (static_cast<double>(j) + 0.5)});
        positionTitles(frame_.bottom, at, true);
        return boxes;
    }
    // Line and scatter charts may label both bottom and top from the same x range; a side that is
    // not shown is dropped inside positionTitles.
    for (const bool bottomSide : {true, false}) {
        const AxisTitles& titles = bottomSide ? frame_.bottom : frame_.top;
        QList<std::pair<double, double>> at;
        forEachAxisStep(frame_.minX, frame_.maxX, titles.interval, [&](double x) { at.append({x, toX(x)}); });
        positionTitles(titles, at, bottomSide);
    }
    return boxes;
}

// Draws from back to front: grid, border, labels, then the data, so bars, lines and dots lie over
// the grid.
void AxisChartBody::paintEvent(QPaintEvent*)
{
    const QRectF area = plotArea();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor textColor = themeColorsOf(this).text;
    const double spanX = frame_.maxX - frame_.minX;
    const double spanY = frame_.maxY - frame_.minY;
    // The same mapping as in titleBoxes; a change to one has to be made in the other, or labels
    // drift away from their grid lines.
    const auto toX = [&](double x) { return area.left() + (x - frame_.minX) / spanX * area.width(); };
    const auto toY = [&](double y) { return area.bottom() - (y - frame_.minY) / spanY * area.height(); };

    // Grid lines at the value ticks, then the border's bottom and left edges.
    const QColor border = themeOf(this).status.neutral;
    QColor grid = border;
    grid.setAlphaF(kChartGridAlpha);
    painter.setPen(QPen(grid, 1, Qt::DashLine));
    // Uses the left titles' interval, so each left label has its line. Lines are drawn for every
    // tick, including those whose label was left out for lack of space.
    forEachAxisStep(frame_.minY, frame_.maxY, frame_.left.interval, [&](double y) {
        painter.drawLine(QPointF(area.left(), toY(y)), QPointF(area.right(), toY(y)));
    });
    painter.setPen(QPen(border, 1));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());

    for (const AxisTitleBox& title : titleBoxes()) {
        painter.setFont(chartFont(this, title.fontSize));
        painter.setPen(textColor);
        painter.drawText(title.box, static_cast<int>(title.align | Qt::TextSingleLine | Qt::TextDontClip), title.text);
    }

    if (bars_) {
        const qsizetype groups = bars_->groups.size();
        const double slot = area.width() / static_cast<double>(std::max<qsizetype>(groups, 1));
        // Rods grow from zero, or from the nearest end of the axis when zero is not on it: for 20
        // to 80 the base is the bottom edge, for -80 to -20 the top edge.
        const double base = toY(std::clamp(0.0, frame_.minY, frame_.maxY));
        painter.setPen(Qt::NoPen);
        for (qsizetype j = 0; j < groups; ++j) {
            const BarGroup& group = bars_->groups.at(j);
            const auto rods = static_cast<double>(group.rods.size());
            // The group's full width, used to centre it: three rods of 4 with gaps of 2 take 16,
            // so drawing starts 8 left of the slot's centre.
            const double total = rods * bars_->rodWidth + std::max(0.0, rods - 1) * bars_->rodsSpace;
            const double centre = area.left() + slot * (static_cast<double>(j) + 0.5);
            double x = centre - total / 2;
            for (const BarRod& rod : group.rods) {
                const double top = toY(rod.y);
                painter.setPen(Qt::NoPen);
                painter.setBrush(chartQColor(rod.color));
                // A negative value has its end below the base, so the two are put in order to give
                // the rectangle a positive height.
                painter.drawRect(QRectF(QPointF(x, std::min(top, base)), QPointF(x + bars_->rodWidth, std::max(top, base))));
                x += bars_->rodWidth + bars_->rodsSpace;
            }
        }
        return;
    }

    // The margin lets dots on the left, top and right edges show whole. Nothing is allowed below
    // the bottom edge, so a dot at the axis minimum shows only its upper half.
    painter.setClipRect(area.adjusted(-kLineChartDotDiameter, -kLineChartDotDiameter, kLineChartDotDiameter, 0));
    if (lines_) {
        for (const LineSeries& line : lines_->lines) {
            QPolygonF polyline;
            // Points are turned into pixels before thinning, because thinnedPolyline groups them
            // by screen column.
            polyline.reserve(line.spots.size());
            for (const QPointF& spot : line.spots)
                polyline.append(QPointF(toX(spot.x()), toY(spot.y())));
            const QColor color = chartQColor(line.color);
            painter.setBrush(Qt::NoBrush);
            const QPolygonF thinned = thinnedPolyline(polyline);
            if (thinned.size() > area.width()) {
                // More corners than pixels across: the line is a band of
                // strokes anyway. Two 1-wide strokes half a pixel apart draw
                // the 2-wide line through the fast hairline path instead of
                // outlining thousands of joins.
                painter.setPen(QPen(color, 1));
                painter.drawPolyline(thinned.translated(-0.5, -0.5));
                painter.drawPolyline(thinned.translated(0.5, 0.5));
            } else {
                painter.setPen(QPen(color, kLineChartWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter.drawPolyline(thinned);
            }
            // Every dot is one picture of a dot drawn once: thousands of
            // stroked circles cost far more than the line itself.
            const QImage dot = chartDotImage(color, kLineChartDotDiameter, painter.device()->devicePixelRatioF());
            // drawImage places the picture's top left corner, so half the diameter is taken off to
            // centre the dot on its spot. The loop below runs over the full polyline, not the
            // thinned one, so every spot gets its dot.
            const QPointF toCorner(kLineChartDotDiameter / 2, kLineChartDotDiameter / 2);
            for (const QPointF& spot : polyline)
                painter.drawImage(spot - toCorner, dot);
        }
    }
    if (scatter_) {
        QPolygonF points;
        points.reserve(scatter_->spots.size());
        for (const QPointF& spot : scatter_->spots)
            points.append(QPointF(toX(spot.x()), toY(spot.y())));
        // Scatter data has no colour of its own, so all spots share one picture in the default
        // colour, made at the screen's pixel ratio to stay sharp.
        const QImage spot = chartDotImage(chartQColor(kDefaultChartColor), kScatterSpotDiameter,
                                          painter.device()->devicePixelRatioF());
        const QPointF toCorner(kScatterSpotDiameter / 2, kScatterSpotDiameter / 2);
        for (const QPointF& point : points)
            painter.drawImage(point - toCorner, spot);
    }
}

// Builds the plot at once, so a model that cannot be drawn throws from the constructor, where
// makeChartBody can catch it, and not later while painting. Mouse tracking is needed because Qt
// otherwise sends move events only while a button is held.
PieChartBody::PieChartBody(PieChartModel model, ChartConfig config, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), config_(std::move(config))
{
    plot_ = buildPieChartPlot(model_, config_, -1);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Returns slice indexes row by row for the current width. Entries of 120, 100 and 90 in a width of
// 250 give two rows, the first two together (220) and the third alone.
QList<QList<qsizetype>> PieChartBody::legendRows() const
{
    // One row while the entries fit across, else as many rows as they need:
    // an entry is never cut at the body's edge.
    const QFontMetricsF metrics(chartFont(this, kPieLegendFontSize, 700));
    QList<QList<qsizetype>> rows;
    double rowWidth = 0;
    for (qsizetype j = 0; j < plot_.slices.size(); ++j) {
        const double entry = legendEntryWidth(metrics, plot_.slices.at(j).label);
        // The test for an empty last row lets an entry wider than the widget still take its place,
        // instead of leaving an empty row before it.
        if (rows.isEmpty() || (rowWidth + entry > width() && !rows.back().isEmpty())) {
            rows.append(QList<qsizetype>());
            rowWidth = 0;
        }
        rows.back().append(j);
        rowWidth += entry;
    }
    return rows;
}

// Spacing on both sides, the square, its gap and the text: with a spacing of 8 and a text 40 wide,
// 16 + 12 + 4 + 40 = 72. paintEvent advances x by the same parts, so both must change together or
// rows are no longer centred.
double PieChartBody::legendEntryWidth(const QFontMetricsF& metrics, const QString& label) const
{
    return config_.legendSpacing * 2 + kPieLegendSquare + kPieLegendSquareGap + metrics.horizontalAdvance(label);
}

// One height for all rows, taken from the tallest label, so that rows are evenly spaced.
double PieChartBody::legendLineHeight() const
{
    const QFont font = chartFont(this, kPieLegendFontSize, 700);
    double height = QFontMetricsF(font).height();
    for (const PieSlice& slice : plot_.slices)
        height = std::max(height, chartTextHeight(font, slice.label));
    return height;
}

// Counts at least one row, so a pie without slices would still keep a line free below it.
double PieChartBody::legendHeight() const
{
    return legendLineHeight() * static_cast<double>(std::max<qsizetype>(1, legendRows().size()));
}

// The middle of the space above the legend: for a height of 300 and a legend of 40, (300 - 40 -
// 12) / 2 = 124. Painting and hit testing both start from this point.
QPointF PieChartBody::pieCentre() const
{
    return QPointF(width() / 2.0, std::max(0.0, height() - legendHeight() - kPieLegendGap) / 2.0);
}

double PieChartBody::radiusScale() const
{
    // A pie taller than its box is drawn smaller, touched section included,
    // rather than cut at the title or the legend.
    const double room = std::min(width() / 2.0, pieCentre().y());
    // Measured with the touched growth even when nothing is touched, so the pie does not change
    // scale as the pointer moves over it. The default needs 60 + 10 = 70; with room for 35
    // everything is drawn at half size, and a pie that fits is not enlarged.
    const double largest = config_.pieRadius.value_or(kPieDefaultRadius) + kPieTouchedGrowth;
    return largest > room && largest > 0 ? std::max(0.0, room / largest) : 1.0;
}

// Reverses the drawing: turns the point into an angle and a distance from the centre, then walks
// the slices with the same sweeps, centre and scale as paintEvent. Returns -1 for a point outside
// the pie.
int PieChartBody::sectionAt(const QPointF& point) const
{
    double total = 0;
    for (const PieSlice& slice : plot_.slices)
        total += slice.value;
    const QPointF d = point - pieCentre();
    const double scale = radiusScale();
    const double distance = std::hypot(d.x(), d.y());
    // Clockwise from the right, as the slices are drawn.
    double angle = std::atan2(d.y(), d.x()) * 180 / std::numbers::pi;
    // atan2 gives -180 to 180 while slices run from 0 to 360; straight up comes out as -90 and
    // becomes 270.
    if (angle < 0)
        angle += 360;
    double start = 0;
    for (qsizetype j = 0; j < plot_.slices.size(); ++j) {
        const double sweep = plot_.slices.at(j).value / total * 360;
        // The start belongs to the slice and the end to the next one, so a point on a shared edge
        // hits one slice only. The radius is the slice's current one, so a pointer on the rim that
        // a touched slice has gained still counts as on it.
        if (angle >= start && angle < start + sweep && distance <= plot_.slices.at(j).radius * scale)
            return static_cast<int>(j);
        start += sweep;
    }
    return -1;
}

// Returns early while the pointer stays on one slice, so ordinary mouse moves neither rebuild nor
// repaint. The rebuild uses the model and configuration that already passed in the constructor;
// the index changes only the radius and the title size.
void PieChartBody::setTouched(int index)
{
    if (index == touchedIndex_)
        return;
    touchedIndex_ = index;
    plot_ = buildPieChartPlot(model_, config_, touchedIndex_);
    update();
}

void PieChartBody::mouseMoveEvent(QMouseEvent* event)
{
    setTouched(sectionAt(event->position()));
}

void PieChartBody::mousePressEvent(QMouseEvent* event)
{
    setTouched(sectionAt(event->position()));
}

// Letting go clears the highlight even if the pointer is still over a slice; the next move event
// sets it again.
void PieChartBody::mouseReleaseEvent(QMouseEvent*)
{
    setTouched(-1);
}

// No more move events arrive once the pointer is outside, so without this the last slice would
// stay enlarged.
void PieChartBody::leaveEvent(QEvent*)
{
    setTouched(-1);
}

// Slices are drawn in one pass and their titles in a second, so that no slice covers the title of
// the one before it.
void PieChartBody::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    double total = 0;
    for (const PieSlice& slice : plot_.slices)
        total += slice.value;
    const QPointF centre = pieCentre();
    const double scale = radiusScale();
    const QColor background = themeColorsOf(this).surface;

    double start = 0;
    for (const PieSlice& slice : plot_.slices) {
        const double sweep = slice.value / total * 360;
        const double radius = slice.radius * scale;
        const QRectF box(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
        // The path starts at the centre: arcTo adds the line out to the arc, and closing the
        // subpath adds the line back, which makes a wedge.
        QPainterPath path(centre);
        // Qt turns counter-clockwise: negative spans go clockwise from the right.
        path.arcTo(box, -start, -sweep);
        path.closeSubpath();
        // The outline takes the surface colour, so it reads as a thin gap between neighbouring
        // slices.
        painter.setPen(QPen(background, kPieSectionsSpace));
        painter.setBrush(chartQColor(slice.color));
        painter.drawPath(path);
        start += sweep;
    }
    // Back to the first slice's angle for the title pass.
    start = 0;
    for (const PieSlice& slice : plot_.slices) {
        const double sweep = slice.value / total * 360;
        if (!slice.title.isEmpty()) {
            // The title sits on the slice's middle angle at half its radius; a slice from 0 to 90
            // degrees has it at 45. y grows downwards, so sine and cosine run clockwise here just
            // as the slices do.
            const double middle = (start + sweep / 2) * std::numbers::pi / 180;
            const QPointF at = centre + QPointF(std::cos(middle), std::sin(middle)) * slice.radius * scale / 2;
            painter.setFont(chartFont(this, slice.titleFontSize, 700));
            painter.setPen(themeOf(this).fixedColors.onFill);
            painter.drawText(QRectF(at.x() - 50, at.y() - 15, 100, 30), Qt::AlignCenter, slice.title);
        }
        start += sweep;
    }

    // The legend under the pie, each row centred.
    const QFont legendFont = chartFont(this, kPieLegendFontSize, 700);
    const QFontMetricsF metrics(legendFont);
    const double lineHeight = legendLineHeight();
    double top = std::max(0.0, height() - legendHeight());
    painter.setFont(legendFont);
    for (const QList<qsizetype>& row : legendRows()) {
        double rowWidth = 0;
        for (const qsizetype j : row)
            rowWidth += legendEntryWidth(metrics, plot_.slices.at(j).label);
        // A row wider than the widget starts at the left edge instead of at a negative x.
        double x = std::max(0.0, (width() - rowWidth) / 2);
        for (const qsizetype j : row) {
            const PieSlice& slice = plot_.slices.at(j);
            x += config_.legendSpacing;
            painter.fillRect(QRectF(x, top + (lineHeight - kPieLegendSquare) / 2, kPieLegendSquare, kPieLegendSquare),
                             chartQColor(slice.color));
            x += kPieLegendSquare + kPieLegendSquareGap;
            const double textWidth = metrics.horizontalAdvance(slice.label);
            painter.setPen(themeColorsOf(this).text);
            painter.drawText(QRectF(x, top, textWidth + 1, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, slice.label);
            x += textWidth + config_.legendSpacing;
        }
        top += lineHeight;
    }
}

// Takes a finished plot, so bad data has to be refused earlier, by buildRadarChartPlot; painting
// relies on the lengths and the range that it checked.
RadarChartBody::RadarChartBody(RadarChartPlot plot, ChartConfig config, QWidget* parent)
    : QWidget(parent), plot_(std::move(plot)), config_(std::move(config))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Draws the legend first and gives the web the space that remains, then the rings and spokes, the
// data polygons, and last the corner titles so that they stay readable on top.
void RadarChartBody::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor textColor = themeColorsOf(this).text;
    QRectF area = QRectF(rect()).marginsRemoved(config_.padding);

    if (plot_.showLegend) {
        const QFont font = chartFont(this, kRadarBodyFontSize);
        const QFontMetricsF metrics(font);
        double legendWidth = 0;
        for (const RadarSeries& series : plot_.series)
            legendWidth = std::max(legendWidth, kRadarLegendSquare + kRadarLegendGap + metrics.horizontalAdvance(series.label));
        const double rowHeight = std::max(kRadarLegendSquare, metrics.height()) + 2 * kRadarLegendRowPadding;
        // Centres the block of rows vertically: two rows of 24 in a height of 200 start 76 below
        // the area's top.
        double y = area.top() + (area.height() - rowHeight * static_cast<double>(plot_.series.size())) / 2;
        painter.setFont(font);
        for (const RadarSeries& series : plot_.series) {
            const double middle = y + rowHeight / 2;
            painter.fillRect(QRectF(area.left(), middle - kRadarLegendSquare / 2, kRadarLegendSquare, kRadarLegendSquare),
                             chartQColor(series.borderColor));
            painter.setPen(textColor);
            painter.drawText(QRectF(area.left() + kRadarLegendSquare + kRadarLegendGap, y, legendWidth, rowHeight),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, series.label);
            y += rowHeight;
        }
        // Moves the web's left edge past the widest legend entry, so that both fit side by side.
        area.setLeft(area.left() + legendWidth + kRadarLegendGap);
    }

    const ChartTextStyle titleStyle = config_.radarTitleStyle.value_or(ChartTextStyle {kRadarBodyFontSize, 400});
    const QFont titleFont = chartFont(this, titleStyle.fontSize, titleStyle.fontWeight);
    // Keeps a border for the corner titles: a font of 14 gives 14 * 1.5 + 6 = 27, so an area of
    // 200 by 200 leaves a radius of 73. The radius stops at 0 in a small widget.
    const double margin = titleStyle.fontSize * 1.5 + kRadarTitleMargin;
    const double radius = std::max(0.0, std::min(area.width(), area.height()) / 2 - margin);
    const QPointF centre = area.center();
    const auto corners = static_cast<qsizetype>(plot_.titles.size());
    const auto cornerAt = [&](qsizetype i, double fraction) {
        // The first corner points up; the others follow clockwise.
        const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(corners);
        // A fraction of 0 is the centre and 1 the outer ring. With four corners, corner 1 has the
        // angle 0 and lies to the right of the centre.
        return centre + QPointF(std::cos(angle), std::sin(angle)) * radius * fraction;
    };
    const auto ring = [&](double fraction) {
        QPolygonF polygon;
        for (qsizetype i = 0; i < corners; ++i)
            polygon << cornerAt(i, fraction);
        return polygon;
    };

    const QPen gridPen(themeOf(this).status.neutral, 1);
    painter.setPen(gridPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(ring(1.0));
    const int ticks = std::max(1, plot_.tickCount);
    // Tick rings lie strictly inside the outer one, which was drawn above: three ticks give rings
    // at 0.25, 0.5 and 0.75.
    for (int t = 1; t <= ticks; ++t)
        painter.drawPolygon(ring(static_cast<double>(t) / (ticks + 1)));
    for (qsizetype i = 0; i < corners; ++i)
        painter.drawLine(centre, cornerAt(i, 1.0));

    // buildRadarChartPlot keeps maxValue above minValue, so this is not zero. On a range of 0 to
    // 10 the value 5 lands halfway out, and the plot's lowest value in the centre.
    const double span = plot_.maxValue - plot_.minValue;
    for (const RadarSeries& series : plot_.series) {
        QPolygonF polygon;
        // Reads one value per title; every series has that many because the builder refuses data
        // sets of different lengths.
        for (qsizetype i = 0; i < corners; ++i)
            polygon << cornerAt(i, (series.values.at(i) - plot_.minValue) / span);
        painter.setBrush(chartQColor(series.fillColor));
        painter.setPen(QPen(chartQColor(series.borderColor), series.borderWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolygon(polygon);
    }

    painter.setFont(titleFont);
    painter.setPen(textColor);
    const QFontMetricsF metrics(titleFont);
    for (qsizetype i = 0; i < corners; ++i) {
        const QPointF corner = cornerAt(i, 1.0);
        const QPointF outward = corner - centre;
        // At least 1, because in a widget too small for the web all corners fall on the centre and
        // the division below would be by zero.
        const double length = std::max(1.0, std::hypot(outward.x(), outward.y()));
        // Moves the title outwards along its spoke by half a line plus the margin, so that it
        // clears the corner in every direction.
        const QPointF at = corner + outward / length * (metrics.height() / 2 + kRadarTitleMargin);
        const double textWidth = metrics.horizontalAdvance(plot_.titles.at(i)) + 2;
        const double textHeight = chartTextHeight(titleFont, plot_.titles.at(i));
        painter.drawText(QRectF(at.x() - textWidth / 2, at.y() - textHeight / 2, textWidth, textHeight),
                         Qt::AlignCenter | Qt::TextDontClip, plot_.titles.at(i));
    }
}

// Stands in for a chart that cannot be drawn. It expands like the chart bodies, so the surrounding
// layout stays the same, and the label's object name lets it be found with findChild.
ChartFailureNotice::ChartFailureNotice(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QString::fromUtf8(kChartDrawFailureText), this);
    label->setObjectName(QStringLiteral("chartFailureText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QString ChartFailureNotice::text() const
{
    return QString::fromUtf8(kChartDrawFailureText);
}

// Runs the given function and returns its widget, or a notice if it throws anything derived from
// std::exception. The plot has to be built inside that function, since a failure outside it is not
// caught here. The notice is created without a parent, so the caller must place it in a layout or
// delete it.
QWidget* makeChartBody(const std::function<QWidget*()>& make)
{
    try {
        return make();
    } catch (const std::exception&) {
        return new ChartFailureNotice();
    }
}

} // namespace mofan
