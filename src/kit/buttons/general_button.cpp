/*
 * Builds a push button from a row of spinner, icon, gap and label, and paints its background,
 * overlay and side itself. rebuild() settles what shows and how it is laid out, then calls
 * restyle(), which recolours spinner and text label and repaints. Resolved colours are not stored:
 * they are worked out at each use from the params, the theme and whether the button is loading or
 * disabled, so a palette change needs only restyle().
 */
#include "kit/buttons/general_button.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr double kGeneralButtonCornerRadius = 8;

// "At 40 %": the colour's own alpha scaled, so a transparent colour stays transparent.
QColor dimmed(QColor color)
{
    color.setAlphaF(color.alphaF() * 0.4f);
    return color;
}
} // namespace

GeneralButton::GeneralButton(Params params, QWidget* parent)
    : QAbstractButton(parent), params_(std::move(params)), metrics_(buttonMetrics(params_.size))
{
    setFocusPolicy(Qt::StrongFocus);
    outer_ = new QHBoxLayout(this);
    outer_->setContentsMargins(metrics_.horizontalPadding, 0, metrics_.horizontalPadding, 0);
    outer_->setSpacing(0);
    row_ = new QWidget(this);
    // The row, icon and given label let the mouse through, so a press on them reaches the button.
    row_->setAttribute(Qt::WA_TransparentForMouseEvents);
    rowLayout_ = new QHBoxLayout(row_);
    rowLayout_->setContentsMargins(0, 0, 0, 0);
    rowLayout_->setSpacing(0);

    spinner_ = new LoadingSpinner(metrics_.spinnerSize, QColor(), 1, row_);
    gapBox_ = new QWidget(row_);
    if (params_.icon) {
        // The new parent takes ownership: the icon, like a given label, is deleted with the row.
        params_.icon->setParent(row_);
        params_.icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (params_.label) {
        params_.label->setParent(row_);
        params_.label->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else if (!params_.text.isNull()) {
        // A null text makes no label at all, and setButtonText() can't add one later; an empty but
        // non-null text makes one that can be filled.
        labelText_ = new GeneralText({.text = params_.text,
                                      .fontSize = double(metrics_.labelFontSize),
                                      .textAlign = Qt::AlignCenter,
                                      .maxLines = 1,
                                      .overflow = GeneralText::Overflow::ellipsis},
                                     row_);
        // The label may shrink but never grows the row.
        labelText_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        labelText_->setMinimumWidth(0);
    }
    // Spinner and icon both stay in the row for good; rebuild() shows one or the other.
    rowLayout_->addWidget(spinner_, 0, Qt::AlignVCenter);
    if (params_.icon)
        rowLayout_->addWidget(params_.icon, 0, Qt::AlignVCenter);
    rowLayout_->addWidget(gapBox_);
    if (QWidget* label = params_.label ? params_.label : labelText_)
        rowLayout_->addWidget(label, 1, Qt::AlignVCenter);

    // Loading doesn't disable the button, so clicked() still comes and the handler is held back
    // here.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!params_.loading && params_.onPressed)
            params_.onPressed();
    });
    rebuild();
}

GeneralButton::~GeneralButton() = default;

void GeneralButton::setLoading(bool loading)
{
    if (params_.loading == loading)
        return;
    params_.loading = loading;
    rebuild();
}

void GeneralButton::setButtonText(const QString& text)
{
    params_.text = text;
    if (labelText_)
        labelText_->setText(text);
    // The size hint follows the label, so the parent layout is told to ask again.
    updateGeometry();
}

void GeneralButton::setTextColor(const QColor& color)
{
    if (params_.textColor == color)
        return;
    params_.textColor = color;
    restyle();
}

void GeneralButton::setBorderColor(const QColor& color)
{
    if (params_.borderColor == color)
        return;
    params_.borderColor = color;
    update();
}

int GeneralButton::currentGap() const
{
    const bool leading = params_.loading || params_.icon;
    const bool label = params_.label || labelText_;
    // The gap needs something on both sides: an icon with no label gets 0.
    return leading && label ? params_.gap.value_or(metrics_.gap) : 0;
}

