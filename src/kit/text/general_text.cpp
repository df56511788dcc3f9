#include "kit/text/general_text.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace mofan {

GeneralText::GeneralText(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

GeneralText::GeneralText(const QString& text, QWidget* parent) : GeneralText(Params{.text = text}, parent) {}

void GeneralText::setText(const QString& text)
{
    if (text == params_.text)
        return;
    params_.text = text;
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
    return style.font(font());
}

QColor GeneralText::textColor() const
{
    if (params_.colorOf)
        return params_.colorOf(themeOf(this));
    return params_.color.isValid() ? params_.color : themeOf(this).textTheme.bodyMedium.color;
}

std::vector<GeneralText::Line> GeneralText::layoutLines(double width) const
{
    std::vector<Line> lines;
    const QFont font = textFont();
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
                    lines.push_back({cut, metrics.horizontalAdvance(cut)});
                    layout.endLayout();
                    return lines;
                }
            }
            lines.push_back({text, line.naturalTextWidth()});
            if (int(lines.size()) >= maxLines) {
                layout.endLayout();
                return lines;
            }
        }
        layout.endLayout();
        if (paragraph.isEmpty() && lines.size() < std::size_t(maxLines) && layout.lineCount() == 0)
            lines.push_back({QString(), 0});
    }
    return lines;
}

double GeneralText::lineStep(const QFontMetricsF& metrics) const
{
    if (!params_.lineHeight)
        return metrics.lineSpacing();
    const double size = textFont().pixelSize() > 0 ? textFont().pixelSize() : metrics.height();
    return size * *params_.lineHeight;
}

double GeneralText::baselineOffset(const QFontMetricsF& metrics) const
{
    if (!params_.lineHeight)
        return metrics.ascent();
    return (lineStep(metrics) - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
}

QStringList GeneralText::visibleLines(int width) const
{
    QStringList out;
    for (const Line& line : layoutLines(width))
        out << line.text.trimmed();
    return out;
}

QSize GeneralText::sizeHint() const
{
    constexpr double kUnboundedWidth = 1e6;
    const QFont font = textFont();
    const QFontMetricsF metrics(font);
    double width = 0;
    // Measured as the lines are laid out: the font metrics' advance can fall
    // short of it (a bold face made up for CJK text), which wrapped the last
    // character of a label given exactly its hinted width.
    for (const QString& paragraph : params_.text.split(QLatin1Char('\n'))) {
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
    const int lines = std::min<int>(int(params_.text.count(QLatin1Char('\n'))) + 1,
                                    params_.maxLines.value_or(std::numeric_limits<int>::max()));
    return QSize(int(std::ceil(width)), int(std::ceil(lineStep(metrics) * lines)));
}

QSize GeneralText::minimumSizeHint() const
{
    const QFontMetricsF metrics(textFont());
    return QSize(0, int(std::ceil(lineStep(metrics))));
}

int GeneralText::heightForWidth(int width) const
{
    const QFontMetricsF metrics(textFont());
    const auto lines = layoutLines(std::max(1, width));
    return int(std::ceil(lineStep(metrics) * std::max<std::size_t>(1, lines.size())));
}

void GeneralText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (params_.overflow != Overflow::visible)
        p.setClipRect(rect());
    p.setFont(textFont());
    p.setPen(textColor());
    const QFontMetricsF metrics(textFont());
    const auto lines = layoutLines(std::max(1, width()));
    const double lineHeight = lineStep(metrics);
    const double total = lineHeight * double(lines.size());
    double y = 0;
    if (params_.textAlign & Qt::AlignVCenter)
        y = (height() - total) / 2;
    else if (params_.textAlign & Qt::AlignBottom)
        y = height() - total;
    for (const Line& line : lines) {
        double x = 0;
        const double w = metrics.horizontalAdvance(line.text.trimmed());
        if (params_.textAlign & Qt::AlignHCenter)
            x = (width() - w) / 2;
        else if (params_.textAlign & Qt::AlignRight)
            x = width() - w;
        p.drawText(QPointF(x, y + baselineOffset(metrics)), line.text.trimmed());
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
