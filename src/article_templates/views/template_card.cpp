/*
 * Builds two kinds of card of the same fixed size: one presents a template with its actions, the
 * other offers to create a new one. The child widgets are laid out once in the constructors, while
 * the card's border and fill are painted by hand from the current theme, hover and selection. Taps
 * and button presses only call the callbacks given by the owner; the cards change no template
 * themselves. Template icons are drawn through a picture cache shared by all icon squares.
 */
#include "article_templates/views/template_card.h"

#include "kit/buttons/general_button.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPixmap>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

const QString kTemplateCardEditIcon = QStringLiteral("assets/icons/16x/edit.svg");
const QString kTemplateCardDetailsIcon = QStringLiteral("assets/icons/24x/sidebar-article04.svg");
constexpr int kTemplateCardPadding = spaceStep::kLg;
constexpr double kTemplateCardRadius = 12;
constexpr int kTemplateCardSelectedBorder = 2;
constexpr double kTemplateCardSelectedFill = 0.06;
constexpr int kTemplateCardIconBox = 40;
constexpr int kTemplateCardIconText = 20;
constexpr double kTemplateCardIconRadius = 8;
constexpr int kTemplateCardActionSize = 24;
constexpr int kTemplateCardActionIcon = 16;
constexpr int kTemplateCardNameWeight = 600;
constexpr int kTemplateCardRowGap = spaceStep::kMd;
constexpr int kTemplateCardTitleGap = spaceStep::k2xs;
constexpr int kTemplateCardDescriptionLines = 2;
constexpr int kTemplateCardChooseIcon = 16;
constexpr int kNewTemplateCardCircle = 48;
constexpr int kNewTemplateCardIcon = 24;
constexpr int kNewTemplateCardGap = spaceStep::kMd;

// Drawn emoji, kept: the emoji font holds its pictures as PNG, and drawing
// one decodes and scales it again every time.
QPixmap templateIconPixmap(const QString& icon, const QFont& font, const QColor& color, qreal ratio)
{
    // Shared by the whole process without a lock, which holds because it is used only while
    // painting, on the GUI thread.
    static QHash<QString, QPixmap> drawn;
    constexpr qsizetype kTemplateIconCacheLimit = 256;
    // The key takes in everything that varies between pictures: the text, font, colour with its
    // alpha, and pixel ratio. A theme change or a move to a sharper screen therefore draws a new
    // picture instead of reusing a wrong one. Line breaks keep neighbouring parts from running
    // together.
    const QString key = icon + QChar(u'\n') + font.key() + QChar(u'\n') + color.name(QColor::HexArgb)
        + QChar(u'\n') + QString::number(ratio);
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    // The pixmap is sized in device pixels but drawn in logical ones. At a ratio of 1.5 it is 60
    // pixels wide, and the painter still works in a box of 40.
    QPixmap picture(QSize(kTemplateCardIconBox, kTemplateCardIconBox) * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap starts with undefined content, so it has to be cleared before the text is
    // drawn.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRect(0, 0, kTemplateCardIconBox, kTemplateCardIconBox), Qt::AlignCenter, icon);
    // The painter must let go of the picture before it is copied into the cache; copying a pixmap
    // that is still being painted on forces a deep copy.
    p.end();
    // The cache is emptied as a whole instead of tracking which picture is oldest. With 256
    // pictures held, the next new one clears them all and becomes the only entry; the others are
    // drawn again when their squares next repaint. At ratio 1 and four bytes a pixel, a full cache
    // takes about 1.6 MB.
    if (drawn.size() >= kTemplateIconCacheLimit)
        drawn.clear();
    drawn.insert(key, picture);
    return picture;
}

} // namespace

// A fixed square that draws a tinted background and the icon text over it. The theme, font and
// pixel ratio are read at each paint, so a repaint is enough to follow a change in them.
TemplateIconSquare::TemplateIconSquare(QString icon, QWidget* parent) : QWidget(parent), icon_(std::move(icon))
{
    setObjectName(QStringLiteral("templateIcon"));
    setFixedSize(kTemplateCardIconBox, kTemplateCardIconBox);
}

