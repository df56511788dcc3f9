/*
 * Paints the AI image block's card, title square, header and gradient buttons from the app's
 * palettes. The card, the title square and the button's white are read from the theme at each
 * paint, while colours handed to child widgets are copies that have to be set again. A block part
 * keeps only the node's id and a weak editor pointer, and looks the node up at each use. The
 * gradient button derives its size, icon place and text place from the same font and content
 * width, so these calculations have to change together.
 */
#include "ai_editing/image/ai_image_view_parts.h"

#include "editor/image/image_insertion.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/ai_block_palette.h"
#include "kit/theme/palettes/ai_editing_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QLayout>
#include <QPainterPath>

#include <algorithm>

namespace mofan {

namespace {

constexpr double kAiImageCardRadius = 12;
constexpr int kAiImageTitleIconBox = 32;
constexpr int kAiImageTitleIconSize = 20;
constexpr double kAiImageTitleIconRadius = 8;
constexpr int kAiImageHeaderGap = spaceStep::kSmMd;
constexpr int kAiImageCloseBox = 28;
constexpr int kAiImageCloseIcon = 18;
constexpr int kAiImageButtonPaddingX = spaceStep::kMd;
constexpr int kAiImageButtonGap = spaceStep::kXsSm;
constexpr int kAiImageButtonIcon = 16;
constexpr double kAiImageButtonRadius = 8;
constexpr double kAiImageDimmedOpacity = 0.5;
// Of 255: the white laid over a gradient button under the pointer, and pressed.
constexpr int kAiImageHoverSheen = 30;
constexpr int kAiImagePressedSheen = 60;

} // namespace

QLinearGradient AiImageGradient::in(const QRectF& box) const
{
    // The gradient runs in the coordinates of `box`, so callers pass the same rectangle they fill;
    // otherwise the two colours would not land on its corners.
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    return gradient;
}

AiImageGradient aiImageTitleGradient(const AppTheme& theme)
{
    const AiEditingPalette::Gradient title = AiEditingPalette::of(theme).imageTitle;
    return {title.start, title.end};
}

AiImageGradient aiImageEngineGradient(AIImageEngineType engine, const AppTheme& theme)
{
    // Any engine other than huoshan takes the title gradient, so a newly added engine gets it too
    // unless it is given a case here.
    if (engine == AIImageEngineType::huoshan) {
        const AiEditingPalette::Gradient badge = AiEditingPalette::of(theme).volcEngineBadge;
        return {badge.start, badge.end};
    }
    return aiImageTitleGradient(theme);
}

QColor aiImageEngineColor(AIImageEngineType engine, const AppTheme& theme)
{
    return aiImageEngineGradient(engine, theme).start;
}

AiImageCard::AiImageCard(QWidget* parent) : QWidget(parent) {}

void AiImageCard::paintEvent(QPaintEvent*)
{
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.border, 1));
    painter.setBrush(palette.background);
    // A pen 1 wide is centred on its path, so the rectangle is drawn in by half a pixel. On a card
    // 100 wide the path runs from 0.5 to 99.5 and the border fills exactly the first and last
    // pixel; without the inset half of it would be cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kAiImageCardRadius, kAiImageCardRadius);
}

AiImageBlockPart::AiImageBlockPart(const Node& node, std::shared_ptr<EditorState> editor,
                                   std::shared_ptr<AiImageGenerationService> service, int minHeight, QWidget* parent)
    : AiImageCard(parent), nodeId_(node.id()), editor_(std::move(editor)), service_(std::move(service))
{
    setMinimumHeight(minHeight);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int AiImageBlockPart::heightForWidth(int width) const
{
    // The layout's height counts only above the minimum: with a minimum of 150, a layout asking
    // for 320 gives 320 and one asking for 90 gives 150. Without a layout the minimum stands
    // alone.
    return std::max(minimumHeight(), layout() ? layout()->totalHeightForWidth(width) : 0);
}

const Node* AiImageBlockPart::node() const
{
    // The lock holds the editor only during the lookup. The returned pointer is not kept alive by
    // this class, so use it at once and ask again after anything that may change the document.
    const std::shared_ptr<EditorState> editor = editor_.lock();
    return editor ? findNodeById(*editor, nodeId_) : nullptr;
}

AiImageTitleIcon::AiImageTitleIcon(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kAiImageTitleIconBox, kAiImageTitleIconBox);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SvgIcon(QStringLiteral("assets/icons/40x/ai_generate_image.svg"),
                                  QSize(kAiImageTitleIconSize, kAiImageTitleIconSize), themeOf(this).fixedColors.onFill,
                                  this),
                      0, Qt::AlignCenter);
}

void AiImageTitleIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kAiImageTitleIconRadius, kAiImageTitleIconRadius);
    painter.fillPath(path, aiImageTitleGradient(themeOf(this)).in(QRectF(rect())));
}

