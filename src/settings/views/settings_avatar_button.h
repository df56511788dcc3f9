#pragma once
// The user's avatar on the user page. While the pointer is over it a tooltip
// invites a change and an emoji sign shows over it on a circle in the primary
// colour; a click runs the given action (the icon picker).
#include <QWidget>

#include <functional>

namespace mofan {

class HoverTooltip;
class SvgIcon;
class UserAvatar;

class SettingsAvatarButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCircleSize = 56;

    SettingsAvatarButton(const QString& iconName, const QString& userName, std::function<void()> onClick,
                         QWidget* parent = nullptr);

    UserAvatar* avatar() const { return avatar_; }
    HoverTooltip* tooltip() const { return tooltip_; }
    bool isHovered() const { return hovered_; }
    // What reacts to the pointer: the avatar with its hover circle.
    QWidget* face() const { return face_; }
    // The circle with the sign, shown while hovered.
    QWidget* veil() const { return veil_; }
    void click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHovered(bool hovered);

    bool hasIcon_;
    std::function<void()> onClick_;
    QWidget* face_ = nullptr;
    UserAvatar* avatar_ = nullptr;
    QWidget* veil_ = nullptr;
    SvgIcon* sign_ = nullptr;
    HoverTooltip* tooltip_ = nullptr;
    bool hovered_ = false;
};

} // namespace mofan
