/*
 * Draws the face of an AI button: a gradient badge with an icon on it and a label to the right.
 * The widget only paints; mouse events pass through it to what lies beneath. sizeHint and
 * paintEvent lay the parts out from the same constants, so a change to the layout has to be made
 * in both. With hovered set, a background fades in behind the badge and the label.
 */
#include "editor/ai/ai_button_face.h"

#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr int kAiBadgeSize = 18;
constexpr int kAiIconSize = 14;
constexpr int kAiFaceGap = spaceStep::kXs;
constexpr int kAiFacePadding = spaceStep::kXsSm;
constexpr int kAiLabelSize = 13; // between the caption and body steps, as the toolbars' labels are
constexpr qreal kAiFaceRadius = 6;
constexpr qint64 kAiFaceFadeMs = 150;

QFont aiLabelFont(const QFont& base)
{
    QFont font = base;
    font.setPixelSize(kAiLabelSize);
    font.setWeight(QFont::Medium);
    return font;
}

} // namespace

void paintAiBadge(QPainter& painter, const QRectF& box, const QWidget* widget, std::optional<qreal> cornerRadius)
{
    const FixedColors& colors = themeOf(widget).fixedColors;
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, colors.aiBadgeStart);
    gradient.setColorAt(1, colors.aiBadgeEnd);
    // The caller's painter gets its pen, brush and render hints back, as AiButtonFace goes on
    // drawing with it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    // Without a radius the badge is an ellipse, which is a circle in a square box.
    if (cornerRadius)
        painter.drawRoundedRect(box, *cornerRadius, *cornerRadius);
    else
        painter.drawEllipse(box);
    painter.restore();
}

AiButtonFace::AiButtonFace(QString label, const QString& iconAsset, bool hovered, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), hovered_(hovered), fade_(kAiFaceFadeMs)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(kHeight);
    // Measured once from the label and the font at construction; a later font change does not
    // widen the face.
    setFixedWidth(sizeHint().width());
    icon_ = new SvgIcon(iconAsset, QSize(kAiIconSize, kAiIconSize), themeOf(this).fixedColors.onFill, this);
    // Centres the icon on the badge: (18 - 14) / 2 leaves 2 pixels on each side. As a child widget
    // it is painted over the badge.
    const int inset = (kAiBadgeSize - kAiIconSize) / 2;
    icon_->move(kAiFacePadding + inset, (kHeight - kAiIconSize) / 2);
    // Only a hovered face starts the fade, and each tick repaints it.
    if (hovered_) {
        fade_.setOnTick([this] { update(); });
        fade_.forward();
    }
}

QSize AiButtonFace::sizeHint() const
{
    const int label = QFontMetrics(aiLabelFont(font())).horizontalAdvance(label_);
    return {kAiFacePadding * 2 + kAiBadgeSize + kAiFaceGap + label, kHeight};
}

void AiButtonFace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hovered_) {
        QColor background = themeOf(this).fixedColors.aiButtonHover;
        // Scales the theme colour's own alpha, so the fade ends at that alpha and not at full
        // opacity.
        background.setAlphaF(background.alphaF() * fade_.value());
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kAiFaceRadius, kAiFaceRadius);
        painter.fillPath(path, background);
    }
    const QRectF badge(kAiFacePadding, (kHeight - kAiBadgeSize) / 2.0, kAiBadgeSize, kAiBadgeSize);
    paintAiBadge(painter, badge, this);
    painter.setFont(aiLabelFont(font()));
    painter.setPen(themeColorsOf(this).text);
    // Starts where sizeHint counted the label from; the right padding stays free behind it.
    // TextDontClip keeps glyphs that reach past the measured width from being cut off.
    const QRectF text(badge.right() + kAiFaceGap, 0, width() - badge.right() - kAiFaceGap, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, label_);
}

} // namespace mofan
