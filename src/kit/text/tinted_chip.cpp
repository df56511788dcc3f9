#include "kit/text/tinted_chip.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace mofan {

namespace {

// The chip's text, drawn in the theme's text colour as it is when painted.
class TintedChipText : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(themeOf(this).colors.text);
        painter.drawText(contentsRect(), Qt::AlignCenter, text());
    }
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
    auto* row = static_cast<QHBoxLayout*>(layout());
    for (QWidget* piece : pieces)
        row->addWidget(piece, 0, Qt::AlignVCenter);
}

TintedChip::TintedChip(Params params, const QString& text, QWidget* parent) : TintedChip(std::move(params), parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    text_ = new TintedChipText(text);
    layout()->addWidget(text_);
}

void TintedChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintTintedChip(painter, QRectF(rect()), themeOf(this).colors.primary, params_.radius, params_.opacity);
}

} // namespace mofan
