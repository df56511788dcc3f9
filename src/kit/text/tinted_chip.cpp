/*
 * Draws a rounded, tinted pill and lays out either ready-made widgets or one text label on top of
 * it. Both public constructors go through the private one, which stores the params and creates the
 * row layout before anything is added. Colours are kept as role functions and resolved against the
 * widget's theme at each paint, so none is cached here.
 */
#include "kit/text/tinted_chip.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace mofan {

namespace {

// The chip's text, drawn in its role's text colour as it is when painted.
class TintedChipText : public QLabel {
public:
    TintedChipText(const QString& text, ColourRole colour) : QLabel(text), colour_(colour) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The pen comes from the role and QLabel's own painting is bypassed, so the label's
        // palette does not decide the text colour.
        painter.setPen(colour_(themeOf(this)));
        painter.drawText(contentsRect(), Qt::AlignCenter, text());
    }

private:
    ColourRole colour_;
};

} // namespace

TintedChip::TintedChip(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(params_.padding);
    row->setSpacing(params_.spacing);
}

TintedChip::TintedChip(Params params, const QList<QWidget*>& pieces, QWidget* parent)
    : TintedChip(std::move(params), parent)
{
    // The delegated constructor has just installed a QHBoxLayout, which is what makes this cast
    // valid.
    auto* row = static_cast<QHBoxLayout*>(layout());
    for (QWidget* piece : pieces)
        row->addWidget(piece, 0, Qt::AlignVCenter);
}

TintedChip::TintedChip(Params params, const QString& text, QWidget* parent) : TintedChip(std::move(params), parent)
{
    // Fixed in both directions keeps a surrounding layout from stretching the pill beyond its size
    // hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    text_ = new TintedChipText(text, params_.role.text);
    layout()->addWidget(text_);
}

QColor TintedChip::tintColour() const
{
    return params_.role.tint(themeOf(this));
}

QColor TintedChip::textColour() const
{
    return params_.role.text(themeOf(this));
}

void TintedChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintTintedChip(painter, QRectF(rect()), tintColour(), params_.radius, params_.opacity, params_.borderWidth,
                    params_.borderOpacity);
}

} // namespace mofan
