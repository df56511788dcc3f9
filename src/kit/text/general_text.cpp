#include "kit/text/general_text.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/text_format.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

// Counts the changes of the font database (fonts added or taken away): a
// text laid out before one may now be shaped with other faces.
int fontDatabaseGeneration()
{
    static QPointer<QGuiApplication> watched;
    static int generation = 0;
    if (watched != qGuiApp) {
        watched = qGuiApp;
        ++generation;
        if (qGuiApp)
            QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { ++generation; });
    }
    return generation;
}

// The widest paragraph of `text` unwrapped, kept in `natural` for its font.
// Measured as the lines are laid out: the font metrics' advance can fall
// short of it (a bold face made up for CJK text), which wrapped the last
// character of a label given exactly its hinted width.
template <class NaturalWidth>
double naturalWidthOf(std::optional<NaturalWidth>& natural, const QString& text, const QFont& font)
{
    constexpr double kUnboundedWidth = 1e6;
    const int generation = fontDatabaseGeneration();
    if (natural && natural->fontGeneration == generation && natural->font == font)
        return natural->width;
    double width = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(kUnboundedWidth);
            width = std::max(width, line.naturalTextWidth());
        }
        layout.endLayout();
    }
    natural = NaturalWidth{.font = font, .fontGeneration = generation, .width = width};
    return width;
}

// Whether the text holds a character after which a line must end.
bool hasForcedBreak(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        switch (c.unicode()) {
        case u'\n': case u'\r': case u'\v': case u'\f': case 0x0085: case 0x2028: case 0x2029:
            return true;
        default:
            return false;
        }
    });
}

} // namespace

GeneralText::GeneralText(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

GeneralText::GeneralText(const QString& text, QWidget* parent) : GeneralText(Params{.text = text}, parent) {}

namespace {

GeneralText::Params formatted(GeneralText::Params params, const TextFormat& format)
{
    params.fontSize = format.size;
    params.fontWeight = format.weight;
    params.colorOf = format.colour;
    return params;
}

} // namespace

GeneralText::GeneralText(Params params, const TextFormat& format, QWidget* parent)
    : GeneralText(formatted(std::move(params), format), parent)
{
}

void GeneralText::setText(const QString& text)
{
    if (text == params_.text)
        return;
    params_.text = text;
    forgetLayout();
    updateGeometry();
    update();
}

void GeneralText::setColor(const QColor& color)
{
    params_.color = color;
    params_.colorOf = {};
    update();
}

void GeneralText::setFontWeight(int weight)
{
    if (params_.fontWeight == weight)
        return;
    params_.fontWeight = weight;
    forgetLayout();
    updateGeometry();
    update();
}

void GeneralText::setFormat(const TextFormat& format)
{
    params_ = formatted(std::move(params_), format);
    forgetLayout();
    updateGeometry();
    update();
}

QFont GeneralText::textFont() const
{
    const TextStyle& body = themeOf(this).textTheme.bodyMedium;
    TextStyle style = body;
    if (params_.fontSize)
        style.fontSize = *params_.fontSize;
    if (params_.fontWeight)
        style.fontWeight = *params_.fontWeight;
    const QFont source = font();
    QFont wanted = style.font(source);
    // Equal fonts from the same widget font (so the same screen's resolution)
    // are the same font.
    const int generation = fontDatabaseGeneration();
    if (fontKept_ && fontKept_->fontGeneration == generation && source.isCopyOf(fontKept_->source)
        && fontKept_->font == wanted && fontKept_->font.resolveMask() == wanted.resolveMask())
        return fontKept_->font;
    fontKept_ = FontKept{.source = source, .font = wanted, .fontGeneration = generation};
    return wanted;
}

QColor GeneralText::textColor() const
{
    if (params_.colorOf)
        return params_.colorOf(themeOf(this));
    return params_.color.isValid() ? params_.color : themeOf(this).textTheme.bodyMedium.color;
}

void GeneralText::forgetLayout()
{
    layouts_ = {};
    natural_.reset();
}

std::vector<GeneralText::Line>& GeneralText::linesAt(double width, const QFont& font) const
{
    const int generation = fontDatabaseGeneration();
    for (Layout& layout : layouts_)
        if (layout.width == width && layout.fontGeneration == generation && layout.font == font)
            return layout.lines;
    // The older of the two gives way.
    std::swap(layouts_[0], layouts_[1]);
    layouts_[0] = Layout{.width = width, .font = font, .fontGeneration = generation,
                         .lines = layoutLines(width, font)};
    return layouts_[0].lines;
}

std::vector<GeneralText::Line> GeneralText::layoutLines(double width, const QFont& font) const
{
    // A paragraph no wider than the width is its one line as it stands: a
    // layout settling asks for many widths in turn, and shaping the text
    // again for each is what a text costs.
    if (!params_.text.isEmpty() && !hasForcedBreak(params_.text) && width >= naturalWidthOf(natural_, params_.text, font))
        return {Line{params_.text.trimmed()}};
    std::vector<Line> lines;
    const QFontMetricsF metrics(font);
    const int maxLines = params_.maxLines.value_or(std::numeric_limits<int>::max());
    const QStringList paragraphs = params_.text.split(QLatin1Char('\n'));
    for (int pi = 0; pi < paragraphs.size(); ++pi) {
        const QString& paragraph = paragraphs[pi];
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            const QString text = paragraph.mid(line.textStart(), line.textLength());
            if (int(lines.size()) == maxLines - 1 && params_.overflow == Overflow::ellipsis) {
                // The last allowed line takes the rest of the text, cut with an ellipsis.
                const bool moreInParagraph = line.textStart() + line.textLength() < paragraph.size();
                const bool moreParagraphs = pi + 1 < paragraphs.size();
                if (moreInParagraph || moreParagraphs) {
                    const QString rest = paragraph.mid(line.textStart());
                    QString cut = metrics.elidedText(rest, Qt::ElideRight, width);
                    if (cut == rest)
                        cut = metrics.elidedText(rest + QStringLiteral("\u2026"), Qt::ElideRight, width);
                    lines.push_back({cut.trimmed()});
                    layout.endLayout();
                    return lines;
                }
            }
            lines.push_back({text.trimmed()});
            if (int(lines.size()) >= maxLines) {
                layout.endLayout();
                return lines;
            }
        }
        layout.endLayout();
        if (paragraph.isEmpty() && lines.size() < std::size_t(maxLines) && layout.lineCount() == 0)
            lines.push_back({QString()});
    }
    return lines;
}

