#include "kit/text/card_heading.h"

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace mofan {

namespace {
constexpr int kCardHeadingGap = spaceStep::kSm;
constexpr int kCardHeadingLines = 2;
} // namespace

CardHeading::CardHeading(QWidget* icon, const QString& title, QMargins margins, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(margins);
    row->setSpacing(kCardHeadingGap);
    if (icon)
        row->addWidget(icon, 0, Qt::AlignTop);
    title_ = new QLabel(title, this);
    title_->setWordWrap(true);
    QFont font = title_->font();
    font.setPixelSize(typeStep::kBody);
    title_->setFont(font);
    title_->setMaximumHeight(QFontMetrics(font).lineSpacing() * kCardHeadingLines);
    row->addWidget(title_, 1);
}

void CardHeading::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(QRect(0, height() - 1, width(), 1), themeColorsOf(this).divider);
}

} // namespace mofan