void TemplateIconSquare::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintTintedChip(p, QRectF(rect()), theme.colorScheme().primary, kTemplateCardIconRadius);
    QFont iconFont = font();
    // A pixel size, unlike a point size, does not grow with the screen's DPI setting, so the icon
    // keeps its proportion to the fixed box.
    iconFont.setPixelSize(kTemplateCardIconText);
    p.drawPixmap(0, 0, templateIconPixmap(icon_, iconFont, theme.colors.text, devicePixelRatioF()));
}

namespace {

// The button is made without a parent; the card's layout gives it one when it is added, and the
// card then owns it.
TooltipIconButton* templateCardAction(const QString& iconPath, const QString& tooltip, std::function<void()> onPressed)
{
    return new TooltipIconButton({.width = kTemplateCardActionSize,
                                  .height = kTemplateCardActionSize,
                                  .icon = new SvgIcon(iconPath, QSize(kTemplateCardActionIcon, kTemplateCardActionIcon)),
                                  .onPressed = std::move(onPressed),
                                  .tooltip = tooltip});
}

} // namespace

// Five sections give "5 个章节", and a template with none gives "0 个章节".
QString templateSectionCountText(const ArticleTemplate& articleTemplate)
{
    return QString::number(articleTemplate.sections.size()) + QStringLiteral(" 个章节");
}

QWidget* templateIconBox(const ArticleTemplate& articleTemplate)
{
    return new TemplateIconSquare(articleTemplate.icon);
}

// The template must not be null, as it is dereferenced from the first line on. The base gets an
// empty tap handler because params_ is initialised after it; the real one is set in the body.
TemplateCard::TemplateCard(Params params, QWidget* parent) : TapArea({}, parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("templateCard:") + params_.articleTemplate->id);
    setOnTap(params_.onChoose);
    setFixedSize(kWidth, kHeight);
    const ArticleTemplate& t = *params_.articleTemplate;
    const AppTheme& theme = themeOf(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kTemplateCardPadding, kTemplateCardPadding, kTemplateCardPadding,
                               kTemplateCardPadding);
    column->setSpacing(kTemplateCardRowGap);

    auto* top = new QHBoxLayout;
    top->setSpacing(kTemplateCardRowGap);
    top->addWidget(templateIconBox(t), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(kTemplateCardTitleGap);
    name_ = new GeneralText({.text = t.name,
                             .fontSize = typeStep::kBody,
                             .fontWeight = kTemplateCardNameWeight,
                             .maxLines = 1,
                             .overflow = GeneralText::Overflow::ellipsis});
    name_->setObjectName(QStringLiteral("templateName"));
    titles->addWidget(name_);
    sectionCount_ =
        new GeneralText({.text = templateSectionCountText(t), .fontSize = typeStep::kCaption, .color = theme.colors.hint});
    titles->addWidget(sectionCount_);
    top->addLayout(titles, 1);
    // Only custom templates can be edited from the card; the details button is there for both
    // kinds.
    if (t.isCustom) {
        edit_ = templateCardAction(kTemplateCardEditIcon, QStringLiteral("编辑模版"), params_.onEdit);
        edit_->setObjectName(QStringLiteral("editTemplate"));
        top->addWidget(edit_, 0, Qt::AlignVCenter);
    }
    details_ = templateCardAction(kTemplateCardDetailsIcon, QStringLiteral("模版详情"), params_.onDetails);
    details_->setObjectName(QStringLiteral("templateDetails"));
    top->addWidget(details_, 0, Qt::AlignVCenter);
    column->addLayout(top);

    description_ = new GeneralText({.text = t.description,
                                    .fontSize = typeStep::kBodySmall,
                                    .color = theme.colors.hint,
                                    .maxLines = kTemplateCardDescriptionLines,
                                    .overflow = GeneralText::Overflow::ellipsis});
    description_->setObjectName(QStringLiteral("templateDescription"));
    column->addWidget(description_);
    // The stretch takes up the spare height, so the choose button sits at the bottom however short
    // the description is.
    column->addStretch(1);

    // The count is left out at zero and for templates that are not custom, so no empty line is
    // kept for it.
    if (t.isCustom && t.creationCount > 0) {
        creationCount_ = new GeneralText({.text = QString::number(t.creationCount) + QStringLiteral(" 次生成"),
                                          .fontSize = typeStep::kCaption,
                                          .color = theme.colors.hint,
                                          .textAlign = Qt::AlignRight});
        creationCount_->setObjectName(QStringLiteral("creationCount"));
        column->addWidget(creationCount_);
    }

    // The button and a tap on the card call the same callback whether or not the card is selected,
    // so the owner has to tell choosing from clearing by its own state.
    GeneralButton::Params choose;
    choose.size = ButtonSize::small;
    choose.onPressed = params_.onChoose;
    if (params_.selected) {
        choose.type = ButtonType::text;
        choose.text = QStringLiteral("取消选择");
        choose.icon = materialIcon(material::kCheckCircle, kTemplateCardChooseIcon, theme.colorScheme().primary);
    } else {
        choose.type = ButtonType::outline;
        choose.text = QStringLiteral("选择");
    }
    choose_ = new GeneralButton(std::move(choose));
    choose_->setObjectName(QStringLiteral("chooseTemplate"));
    column->addWidget(choose_, 0, Qt::AlignHCenter);
}

