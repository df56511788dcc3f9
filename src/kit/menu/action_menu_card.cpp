/*
 * Sets a content widget on a padded surface that scrolls vertically and has rounded corners. From
 * the outside in, the nesting is the card with its margin, the masked RoundedViewport, the scroll
 * area, box_ and the content. The background is that of box_, which applyTheme colours at
 * construction and after each palette change of the card.
 */
#include "kit/menu/action_menu_card.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kMargin = spaceStep::kMd;
constexpr int kMinWidth = 400;
constexpr double kActionMenuCardCornerRadius = 6;
// 36 above and below is off the spacing scale: the card keeps its content well inside.
constexpr QMargins kActionMenuCardPadding(spaceStep::k6xl, 36, spaceStep::k6xl, 36);

// Clips what it shows to its rounded shape.
class RoundedViewport : public QWidget {
public:
    RoundedViewport() { setMinimumWidth(kMinWidth); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kActionMenuCardCornerRadius, kActionMenuCardCornerRadius);
        // A mask cuts the child widgets too, so the scroll area's square corners do not show. It
        // does not follow the size by itself, hence a new one at each resize.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
};
} // namespace

ActionMenuCard::ActionMenuCard(QWidget* content, QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    auto* clip = new RoundedViewport;
    outer->addWidget(clip);
    auto* clipLayout = new QVBoxLayout(clip);
    clipLayout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    // The box follows the width of the scroll area instead of keeping its own.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    clipLayout->addWidget(scroll_);
    box_ = new QWidget;
    box_->setAutoFillBackground(true);
    auto* boxLayout = new QVBoxLayout(box_);
    boxLayout->setContentsMargins(kActionMenuCardPadding);
    if (content)
        boxLayout->addWidget(content);
    // QScrollArea wants the box's layout in place before this call, and owns the box after it.
    scroll_->setWidget(box_);
    applyTheme();
}

void ActionMenuCard::applyTheme()
{
    QPalette pal = box_->palette();
    pal.setColor(QPalette::Window, themeOf(this).colorScheme().surface);
    // Set on box_ and not on the card, so it does not bring the card's changeEvent back here.
    box_->setPalette(pal);
}

void ActionMenuCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

} // namespace mofan