void GeneralButton::rebuild()
{
    spinner_->setVisible(params_.loading);
    if (params_.icon)
        params_.icon->setVisible(!params_.loading);
    gapBox_->setFixedWidth(currentGap());
    gapBox_->setVisible(currentGap() > 0);

    // Stretch and alignment are given when a widget is added, so the row is taken out and put back
    // with new ones. removeWidget() doesn't delete it.
    outer_->removeWidget(row_);
    // At minimal size the row keeps its own width and is placed by alignment. Otherwise it fills
    // the width, for which the horizontal flags must go, and mainAxisAlignment places the content
    // inside.
    if (params_.mainAxisSizeMin) {
        rowLayout_->setAlignment(Qt::Alignment());
        outer_->addWidget(row_, 0, params_.alignment);
    } else {
        outer_->addWidget(row_, 1, params_.alignment & Qt::AlignVertical_Mask);
        rowLayout_->setAlignment(params_.mainAxisAlignment);
    }

    const int height = params_.height.value_or(metrics_.height);
    setFixedHeight(height);
    if (params_.width)
        setFixedWidth(*params_.width);
    // Loading comes before the enabled state, so a loading button shows the forbidden cursor
    // either way.
    setCursor(params_.loading ? Qt::ForbiddenCursor : isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    restyle();
    updateGeometry();
}

void GeneralButton::restyle()
{
    const QColor foreground = resolvedForeground();
    spinner_->setColor(foreground);
    if (labelText_)
        labelText_->setColor(foreground);
    update();
}

QColor GeneralButton::typeBackground() const
{
    const AppTheme& theme = themeOf(this);
    const FixedColors& fixed = theme.fixedColors;
    switch (params_.type) {
    case ButtonType::primary: return theme.colors.main1;
    case ButtonType::secondary: return fixed.secondaryButton;
    case ButtonType::success: return fixed.successButton;
    case ButtonType::warning: return fixed.warningButton;
    case ButtonType::danger: return fixed.dangerButton;
    case ButtonType::info: return fixed.infoButton;
    case ButtonType::outline:
    case ButtonType::text:
    case ButtonType::none: return fixed.clear;
    }
    return fixed.clear;
}

QColor GeneralButton::typeForeground() const
{
    const AppTheme& theme = themeOf(this);
    const QColor title = theme.textTheme.titleMedium.color;
    switch (params_.type) {
    case ButtonType::primary:
    case ButtonType::success:
    case ButtonType::warning:
    case ButtonType::danger:
    case ButtonType::info: return theme.fixedColors.onFilledButton;
    case ButtonType::outline:
    case ButtonType::text: return theme.colors.main1;
    case ButtonType::secondary:
    case ButtonType::none: return title;
    }
    return title;
}

bool GeneralButton::isDimmed() const
{
    return params_.loading || !isEnabled();
}

QColor GeneralButton::resolvedBackground() const
{
    // A colour given by the owner wins over the type's, also while loading, and just its alpha
    // changes when dimmed.
    if (params_.backgroundColor.isValid())
        return isDimmed() ? dimmed(params_.backgroundColor) : params_.backgroundColor;
    const QColor type = typeBackground();
    if (!params_.loading)
        return isEnabled() ? type : dimmed(type);
    // Dimming a fully transparent background would leave it invisible, so a type that has one gets
    // a tint while loading.
    return type.alpha() == 0 ? themeOf(this).fixedColors.loadingButtonTint : dimmed(type);
}

QColor GeneralButton::resolvedForeground() const
{
    const QColor color = params_.textColor.isValid() ? params_.textColor : typeForeground();
    // Dimmed, an opaque colour ends at alpha 0.4 and one at 0.5 ends at 0.2.
    return isDimmed() ? dimmed(color) : color;
}

ButtonShape GeneralButton::resolvedShape() const
{
    // A shape given by the owner is used as it stands: borderColor is ignored and its side is not
    // dimmed.
    if (params_.shape)
        return *params_.shape;
    ButtonShape shape;
    shape.radius = kGeneralButtonCornerRadius;
    if (params_.type == ButtonType::outline) {
        shape.sideColor = params_.borderColor.isValid() ? params_.borderColor : themeOf(this).colors.main1;
        shape.sideWidth = 1;
    } else {
        shape.sideColor = params_.borderColor;
        shape.sideWidth = 0;
    }
    if (isDimmed() && shape.sideColor.isValid())
        shape.sideColor = dimmed(shape.sideColor);
    return shape;
}

QSize GeneralButton::sizeHint() const
{
    const QSize row = row_->sizeHint();
    // A set width replaces the whole sum, padding included. Without one, a row of 60 with padding
    // 16 asks for 92.
    const int width = params_.width.value_or(row.width() + 2 * metrics_.horizontalPadding);
    return QSize(width, params_.height.value_or(metrics_.height));
}

QSize GeneralButton::minimumSizeHint() const
{
    // Without a set width this asks for the padding alone, so a layout may squeeze the button
    // below its label's width.
    return QSize(params_.width.value_or(2 * metrics_.horizontalPadding), params_.height.value_or(metrics_.height));
}

void GeneralButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ButtonShape shape = resolvedShape();
    const QRectF box(rect());
    QPainterPath path;
    path.addRoundedRect(box, shape.radius, shape.radius);
    p.fillPath(path, resolvedBackground());

    if (!isDimmed() && (hovered_ || isDown())) {
        // An overlay colour of the owner's is used for hover and press alike; otherwise the
        // foreground is laid on a little stronger for a press.
        const QColor overlay = params_.overlayColor.isValid()
                                   ? params_.overlayColor
                                   : withOpacity(resolvedForeground(), isDown() ? 0.1 : 0.08);
        p.fillPath(path, overlay);
    }
    if (shape.sideColor.isValid() && shape.sideColor.alpha() > 0) {
        // The side is drawn inside the shape; width 0 is a hairline.
        const double width = shape.sideWidth > 0 ? shape.sideWidth : 1.0;
        // A stroke straddles its path, so the box is inset by half the line: 0.5 for a width of 1.
        // A hairline is inset as if it were 1 wide.
        const double half = width / 2;
        QPen pen(shape.sideColor, shape.sideWidth);
        pen.setCosmetic(shape.sideWidth == 0);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(half, half, -half, -half), shape.radius, shape.radius);
    }
}

void GeneralButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
    // More than the colours depends on this: the cursor is chosen in rebuild().
    if (event->type() == QEvent::EnabledChange)
        rebuild();
}

void GeneralButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    update();
}

void GeneralButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    update();
}

} // namespace mofan
