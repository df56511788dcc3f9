#pragma once
// One entry of the user menu: the icon at its own size, the label and, unless
// told otherwise, a chevron. Under the pointer it gets a light background;
// the sign-out entry ("logout") never does, its label and icon turn red
// instead.
#include <QAbstractButton>
#include <QMargins>

#include <functional>

namespace mofan {

class GeneralText;
class SvgIcon;

class UserMenuEntry : public QAbstractButton {
    Q_OBJECT
public:
    struct Params {
        QString actionKey {}; // "help", "settings" or "logout"
        QString icon {};      // an SVG asset
        QString label {};
        std::function<void()> onTap {};
        bool showChevron = true;
        QMargins inset{16, 8, 16, 8};
    };

    explicit UserMenuEntry(Params params, QWidget* parent = nullptr);

    const QString& actionKey() const { return params_.actionKey; }
    GeneralText* label() const { return label_; }
    SvgIcon* icon() const { return icon_; }
    SvgIcon* chevron() const { return chevron_; }
    bool isHovered() const { return hovered_; }
    // The background drawn now (transparent when none).
    QColor background() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();
    bool isSignOut() const;

    Params params_;
    SvgIcon* icon_ = nullptr;
    GeneralText* label_ = nullptr;
    SvgIcon* chevron_ = nullptr;
    bool hovered_ = false;
};

} // namespace mofan
