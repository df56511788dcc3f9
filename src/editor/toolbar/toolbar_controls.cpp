/*
 * Lays out and paints the controls of the editor's formatting bar. ToolbarIconButton wraps an
 * inner pressable box that draws the hover background; a click there reaches the caller's callback
 * only while the button is enabled. State, glyph and palette changes all end in applyColors, which
 * recolours the icon from the current flags and theme. The separator reads its colour at paint
 * time, so a palette change only needs a repaint.
 */
#include "editor/toolbar/toolbar_controls.h"

#include "editor/ai/ai_button_face.h"
#include "kit/hover/ai_button_hover_area.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr int kToolbarSvgIcon = 20;
constexpr int kToolbarGlyphIcon = 16;
constexpr qreal kToolbarButtonRadius = 4;
constexpr int kSeparatorLine = 1;
constexpr int kSeparatorHeight = 20;
constexpr int kSeparatorSide = 3;
constexpr int kSeparatorEnds = 4;
// The AI buttons' own padding makes room enough: the narrow bar keeps its toggle in view.
constexpr int kAiButtonSide = spaceStep::k2xs;

// The pressable box: its hover background, the icon laid on top.
class ToolbarIconBox : public QAbstractButton {
public:
    explicit ToolbarIconBox(QWidget* parent) : QAbstractButton(parent)
    {
        // Without a focus policy, a click on the box does not take the keyboard focus from the
        // widget that has it.
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(ToolbarIconButton::kBox, ToolbarIconButton::kBox);
        // Makes Qt deliver the HoverEnter and HoverLeave events that event() turns into repaints.
        setAttribute(Qt::WA_Hover);
    }

protected:
    // Paints nothing unless the box is enabled and either under the mouse or held down. The icon
    // is a child widget, so it draws itself over this background.
    void paintEvent(QPaintEvent*) override
    {
        if (!isEnabled() || !(underMouse() || isDown()))
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kToolbarButtonRadius, kToolbarButtonRadius);
        painter.fillPath(path, themeOf(this).fixedColors.editorToolbarHover);
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
            update();
        return QAbstractButton::event(e);
    }
};

} // namespace

ToolbarIconButton::ToolbarIconButton(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    layout->setSpacing(0);
    button_ = new ToolbarIconBox(nullptr);
    tooltip_ = new HoverTooltip(params_.label, button_);
    layout->addWidget(tooltip_);
    // 28 + 2 * 4 gives a square of 36 for the whole button.
    setFixedSize(kBox + 2 * kSpacing, kBox + 2 * kSpacing);
    button_->setCursor(Qt::PointingHandCursor);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        if (enabled_ && params_.onPressed)
            params_.onPressed();
    });
    // Has to come after the box exists, because the icon becomes its child.
    makeIcon();
}

void ToolbarIconButton::makeIcon()
{
    // Null on the first call; later calls replace the old icon, so no pointer to it may be kept
    // elsewhere.
    delete icon_;
    if (!params_.iconName.isEmpty())
        icon_ = new SvgIcon(params_.iconName, QSize(kToolbarSvgIcon, kToolbarSvgIcon), QColor(), button_);
    else
        icon_ = materialIcon(params_.glyph, kToolbarGlyphIcon, QColor(), button_);
    // Lets hover and clicks pass through the icon to the box beneath it.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Centres the icon in the box: a size hint of 20 leaves (28 - 20) / 2 = 4 on each side, one of
    // 16 leaves 6.
    const QSize size = icon_->sizeHint();
    icon_->setGeometry((kBox - size.width()) / 2, (kBox - size.height()) / 2, size.width(), size.height());
    // A child added to a parent that is already visible stays hidden until shown, which matters
    // when setGlyph rebuilds the icon.
    icon_->show();
    applyColors();
}

// The early return fits the initial flags, inactive and enabled, since the constructor has already
// set the matching cursor and colour.
void ToolbarIconButton::setState(bool active, bool enabled)
{
    if (active == active_ && enabled == enabled_)
        return;
    active_ = active;
    enabled_ = enabled;
    button_->setEnabled(enabled);
    button_->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    applyColors();
}

void ToolbarIconButton::setLabel(const QString& label)
{
    params_.label = label;
    tooltip_->setMessage(label);
}

// Rebuilds the icon only for a new glyph. With an icon name set, makeIcon still prefers that name.
void ToolbarIconButton::setGlyph(int glyph)
{
    if (glyph == params_.glyph)
        return;
    params_.glyph = glyph;
    makeIcon();
}

QColor ToolbarIconButton::iconColor() const
{
    const AppTheme& theme = themeOf(this);
    if (!enabled_)
        return theme.fixedColors.editorToolbarDisabled;
    if (active_)
        return theme.colorScheme().primary;
    return theme.colors.icon;
}

void ToolbarIconButton::applyColors()
{
    if (icon_)
        icon_->setColor(iconColor());
}

void ToolbarIconButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

ToolbarAiButton::ToolbarAiButton(QString label, QString iconAsset, std::function<void()> onPressed, QWidget* parent)
    : QWidget(parent), label_(std::move(label))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kAiButtonSide, 0, kAiButtonSide, 0);
    layout->setSpacing(0);
    // The face factory captures label_, as the label parameter has already been moved from.
    area_ = new ToolbarAiButtonHoverArea(
        [label = label_, iconAsset](QWidget* parent, bool hovered) {
            return new AiButtonFace(label, iconAsset, hovered, parent);
        },
        std::move(onPressed));
    area_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(area_, 0, Qt::AlignVCenter);
    // The area leaves the cursor to the button around it.
    setCursor(Qt::PointingHandCursor);
}

ToolbarSeparator::ToolbarSeparator(QWidget* parent) : QWidget(parent)
{
    // 1 + 2 * 3 by 20 + 2 * 4 gives 7 x 28, as tall as the box of an icon button.
    setFixedSize(kSeparatorLine + 2 * kSeparatorSide, kSeparatorHeight + 2 * kSeparatorEnds);
}

void ToolbarSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(kSeparatorSide, kSeparatorEnds, kSeparatorLine, kSeparatorHeight),
                     themeOf(this).fixedColors.editorToolbarDivider);
}

void ToolbarSeparator::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

} // namespace mofan
