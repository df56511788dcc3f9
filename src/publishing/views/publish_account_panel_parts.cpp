/*
 * Draws the small widgets of the account area and turns pointer input on them into callbacks. A
 * tab or avatar stores its look and builds its child widgets from it in the constructor; painting
 * later combines that stored look with the current theme. Taps go through the TapArea base, while
 * the avatar's remove and re-login buttons call the actions it holds. The avatar reports hover
 * outward and leaves the remove button to setRemoveShown, so its owner decides when that button
 * appears. An action may destroy the avatar that runs it, so these calls work on a local copy.
 */
#include "publishing/views/publish_account_panel_parts.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/images/general_image.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "publishing/views/rounded_asset_picture.h"

#include <QEvent>
#include <QGraphicsColorizeEffect>
#include <QPainter>

namespace mofan {

namespace {

constexpr int kPanelTabLogoSize = 28;
constexpr int kPanelTabLogoRadius = 6;
constexpr int kPanelTabBadgeHeight = 16;
constexpr int kPanelTabBadgeTop = spaceStep::kXs;
// The badge reaches this far past the tile's right edge.
constexpr int kPanelTabBadgeOverhang = spaceStep::kXsPlus + 1;
constexpr int kPanelTabSelectionBar = spaceStep::kXsMinus;
constexpr int kPanelTabHoverRadius = spaceStep::kSm;
constexpr double kPanelTabHoverOpacity = 0.6;

// Centres the picture in the 58 square. The selection ring is painted by the parent, beneath the
// picture, in a band 1 to 3 units from the edge, so an inset below 3 would let the picture cover
// part of it.
constexpr int kPanelAvatarInset = (PublishAccountAvatar::kSize - GeneralImage::kSize) / 2;
constexpr double kPanelAvatarRingWidth = 2;
constexpr int kPanelAvatarBadgeSize = 16;
constexpr int kPanelAvatarRemoveSize = 18;
constexpr int kPanelAvatarRemoveIconSize = 12;
constexpr int kPanelAvatarReloginSize = 24;
constexpr int kPanelAvatarReloginIconSize = 16;
constexpr int kPanelAvatarDefaultIconSize = 24;

constexpr double kPanelCircleHoverOpacity = 0.12;
constexpr double kPanelCircleDarkOpacity = 0.7;

const char* const kPanelAvatarDefaultIcon = "assets/icons/24x/sidebar-accounts2.svg";

// The round count badge; wider than high once the number has two digits.
class PublishCountBadge : public QWidget {
public:
    // The text never changes after construction, so the width is measured once here. The small
    // bold font must be set before fontMetrics() is read, or the width would belong to the
    // inherited font.
    PublishCountBadge(const QString& text, QWidget* parent) : QWidget(parent), text_(text)
    {
        setObjectName(QStringLiteral("publishTabCount"));
        QFont small = font();
        small.setPixelSize(typeStep::kMicro);
        small.setBold(true);
        setFont(small);
        const int textWidth = fontMetrics().horizontalAdvance(text_) + spaceStep::kSm;
        // The height is the least width: a measured 14 gives a 16 by 16 circle, a measured 20 a
        // pill 20 wide and 16 high.
        setFixedSize(std::max(kPanelTabBadgeHeight, textWidth), kPanelTabBadgeHeight);
    }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const AppTheme& theme = themeOf(this);
        p.setBrush(theme.appColors.red);
        // Half the height rounds the short sides fully, whatever the width.
        const double radius = height() / 2.0;
        p.drawRoundedRect(QRectF(rect()), radius, radius);
        p.setPen(theme.fixedColors.onFill);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, text_);
    }

private:
    QString text_;
};

} // namespace

PublishCircleButton::PublishCircleButton(Look look, int size, int iconCodePoint, int iconSize,
                                         std::function<void()> onPressed, QWidget* parent)
    : QAbstractButton(parent), look_(look)
{
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
    // Repaints as the pointer comes and goes.
    setAttribute(Qt::WA_Hover);
    icon_ = materialIcon(iconCodePoint, iconSize, iconColor(), this);
    // Without this the icon, a child on top of the button, would take the pointer events meant for
    // the button beneath it.
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Centres the icon: a size of 24 with an icon of 16 puts it at 4, 4.
    icon_->move((size - iconSize) / 2, (size - iconSize) / 2);
    connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
}

QSize PublishCircleButton::sizeHint() const
{
    return size();
}

