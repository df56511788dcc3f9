/*
 * Lays out a clickable row inside a HoverBox: left icon, text and right icon, with a gap beside
 * each icon that is present. The TapArea base gets the tap callback, while the HoverBox gets a
 * highlight style that applyTheme takes from the theme. changeEvent sets that style again when the
 * palette changes.
 */
#include "kit/menu/icon_text_button.h"

#include "kit/hover/hover_box.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QHBoxLayout>

namespace mofan {

namespace {
constexpr int kGap = spaceStep::kXsSm;
constexpr int kHoverAlpha = 127; // the hover colour at half strength
} // namespace

// The base is initialised first, so onTap is read before params is moved into params_.
IconTextButton::IconTextButton(Params params, QWidget* parent) : TapArea(params.onTap, parent), params_(std::move(params))
{
    // A menu row keeps the arrow; its hover box shows that it reacts.
    unsetCursor();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(params_.margin);
    layout->setSpacing(0);
    if (params_.leftIcon) {
        auto* box = new QWidget;
        box->setFixedSize(params_.iconSize);
        auto* boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->addWidget(params_.leftIcon);
        layout->addWidget(box, 0, Qt::AlignVCenter);
        layout->addSpacing(kGap);
    }
    if (params_.text)
        layout->addWidget(params_.text, 1, Qt::AlignVCenter);
    if (params_.rightIcon) {
        layout->addSpacing(kGap);
        layout->addWidget(params_.rightIcon, 0, Qt::AlignVCenter);
    }
    // Must follow the adding of the pieces, as it reaches just the widgets already under row.
    // Mouse events then go past icons and text to row.
    for (QWidget* w : row->findChildren<QWidget*>())
        w->setAttribute(Qt::WA_TransparentForMouseEvents);

    hover_ = new HoverBox({.style = HoverStyle{}, .child = row, .cursor = Qt::ArrowCursor, .resetHoverOnUpdate = true});
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(hover_);
    applyTheme();
}

int IconTextButton::gapCount() const
{
    // Each icon brings its own gap, even when there is no text.
    return (params_.leftIcon ? 1 : 0) + (params_.rightIcon ? 1 : 0);
}

void IconTextButton::applyTheme()
{
    HoverStyle style;
    QColor hover = themeOf(this).colorScheme().secondary;
    hover.setAlpha(kHoverAlpha);
    style.hoverColor = hover;
    style.borderRadius = params_.radius;
    hover_->setStyle(style);
}

void IconTextButton::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

} // namespace mofan
