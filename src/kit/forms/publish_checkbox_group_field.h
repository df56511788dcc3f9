#pragma once
// A publish-form row of check boxes under a label (by default the text of
// "platform.publish.general.settings"), 360 x 72. It shows what the caller
// gives; a click tells the option's onChanged the new value and the caller
// sets the options again.
#include "kit/forms/publish_checkbox_option.h"

#include <QList>
#include <QWidget>
#include <optional>

class QHBoxLayout;

namespace mofan {

class GeneralText;
class TappableChoice;

class PublishCheckboxGroupField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 72;

    explicit PublishCheckboxGroupField(QList<PublishCheckboxOption> options,
                                       std::optional<QString> label = std::nullopt, QWidget* parent = nullptr);

    void setOptions(QList<PublishCheckboxOption> options);
    GeneralText* label() const { return label_; }
    QList<TappableChoice*> choices() const { return choices_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    std::optional<QString> labelText_;
    GeneralText* label_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QList<PublishCheckboxOption> options_;
    QList<TappableChoice*> choices_;
};

} // namespace mofan
