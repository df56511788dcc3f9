#pragma once
// One choice of a publish-form row: an indicator (a check box or a radio
// button), its label and a gap after it. A click on any of it calls onPressed;
// the indicator keeps showing what the caller last set, since the caller
// answers a press by setting the new state.
#include <QAbstractButton>
#include <functional>

namespace mofan {

class GeneralText;

class TappableChoice : public QAbstractButton {
    Q_OBJECT
public:
    TappableChoice(QAbstractButton* indicator, GeneralText* label, int trailingGap, std::function<void()> onPressed,
                   QWidget* parent = nullptr);

    void setShownChecked(bool checked);
    bool isShownChecked() const;
    QAbstractButton* indicator() const { return indicator_; }
    GeneralText* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QAbstractButton* indicator_;
    GeneralText* label_;
    bool shown_ = false;
};

} // namespace mofan
