/*
 * Turns a creation's stored parameter text into pills under one section header. The container asks
 * creationParameterValues for the values and builds one ParameterChip for each, in the same order.
 * A chip keeps the full text for its tooltip and for chipTexts(), and a one-line copy that it
 * measures, cuts and paints.
 */
#include "instant_creation/result/views/creation_parameter_chips.h"

#include "instant_creation/result/models/creation_parameters.h"
#include "instant_creation/result/views/side_view_parts.h"

#include "kit/icons/material_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {

// A chip never gets narrower than its padding and an ellipsis.
constexpr int kParameterChipLeastTextWidth = 24;

QString parameterChipLine(const QString& text)
{
    QString line = text;
    // The pair goes first, so a Windows line break becomes one space: "a\r\nb" gives "a b", where
    // replacing the single characters first would give two spaces.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return line;
}

} // namespace

// line_ reads the member text_, not the parameter, which has been moved from by then. This relies
// on text_ being declared before line_ in the class.
ParameterChip::ParameterChip(QString text, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), line_(parameterChipLine(text_))
{
    setObjectName(QStringLiteral("parameterChip"));
    setToolTip(text_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QFont ParameterChip::chipFont() const
{
    QFont f = font();
    f.setPixelSize(kTextSize);
    return f;
}

QString ParameterChip::shownText() const
{
    const QFontMetricsF metrics(chipFont());
    return metrics.elidedText(line_, Qt::ElideRight, width() - 2 * kHorizontalPadding);
}

QSize ParameterChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    // The line box from the text's own glyphs: a fallback font for Chinese
    // stands taller than the font's height.
    const double height = std::max(metrics.height(), metrics.boundingRect(line_).height());
    // Rounded up, so a chip at its hinted width is not cut: an advance of 40.2 gives 41 for the
    // text, and shownText() takes off the same padding again.
    return {int(std::ceil(metrics.horizontalAdvance(line_))) + 2 * kHorizontalPadding,
            int(std::ceil(height)) + 2 * kVerticalPadding};
}

QSize ParameterChip::minimumSizeHint() const
{
    return {kParameterChipLeastTextWidth + 2 * kHorizontalPadding, sizeHint().height()};
}

void ParameterChip::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintTintedChip(p, QRectF(rect()), theme.colors.primary, kRadius);
    p.setFont(chipFont());
    p.setPen(theme.colors.text);
    p.drawText(QRectF(rect()).adjusted(kHorizontalPadding, 0, -kHorizontalPadding, 0),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, shownText());
}

CreationParameterChips::CreationParameterChips(const QString& parametersText, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("creationParameterChips"));
    const QStringList values = creationParameterValues(parametersText);
    // Without values no layout is built and chips_ stays empty, so chipTexts() returns an empty
    // list. The explicit hide also holds when the parent is shown later.
    if (values.isEmpty()) {
        setVisible(false);
        return;
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kHeaderGap);
    column->addWidget(resultSectionHeader(material::kSettings, kHeaderText));
    auto* wrap = new QWidget;
    auto* chips = new WrapLayout(kChipGap, kChipGap, wrap);
    for (const QString& value : values) {
        auto* chip = new ParameterChip(value);
        chips_.append(chip);
        chips->addWidget(chip);
    }
    column->addWidget(wrap);
}

QStringList CreationParameterChips::chipTexts() const
{
    QStringList texts;
    for (const ParameterChip* chip : chips_)
        texts << chip->text();
    return texts;
}

} // namespace mofan
