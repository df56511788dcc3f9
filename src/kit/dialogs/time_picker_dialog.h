#pragma once
// A dialog that asks for a time of day by typing it: hours and minutes in
// 24-hour form ("HH:mm"), "取消" and "确定".
#include "kit/dialogs/dialog_card.h"

#include <QTime>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QTimeEdit;

namespace mofan {

class GeneralButton;
class GeneralText;

class TimePickerDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr const char* kDisplayFormat = "HH:mm";

    TimePickerDialog(QTime initial, std::function<void(QTime)> onConfirm, QWidget* parent = nullptr);

    QTimeEdit* timeInput() const { return input_; }
    GeneralText* title() const { return title_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* confirmButton() const { return confirm_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();

    GeneralText* title_ = nullptr;
    QTimeEdit* input_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* confirm_ = nullptr;
};

// Opens the dialog over the window of `context`: the confirmed time (whole
// minutes), or none when it was cancelled or dismissed.
QCoro::Task<std::optional<QTime>> showTimePickerDialog(QWidget* context, QTime initial);

} // namespace mofan
