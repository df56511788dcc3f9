/*
 * Builds a tinted chip from a row of optional parts and sorts out whose click is whose. The
 * constructor adds the marks their params ask for, and the stored onTap then steers the rest:
 * startsTap refuses presses on a chip without it, and paintEvent gives such a chip no hover tint.
 */
#include "article_templates/views/template_chip.h"

#include "kit/hover/hover_tooltip.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

namespace {
constexpr QMargins kTemplateChipPadding(spaceStep::kSm, spaceStep::kXs, spaceStep::kSm, spaceStep::kXs);
constexpr int kTemplateChipGap = spaceStep::kXs;
constexpr double kTemplateChipRadius = 14;
constexpr double kTemplateChipFontSize = typeStep::kBodySmall;
constexpr int kTemplateChipIconSize = 14;
constexpr double kTemplateChipHoverOpacity = 0.2;
} // namespace

TemplateChip::TemplateChip(Params params, QWidget* parent) : TapArea({}, parent), params_(std::move(params))
{
    // The base is constructed before params_, so it starts with an empty callback and gets the
    // real one here.
    setOnTap(params_.onTap);
    if (!params_.onTap)
        setCursor(Qt::ArrowCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kTemplateChipPadding);
    row->setSpacing(kTemplateChipGap);
    const QColor primary = themeOf(this).colorScheme().primary;
    if (!params_.leadingHint.isEmpty()) {
        auto* mark = materialIcon(material::kLocalOffer, kTemplateChipIconSize, primary);
        mark->setObjectName(QStringLiteral("keywordMark"));
        hint_ = new HoverTooltip(params_.leadingHint, mark);
        row->addWidget(hint_, 0, Qt::AlignVCenter);
    }
    label_ = new GeneralText({.text = params_.text, .fontSize = kTemplateChipFontSize, .maxLines = 1});
    // Lets presses on the text go straight to the chip.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    if (params_.onDelete) {
        // The delete mark is a tap area of its own; the icon inside it passes mouse events through
        // to it.
        delete_ = new TapArea(params_.onDelete);
        delete_->setObjectName(QStringLiteral("deleteMark"));
        auto* box = new QHBoxLayout(delete_);
        box->setContentsMargins(0, 0, 0, 0);
        auto* icon = materialIcon(material::kClose, kTemplateChipIconSize);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->addWidget(icon);
        row->addWidget(delete_, 0, Qt::AlignVCenter);
    }
}

QString TemplateChip::text() const
{
    return label_->text();
}

bool TemplateChip::startsTap(const QPoint& pos) const
{
    if (!params_.onTap)
        return false;
    // The chip leaves a press inside the delete mark's rectangle alone, so deleting does not also
    // run onTap.
    return !delete_ || !delete_->geometry().contains(pos);
}

void TemplateChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Hover counts only together with onTap, so a purely informative chip keeps kTintedChipOpacity
    // under the pointer.
    const double opacity = params_.onTap && isHovered() ? kTemplateChipHoverOpacity : kTintedChipOpacity;
    paintTintedChip(p, QRectF(rect()), themeOf(this).colorScheme().primary, kTemplateChipRadius, opacity);
}

} // namespace mofan