// Depends on look_ and the theme alone, so the constructor and changeEvent can both call it.
QColor PublishCircleButton::iconColor() const
{
    const AppThemeColors& colors = themeColorsOf(this);
    switch (look_) {
    case Look::outline: return colors.primary;
    case Look::dark: return themeOf(this).fixedColors.onFill;
    case Look::primary: return colors.onPrimary;
    }
    // Reached only for a look value the switch does not name.
    return colors.icon;
}

void PublishCircleButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeColors& colors = themeColorsOf(this);
    // Half a unit in on each side keeps the 1-wide outline inside the widget: at size 24 the
    // ellipse runs from 0.5 to 23.5 and its stroke covers 0 to 24.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (look_) {
    case Look::outline:
        p.setPen(QPen(colors.primary, 1));
        // Only the outlined look reacts to the pointer; the two filled looks paint the same with
        // or without it.
        p.setBrush(underMouse() ? withOpacity(colors.primary, kPanelCircleHoverOpacity) : QColor(Qt::transparent));
        break;
    case Look::dark:
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(colors.shader1, kPanelCircleDarkOpacity));
        break;
    case Look::primary:
        p.setPen(Qt::NoPen);
        p.setBrush(colors.primary);
        break;
    }
    p.drawEllipse(box);
}

// paintEvent reads the theme afresh, but the icon keeps the colour it was given, so a palette
// change has to be passed on to it.
void PublishCircleButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        icon_->setColor(iconColor());
}

PublishErrorMark::PublishErrorMark(int size, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("publishErrorMark"));
    setFixedSize(size, size);
}

void PublishErrorMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const AppTheme& theme = themeOf(this);
    p.setBrush(theme.appColors.red);
    p.drawEllipse(QRectF(rect()));
    // The mark's stroke and dot, on the icon's own 16-unit grid.
    const double unit = width() / 16.0;
    p.setBrush(theme.fixedColors.onFill);
    // At size 16 a unit is 1: the stroke spans x 7 to 9 and y 3.5 to 10, the dot y 11 to 13. A
    // corner radius of one unit is half the stroke's width, which gives it round ends.
    p.drawRoundedRect(QRectF(7 * unit, 3.5 * unit, 2 * unit, 6.5 * unit), unit, unit);
    p.drawEllipse(QRectF(7 * unit, 11 * unit, 2 * unit, 2 * unit));
}

PublishPlatformTab::PublishPlatformTab(PublishPlatformTabLook look, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), look_(std::move(look))
{
    setObjectName(QStringLiteral("publishPlatformTab"));
    // The widget is wider than its painted tile because a child is clipped to its parent; without
    // the extra width the badge would be cut off at the tile's edge.
    setFixedSize(kTileWidth + kPanelTabBadgeOverhang, kHeight);
    logo_ = new RoundedAssetPicture(publishPlatformLogo(look_.platform), kPanelTabLogoSize, kPanelTabLogoRadius, this);
    logo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    logo_->move((kTileWidth - kPanelTabLogoSize) / 2, (kHeight - kPanelTabLogoSize) / 2);
    QWidget* badge = nullptr;
    // Exactly one of errorMark_ and countBadge_ is set, and the other stays null; badgeText and
    // showsErrorMark rely on that.
    if (look_.hasErrors) {
        errorMark_ = new PublishErrorMark(kPanelTabBadgeHeight, this);
        badge = errorMark_;
    } else {
        countBadge_ = new PublishCountBadge(QString::number(look_.records), this);
        badge = countBadge_;
    }
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Aligns the badge's right edge with the widget's, so a wider count grows leftwards over the
    // tile. The badge has already fixed its own size, so width() is valid before any layout.
    badge->move(kTileWidth + kPanelTabBadgeOverhang - badge->width(), kPanelTabBadgeTop);
}

QString PublishPlatformTab::badgeText() const
{
    // The cast holds because the constructor stores nothing but a PublishCountBadge in
    // countBadge_.
    return countBadge_ ? static_cast<PublishCountBadge*>(countBadge_)->text() : QString();
}

void PublishPlatformTab::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const AppThemeColors& colors = themeColorsOf(this);
    const QRectF tile(0, 0, kTileWidth, kHeight);
    // Hover and selection share one fill, drawn once even when both hold, so the translucent
    // colour does not build up. The strip beyond kTileWidth stays unpainted.
    if (isHovered() || look_.selected) {
        p.setBrush(withOpacity(colors.hoverBG3, kPanelTabHoverOpacity));
        p.drawRoundedRect(tile, kPanelTabHoverRadius, kPanelTabHoverRadius);
    }
    if (look_.selected) {
        p.setBrush(colors.primary);
        p.drawRect(QRectF(0, kHeight - kPanelTabSelectionBar, kTileWidth, kPanelTabSelectionBar));
    }
}

