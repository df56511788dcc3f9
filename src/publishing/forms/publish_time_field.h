#pragma once
// When a post goes out: "now" or "later" with the picked time beside it.
// "now" reports (true, none) at once, also when it is chosen already;
// "later" alone reports nothing, and a picked date and time report
// (false, "yyyy-MM-dd HH:mm:ss"). The field keeps its own choice from the
// option it was made with; the delay input is made anew from the form's
// current delayAt every time "later" is chosen.
#include "publishing/models/general_publish_time_options.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QString>
#include <QTime>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;

namespace mofan {

class AppTextField;
class GeneralText;
class PublishChoiceRow;
class TextController;
class TooltipIconButton;

using PublishTimeChanged = std::function<void(bool immediately, std::optional<QString> delayAt)>;

// The picked time of "later": its text, and a button that asks for a date
// and then a time of day. Only the button changes the value.
class PublishDelayTimeInput : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kFormat = "yyyy-MM-dd HH:mm:ss";
    static QDate firstDay() { return {2024, 1, 1}; }
    static QDate lastDay() { return {2030, 1, 1}; }

    PublishDelayTimeInput(PublishTimeChanged onChanged, std::optional<QString> initialDelayAt,
                          QWidget* parent = nullptr);

    QString text() const;
    AppTextField* input() const { return input_; }
    TooltipIconButton* pickButton() const { return pick_; }
    // The button's way in: the date dialog, then the time dialog.
    QCoro::Task<> pickTime();

private:
    PublishTimeChanged onChanged_;
    TextController* controller_ = nullptr;
    AppTextField* input_ = nullptr;
    TooltipIconButton* pick_ = nullptr;
};

class PublishTimeField : public QWidget {
    Q_OBJECT
public:
    struct Params {
        int width = 360;
        int labelWidth = 72;
        int height = 72;
        GeneralPublishTimeIIOptions option = GeneralPublishTimeIIOptions::immediately;
        std::optional<QString> delayAt {};
        PublishTimeChanged onChanged {};
    };

    explicit PublishTimeField(Params params, QWidget* parent = nullptr);

    // The delay time the form holds now; used when "later" is chosen next.
    void setDelayAt(std::optional<QString> delayAt);

    GeneralPublishTimeIIOptions option() const { return option_; }
    GeneralText* label() const { return label_; }
    PublishChoiceRow* nowRow() const { return now_; }
    PublishChoiceRow* laterRow() const { return later_; }
    // The delay input while "later" is chosen, else nullptr.
    PublishDelayTimeInput* delayInput() const { return delayInput_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void chooseNow();
    void chooseLater();
    void showOption();
    void applyTexts();

    Params params_;
    GeneralPublishTimeIIOptions option_ = GeneralPublishTimeIIOptions::immediately;
    GeneralText* label_ = nullptr;
    PublishChoiceRow* now_ = nullptr;
    PublishChoiceRow* later_ = nullptr;
    PublishDelayTimeInput* delayInput_ = nullptr;
    QHBoxLayout* row_ = nullptr;
};

} // namespace mofan
