#include "kit/popover/anchored_popover.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr double kCornerRadius = 6;

class PopoverCard : public QWidget {
public:
    PopoverCard(QWidget* content, const PanelConstraints& c, const QMargins& margin)
    {
        setObjectName(QStringLiteral("anchoredPopoverCard"));
        setMinimumSize(c.minWidth, c.minHeight);
        setMaximumSize(c.maxWidth, c.maxHeight);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(margin);
        layout->setSpacing(0);
        if (content)
            layout->addWidget(content);
        shadow_ = new QGraphicsDropShadowEffect(this);
        shadow_->setBlurRadius(AnchoredPopover::kShadowBlur);
        shadow_->setOffset(0, 0);
        setGraphicsEffect(shadow_);
        applyTheme();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        p.fillPath(path, themeOf(this).colorScheme().surface);
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            applyTheme();
    }

private:
    void applyTheme()
    {
        shadow_->setColor(themeOf(this).colorScheme().shadow);
    }
    QGraphicsDropShadowEffect* shadow_;
};

Popover::Params popoverParams(AnchoredPopover::Params p)
{
    const PanelConstraints constraints = p.constraints;
    const QMargins margin = p.margin;
    auto build = std::move(p.popupBuilder);
    const int room = AnchoredPopover::kShadowBlur;
    return {.child = p.child,
            .handle = p.handle,
            .offset = p.offset,
            .windowPadding = p.windowPadding,
            .popupBuilder = [build, constraints, margin]() -> QWidget* {
                return AnchoredPopover::buildCard(build ? build() : nullptr, constraints, margin);
            },
            .triggerActions = p.triggerActions,
            .direction = p.direction,
            .onClose = std::move(p.onClose),
            .asBarrier = false,
            .clickHandler = p.clickHandler,
            .panelDecorationMargins = QMargins(room, room, room, room)};
}

} // namespace

QWidget* AnchoredPopover::buildCard(QWidget* content, const PanelConstraints& constraints, const QMargins& margin)
{
    return new PopoverCard(content, constraints, margin);
}

AnchoredPopover::AnchoredPopover(Params params, QWidget* parent) : Popover(popoverParams(std::move(params)), parent)
{
}

} // namespace mofan