double GeneralText::lineStep(const QFontMetricsF& metrics, const QFont& font) const
{
    if (!params_.lineHeight)
        return metrics.lineSpacing();
    const double size = font.pixelSize() > 0 ? font.pixelSize() : metrics.height();
    return size * *params_.lineHeight;
}

double GeneralText::baselineOffset(const QFontMetricsF& metrics, const QFont& font) const
{
    if (!params_.lineHeight)
        return metrics.ascent();
    return (lineStep(metrics, font) - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
}

QStringList GeneralText::visibleLines(int width) const
{
    QStringList out;
    for (const Line& line : linesAt(width, textFont()))
        out << line.text;
    return out;
}

QSize GeneralText::sizeHint() const
{
    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    const double width = naturalWidthOf(natural_, params_.text, font);
    const int lines = std::min<int>(int(params_.text.count(QLatin1Char('\n'))) + 1,
                                    params_.maxLines.value_or(std::numeric_limits<int>::max()));
    return QSize(int(std::ceil(width)), int(std::ceil(lineStep(metrics, font) * lines)));
}

QSize GeneralText::minimumSizeHint() const
{
    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    return QSize(0, int(std::ceil(lineStep(metrics, font))));
}

int GeneralText::heightForWidth(int width) const
{
    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    const auto& lines = linesAt(std::max(1, width), font);
    return int(std::ceil(lineStep(metrics, font) * double(std::max<std::size_t>(1, lines.size()))));
}

void GeneralText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (params_.overflow != Overflow::visible)
        p.setClipRect(rect());
    const QFont font = textFont();
    p.setFont(font);
    p.setPen(textColor());
    const QFontMetricsF metrics(font);
    std::vector<Line>& lines = linesAt(std::max(1, width()), font);
    const double lineHeight = lineStep(metrics, font);
    const double total = lineHeight * double(lines.size());
    const double baseline = baselineOffset(metrics, font);
    double y = 0;
    if (params_.textAlign & Qt::AlignVCenter)
        y = (height() - total) / 2;
    else if (params_.textAlign & Qt::AlignBottom)
        y = height() - total;
    for (Line& line : lines) {
        double x = 0;
        if (params_.textAlign & (Qt::AlignHCenter | Qt::AlignRight)) {
            if (line.advance < 0)
                line.advance = metrics.horizontalAdvance(line.text);
            x = params_.textAlign & Qt::AlignHCenter ? (width() - line.advance) / 2 : width() - line.advance;
        }
        p.drawText(QPointF(x, y + baseline), line.text);
        y += lineHeight;
    }
}

void GeneralText::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}

} // namespace mofan
