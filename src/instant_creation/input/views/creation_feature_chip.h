#pragma once
// One switch of the creation input card ("启用记忆", "联网搜索", "图片生成"): an
// icon, the label and, when there is one, a small badge ("5段", "主图"); drawn
// highlighted while the feature is on. A chip without an action stands at
// half opacity and ignores taps.
#include "kit/hover/tap_area.h"

#include <QString>

#include <functional>

class QGraphicsOpacityEffect;

namespace mofan {

class GeneralText;
class SvgIcon;

class CreationFeatureChip : public TapArea {
    Q_OBJECT
public:
    static constexpr double kInactiveOpacity = 0.5;

    CreationFeatureChip(int icon, const QString& label, QWidget* parent = nullptr);

    QString label() const { return label_; }
    bool isOn() const { return on_; }
    void setOn(bool on);
    // Empty: no badge.
    QString badge() const { return badge_; }
    void setBadge(const QString& badge);
    // Without an action the chip is faded and a tap does nothing.
    bool hasAction() const { return bool(action_); }
    void setAction(std::function<void()> action);
    // 1, or 0.5 without an action.
    double opacity() const;

protected:
    void tap() override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QString label_;
    QString badge_;
    bool on_ = false;
    std::function<void()> action_;
    SvgIcon* icon_ = nullptr;
    GeneralText* text_ = nullptr;
    GeneralText* badgeText_ = nullptr;
    QGraphicsOpacityEffect* fade_ = nullptr;
};

} // namespace mofan