AiImageHeader::AiImageHeader(const QString& title, std::function<void()> onClose, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aiImageHeader"));
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kAiImageHeaderGap);
    row->addWidget(new AiImageTitleIcon(this));
    title_ = new GeneralText({.text = title,
                              .fontSize = typeStep::kSubtitle,
                              .fontWeight = QFont::DemiBold,
                              .color = palette.bodyText,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis},
                             this);
    title_->setObjectName(QStringLiteral("aiImageTitle"));
    // The stretch of 1 gives the title all the width left over, which pushes the close button to
    // the right edge.
    row->addWidget(title_, 1, Qt::AlignVCenter);
    // An empty std::function tests false; close_ then stays null, which changeEvent has to allow
    // for. The test comes before the move, which leaves `onClose` unspecified.
    if (onClose) {
        close_ = new TooltipIconButton({.width = kAiImageCloseBox,
                                        .icon = materialIcon(material::kClose, kAiImageCloseIcon),
                                        .onPressed = std::move(onClose),
                                        .hoverColor = palette.hover,
                                        .iconColor = palette.secondaryText,
                                        .tooltip = kCloseTooltip},
                                       this);
        close_->setObjectName(QStringLiteral("aiImageClose"));
        row->addWidget(close_, 0, Qt::AlignVCenter);
    }
}

QString AiImageHeader::title() const
{
    return title_->text();
}

void AiImageHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The title and the close icon hold copies of their colours from construction, so a palette
    // change has to hand them new ones.
    if (event->type() != QEvent::PaletteChange)
        return;
    const AiBlockPalette& palette = AiBlockPalette::of(this);
    title_->setColor(palette.bodyText);
    if (close_)
        close_->setIconColors(palette.secondaryText, palette.secondaryText);
}

AiImageGradientButton::AiImageGradientButton(const QString& text, int iconCodePoint, AiImageGradient gradient,
                                             std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), text_(text), gradient_(gradient)
{
    setObjectName(text);
    setToolTip(text);
    setFixedHeight(kHeight);
    // A code point of 0 means no icon. icon_ then stays null, and the width calculations below
    // leave out both the icon and its gap.
    if (iconCodePoint) {
        icon_ = materialIcon(iconCodePoint, kAiImageButtonIcon, themeOf(this).fixedColors.onFill, this);
        // The icon is a child lying over the button; without this, presses on it would go to the
        // icon instead of the button.
        icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void AiImageGradientButton::setGradient(AiImageGradient gradient)
{
    gradient_ = gradient;
    update();
}

void AiImageGradientButton::setDimmed(bool dimmed)
{
    if (dimmed_ == dimmed)
        return;
    dimmed_ = dimmed;
    // The icon is a child widget that paints itself, so the opacity set in paintEvent does not
    // reach it; its colour gets the same half alpha here. The cast also gives null when there is
    // no icon.
    if (auto* icon = qobject_cast<SvgIcon*>(icon_)) {
        QColor white = themeOf(this).fixedColors.onFill;
        white.setAlphaF(dimmed ? kAiImageDimmedOpacity : 1.0);
        icon->setColor(white);
    }
    update();
}

QFont AiImageGradientButton::labelFont() const
{
    // As the plain buttons beside it.
    QFont font = this->font();
    font.setPixelSize(typeStep::kCaption);
    font.setWeight(QFont::Medium);
    return font;
}

int AiImageGradientButton::contentLeft() const
{
    const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(text_);
    const int iconWidth = icon_ ? kAiImageButtonIcon + kAiImageButtonGap : 0;
    // Centres icon, gap and text as one group. Without an icon, a width of 100 and a text of 40
    // start at 30. In a button narrower than its content the result is negative, so the content
    // runs over both sides evenly.
    return (width() - iconWidth - textWidth) / 2;
}

QSize AiImageGradientButton::sizeHint() const
{
    const int textWidth = QFontMetrics(labelFont()).horizontalAdvance(text_);
    const int iconWidth = icon_ ? kAiImageButtonIcon + kAiImageButtonGap : 0;
    // At exactly this width contentLeft() comes out as the horizontal padding.
    return {2 * kAiImageButtonPaddingX + iconWidth + textWidth, kHeight};
}

void AiImageGradientButton::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    // The icon is in no layout, so it is placed by hand whenever the size changes; at height 32
    // its 16 pixels start at 8.
    if (icon_)
        icon_->setGeometry(contentLeft(), (height() - kAiImageButtonIcon) / 2, kAiImageButtonIcon, kAiImageButtonIcon);
}

bool AiImageGradientButton::startsTap(const QPoint&) const
{
    // Only the enabled state stops a tap; a button that is merely dimmed still takes them.
    return isEnabled();
}

void AiImageGradientButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so the gradient, the sheen and the text all fade together.
    if (dimmed_)
        painter.setOpacity(kAiImageDimmedOpacity);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kAiImageButtonRadius, kAiImageButtonRadius);
    painter.fillPath(path, gradient_.in(QRectF(rect())));
    const QColor white = themeOf(this).fixedColors.onFill;
    // The pressed sheen also needs the pointer over the button. The alphas of 30 and 60 out of 255
    // lay on about 12% and 24% white, halved again when dimmed.
    if (isHovered() && isEnabled()) {
        QColor sheen = white;
        sheen.setAlpha(isPressed() ? kAiImagePressedSheen : kAiImageHoverSheen);
        painter.fillPath(path, sheen);
    }

    const QFont font = labelFont();
    painter.setFont(font);
    painter.setPen(white);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text_);
    const int left = contentLeft() + (icon_ ? kAiImageButtonIcon + kAiImageButtonGap : 0);
    // The spare pixel and TextDontClip keep the last glyph whole when its ink reaches past the
    // measured advance.
    painter.drawText(QRect(left, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextDontClip, text_);
}

} // namespace mofan
