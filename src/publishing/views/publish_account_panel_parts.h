#pragma once
// The pieces of the account panel's head: a platform's tab with its red
// badge, one account's avatar in the account row with its marks and buttons,
// and the red error mark both use. Each is built from a small look value, so
// the panel can tell when a piece must be made again.
#include "kit/hover/tap_area.h"

#include <QAbstractButton>

#include <QString>

#include <functional>

namespace mofan {

class GeneralImage;
class RoundedAssetPicture;
class SvgIcon;

// A round icon button: outlined in the primary colour, filled dark for a
// button over a picture, or filled in the primary colour.
class PublishCircleButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { outline, dark, primary };

    PublishCircleButton(Look look, int size, int iconCodePoint, int iconSize, std::function<void()> onPressed,
                        QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QColor iconColor() const;

    Look look_;
    SvgIcon* icon_ = nullptr;
};

// A red disc with a white exclamation mark.
class PublishErrorMark : public QWidget {
    Q_OBJECT
public:
    explicit PublishErrorMark(int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

struct PublishPlatformTabLook {
    QString platform;
    qsizetype records = 0;
    bool hasErrors = false;
    bool selected = false;

    bool operator==(const PublishPlatformTabLook&) const = default;
};

// The platform's logo in a tile 48 wide and 58 high; the open platform's has a
// bar in the primary colour along its bottom. The badge at its upper right
// holds the error mark while a record has errors, else the record count.
class PublishPlatformTab : public TapArea {
    Q_OBJECT
public:
    static constexpr int kTileWidth = 48;
    static constexpr int kHeight = 58;

    PublishPlatformTab(PublishPlatformTabLook look, std::function<void()> onTap, QWidget* parent = nullptr);

    const PublishPlatformTabLook& look() const { return look_; }
    // The count the badge shows; "" while it shows the error mark.
    QString badgeText() const;
    bool showsErrorMark() const { return errorMark_ != nullptr; }
    RoundedAssetPicture* logo() const { return logo_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PublishPlatformTabLook look_;
    RoundedAssetPicture* logo_ = nullptr;
    PublishErrorMark* errorMark_ = nullptr;
    QWidget* countBadge_ = nullptr;
};

struct PublishAccountAvatarLook {
    QString recordId;
    // Without a bound account the default account picture shows, without a
    // tooltip.
    bool hasAccount = false;
    QString username;
    QString avatar;
    // The account's login has expired: drawn grey.
    bool invalid = false;
    // The error badge's tooltip; no badge when empty of errors.
    bool hasErrors = false;
    QString errorMessages;
    // The "重新登录" button over the avatar.
    bool relogin = false;
    // The ring in the primary colour.
    bool highlighted = false;

    bool operator==(const PublishAccountAvatarLook&) const = default;
};

struct PublishAccountAvatarActions {
    std::function<void()> onTap;
    std::function<void()> onRemove;
    std::function<void()> onRelogin;
    // The pointer came over the item (true) or left it.
    std::function<void(bool)> onHover;
};

// One record of the account row: the round avatar, 58 square with its ring,
// the error badge at the lower right, the remove button at the upper right
// while the pointer is over it, and the re-login button in the middle.
class PublishAccountAvatar : public TapArea {
    Q_OBJECT
public:
    static constexpr int kSize = 58;

    PublishAccountAvatar(PublishAccountAvatarLook look, PublishAccountAvatarActions actions,
                         QWidget* parent = nullptr);

    const PublishAccountAvatarLook& look() const { return look_; }
    void setRemoveShown(bool shown);
    GeneralImage* picture() const { return picture_; }
    // Null when not shown.
    PublishErrorMark* errorBadge() const { return errorBadge_; }
    PublishCircleButton* removeButton() const { return remove_; }
    // Null when not shown.
    PublishCircleButton* reloginButton() const { return relogin_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged(bool hovered) override;

private:
    PublishAccountAvatarLook look_;
    PublishAccountAvatarActions actions_;
    GeneralImage* picture_ = nullptr;
    PublishErrorMark* errorBadge_ = nullptr;
    PublishCircleButton* remove_ = nullptr;
    PublishCircleButton* relogin_ = nullptr;
};

} // namespace mofan
