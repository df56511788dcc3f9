#pragma once
// The speed mode of a topic request on a small chip: "极速" (the fast model)
// or "深度" (the deep one), with the mode's icon and a switch mark. A tap flips
// the chip's flag, then tells onChanged; nothing is requested until the user
// asks for topics.
#include "kit/hover/tap_area.h"

#include <functional>

namespace mofan {

class GeneralText;
class SvgIcon;

class TopicSpeedChip : public TapArea {
    Q_OBJECT
public:
    static inline const QString kFastLabel = QStringLiteral("极速");
    static inline const QString kDeepLabel = QStringLiteral("深度");

    // `compact`: the smaller chip of the result view's footer.
    TopicSpeedChip(bool deep, bool compact, std::function<void(bool deep)> onChanged = {}, QWidget* parent = nullptr);

    bool isDeep() const { return deep_; }
    QString label() const;

protected:
    void tap() override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void display(bool deep);

    bool deep_;
    bool compact_;
    std::function<void(bool)> onChanged_;
    SvgIcon* fastIcon_ = nullptr;
    SvgIcon* deepIcon_ = nullptr;
    SvgIcon* switch_ = nullptr;
    GeneralText* label_ = nullptr;
};

} // namespace mofan
