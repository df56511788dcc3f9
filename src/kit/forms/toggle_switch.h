#pragma once
// An on/off switch: a rounded track in the primary colour while on (the
// toggle grey while off) with a round knob at the end of its state. A click
// or Space flips it and reports the new state; the owner may then set the
// state it holds (setOn does not report).
#include <QAbstractButton>
#include <QColor>

#include <functional>

namespace mofan {

class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 36;
    static constexpr int kHeight = 20;

    ToggleSwitch(bool on, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    bool isOn() const { return on_; }
    void setOn(bool on);
    // The track's colour while on; invalid: the primary colour.
    void setOnColor(const QColor& color);

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool on_;
    std::function<void(bool)> onChanged_;
    QColor onColor_;
};

} // namespace mofan