// The base is initialised first and gets onTap from the parameter before the actions are moved
// into actions_; moving them earlier would leave it an emptied callback.
PublishAccountAvatar::PublishAccountAvatar(PublishAccountAvatarLook look, PublishAccountAvatarActions actions,
                                           QWidget* parent)
    : TapArea(actions.onTap, parent), look_(std::move(look)), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("publishAccountAvatar"));
    setFixedSize(kSize, kSize);

    // hasAccount decides, so an avatar value left in a look without an account is ignored.
    picture_ = new GeneralImage(look_.hasAccount ? look_.avatar : QString(), this);
    picture_->move(kPanelAvatarInset, kPanelAvatarInset);
    if (look_.hasAccount) {
        picture_->setToolTip(look_.username);
    } else {
        auto* person = new SvgIcon(QString::fromLatin1(kPanelAvatarDefaultIcon),
                                   QSize(kPanelAvatarDefaultIconSize, kPanelAvatarDefaultIconSize),
                                   themeOf(this).fixedColors.onFill, picture_);
        person->setAttribute(Qt::WA_TransparentForMouseEvents);
        person->move((GeneralImage::kSize - kPanelAvatarDefaultIconSize) / 2,
                     (GeneralImage::kSize - kPanelAvatarDefaultIconSize) / 2);
    }
    if (look_.invalid) {
        // The effect covers the picture and its children, including the default person icon. The
        // badge and buttons are siblings of the picture, so they keep their colours.
        auto* grey = new QGraphicsColorizeEffect(picture_);
        grey->setColor(themeOf(this).fixedColors.invalidAccountTint);
        grey->setStrength(1.0);
        picture_->setGraphicsEffect(grey);
    }

    if (look_.hasErrors) {
        // Unlike the tab's badge, this one stays open to pointer events, because its tooltip needs
        // them.
        errorBadge_ = new PublishErrorMark(kPanelAvatarBadgeSize, this);
        errorBadge_->setToolTip(look_.errorMessages);
        errorBadge_->move(kSize - kPanelAvatarBadgeSize, kSize - kPanelAvatarBadgeSize);
    }

    remove_ = new PublishCircleButton(PublishCircleButton::Look::dark, kPanelAvatarRemoveSize, material::kClose,
                                      kPanelAvatarRemoveIconSize, [this] {
                                          // The action may take this item down with the row.
                                          if (auto onRemove = actions_.onRemove)
                                              onRemove();
                                      },
                                      this);
    remove_->setObjectName(QStringLiteral("removeAccount"));
    remove_->move(kSize - kPanelAvatarRemoveSize, 0);
    remove_->hide();

    if (look_.relogin) {
        relogin_ = new PublishCircleButton(PublishCircleButton::Look::primary, kPanelAvatarReloginSize,
                                           material::kRefresh, kPanelAvatarReloginIconSize, [this] {
                                               // The local copy keeps the callable alive while it
                                               // runs, even if it destroys this avatar and actions_
                                               // with it.
                                               if (auto onRelogin = actions_.onRelogin)
                                                   onRelogin();
                                           },
                                           this);
        relogin_->setObjectName(QStringLiteral("reloginAccount"));
        relogin_->setToolTip(QStringLiteral("重新登录"));
        relogin_->move((kSize - kPanelAvatarReloginSize) / 2, (kSize - kPanelAvatarReloginSize) / 2);
    }
}

// Raising matters when a re-login button exists: it was created later and so lies above. The
// remove button covers x 40 to 58 and y 0 to 18, the re-login button 17 to 41 both ways, so their
// corners overlap by one unit.
void PublishAccountAvatar::setRemoveShown(bool shown)
{
    remove_->setVisible(shown);
    if (shown)
        remove_->raise();
}

void PublishAccountAvatar::hoverChanged(bool hovered)
{
    TapArea::hoverChanged(hovered);
    // Copied before the call for the same reason as the button actions: the handler may replace
    // this avatar.
    if (auto onHover = actions_.onHover)
        onHover(hovered);
}

void PublishAccountAvatar::paintEvent(QPaintEvent*)
{
    if (!look_.highlighted)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(themeColorsOf(this).primary, kPanelAvatarRingWidth));
    p.setBrush(Qt::NoBrush);
    // Half the pen plus one gives an inset of 2: the ellipse runs from 2 to 56 and its stroke from
    // 1 to 57, leaving a unit free at the widget's edge.
    const double inset = kPanelAvatarRingWidth / 2 + 1;
    p.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

} // namespace mofan