void TemplateCard::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = theme.colorScheme().primary;
    // The path is inset by half the border's width, 1 when selected and 0.5 otherwise, so the
    // thicker line grows inwards and the outer edge stays at the widget's bounds without being
    // clipped.
    const double border = params_.selected ? kTemplateCardSelectedBorder : 1;
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QColor fill = Qt::transparent;
    // Selection wins over hovering: a selected card keeps its faint primary tint under the
    // pointer.
    if (params_.selected) {
        fill = primary;
        fill.setAlphaF(kTemplateCardSelectedFill);
    } else if (isHovered()) {
        fill = theme.colors.hoverBG3;
    }
    p.setBrush(fill);
    p.setPen(QPen(params_.selected ? primary : theme.colors.divider, border));
    p.drawRoundedRect(box, kTemplateCardRadius, kTemplateCardRadius);
}

// Unlike TemplateCard, the handler can go straight to the base here, as no other part of this card
// needs it.
NewTemplateCard::NewTemplateCard(std::function<void()> onCreate, QWidget* parent) : TapArea(std::move(onCreate), parent)
{
    setObjectName(QStringLiteral("newTemplateCard"));
    setFixedSize(TemplateCard::kWidth, TemplateCard::kHeight);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(kNewTemplateCardGap);
    column->addStretch(1);
    // This plain widget only reserves the space and centres the add mark. Its name is what
    // paintEvent() searches for to place the tint, so the two must stay in step.
    auto* circle = new QWidget;
    circle->setFixedSize(kNewTemplateCardCircle, kNewTemplateCardCircle);
    circle->setObjectName(QStringLiteral("newTemplateCircle"));
    auto* circleLayout = new QHBoxLayout(circle);
    circleLayout->setContentsMargins(0, 0, 0, 0);
    circleLayout->addWidget(materialIcon(material::kAdd, kNewTemplateCardIcon, themeOf(this).colorScheme().primary), 0,
                            Qt::AlignCenter);
    column->addWidget(circle, 0, Qt::AlignHCenter);
    column->addWidget(new GeneralText({.text = QStringLiteral("新建模版"),
                                       .fontSize = typeStep::kBody,
                                       .fontWeight = kTemplateCardNameWeight,
                                       .textAlign = Qt::AlignHCenter}),
                      0, Qt::AlignHCenter);
    column->addStretch(1);
    // Clicks and hovering must reach the card itself, not the circle, icon or label on top of it.
    // The search goes through nested children too, and runs last because a child added later would
    // be missed.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NewTemplateCard::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(isHovered() ? theme.colors.hoverBG3 : QColor(Qt::transparent));
    p.setPen(QPen(theme.colors.divider, 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTemplateCardRadius, kTemplateCardRadius);
    // The tinted circle behind the add mark.
    if (const QWidget* circle = findChild<QWidget*>(QStringLiteral("newTemplateCircle"))) {
        p.setPen(Qt::NoPen);
        QColor tint = theme.colorScheme().primary;
        tint.setAlphaF(kTintedChipOpacity);
        p.setBrush(tint);
        // The circle is a direct child, so its geometry is already in the card's coordinates. The
        // parent paints before its children, which puts the tint beneath the add mark.
        p.drawEllipse(QRectF(circle->geometry()));
    }
}

} // namespace mofan
