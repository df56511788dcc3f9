#pragma once
// What the generic publish-form fields share: the label over the input and
// the choice row of a radio group.
#include <QAbstractButton>
#include <functional>

namespace mofan {

class ChoiceIndicator;
class GeneralText;

// The label of a publish-form field: form-label text, at most two lines,
// never wider than `maxWidth`.
GeneralText* publishFieldLabel(const QString& text, int maxWidth, QWidget* parent = nullptr);

// One choice of a radio group: the radio mark and its text. A tap on the row
// chooses it, also when it is chosen already; a tap on the mark chooses it
// only while it is not chosen, as a radio button does. What is shown as
// chosen is what the owner last set.
class PublishChoiceRow : public QAbstractButton {
    Q_OBJECT
public:
    PublishChoiceRow(const QString& text, std::function<void()> onChoose, QWidget* parent = nullptr);

    void setChosen(bool chosen);
    bool isChosen() const { return chosen_; }
    ChoiceIndicator* mark() const { return mark_; }
    GeneralText* label() const { return label_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChoiceIndicator* mark_ = nullptr;
    GeneralText* label_ = nullptr;
    bool chosen_ = false;
    std::function<void()> onChoose_;
};

} // namespace mofan
