#pragma once
// An icon button of exactly width x height with a tooltip below it (after
// 300 ms of rest) and a hover highlight, in which the icon may take another
// colour; it also stays highlighted while isSelected says so.
#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

namespace mofan {

class HoverBox;
class HoverTooltip;

class TooltipIconButton : public QWidget {
    Q_OBJECT
public:
    struct Params {
        int width = 24;
        std::optional<int> height {};
        QWidget* icon = nullptr;
        std::function<void()> onPressed {};
        QColor fillColor {};
        QColor hoverColor {};
        QColor iconColor {}; // invalid: the theme's icon colour
        QColor hoverIconColor {}; // while highlighted; invalid: iconColor
        QString tooltip {};
        std::function<bool()> isSelected {};
    };

    explicit TooltipIconButton(Params params, QWidget* parent = nullptr);

    HoverTooltip* tooltip() const { return tooltip_; }
    HoverBox* hoverBox() const { return hover_; }
    QWidget* button() const { return button_; }
    // Re-reads isSelected (the owner's state changed).
    void refresh();
    // New icon colours, at rest and while highlighted (the theme changed).
    void setIconColors(QColor iconColor, QColor hoverIconColor);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();

    Params params_;
    HoverTooltip* tooltip_ = nullptr;
    HoverBox* hover_ = nullptr;
    QWidget* button_ = nullptr;
};

} // namespace mofan
