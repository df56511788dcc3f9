#pragma once
// The input area at the foot of a card's run page: one large field for the
// main request, a send button that turns into a stop button while the card
// generates, and, folded under "高级选项", one control per further field of
// the card. It keeps every field's value, checks them with fixed messages and
// hands the values, in the order of the card's field definitions, to
// onSubmit. A card without any text field shows no form at all.
#include "agents_market/models/ai_card.h"
#include "agents_market/models/card_form_inputs.h"
#include "kit/hover/tap_area.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QScrollArea;
class QHBoxLayout;

namespace mofan {

class AppTextField;
class CardInputForm;
class ClockAnimation;
class FormFieldControl;
class FormFieldFrame;
class TextController;

class FormSendButton : public TapArea {
    Q_OBJECT
public:
    static constexpr int kSize = 36;

    explicit FormSendButton(std::function<void()> onPress, QWidget* parent = nullptr);
    ~FormSendButton() override;

    // "stop" while the card generates, else "send".
    QString iconKey() const { return generating_ ? QStringLiteral("stop") : QStringLiteral("send"); }
    bool isSendEnabled() const { return enabled_; }
    void setLook(bool generating, bool enabled);
    // The colour of the current look.
    QColor backgroundColor() const;
    // The colour on screen: it moves to a new look's colour over 200 ms.
    QColor shownBackgroundColor() const;
    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool generating_ = false;
    bool enabled_ = false;
    QColor fromColor_;
    std::unique_ptr<ClockAnimation> look_;
};

class FormSummaryChips : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxChipLength = 12;
    static constexpr int kCutChipLength = 10;

    explicit FormSummaryChips(QWidget* parent = nullptr);

    void setChips(const QStringList& texts);
    QStringList chipTexts() const { return texts_; }
    // The chip text shown for a full one: cut to 10 code units and "..." past 12.
    static QString shortened(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();

    QStringList texts_;
    QHBoxLayout* row_ = nullptr;
};

class CardInputForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 800;
    static constexpr int kFieldCellWidth = 320;

    struct Params {
        AICard card {};
        bool isGenerating = false;
        std::function<void(const CardFormInputs&)> onSubmit {};
        std::function<void()> onStop {};
    };

    explicit CardInputForm(Params params, QWidget* parent = nullptr);
    ~CardInputForm() override;

    void setGenerating(bool generating);
    bool isGenerating() const { return params_.isGenerating; }

    std::optional<QString> mainFieldKey() const { return mainKey_; }
    CardFormInputs values() const;
    std::optional<QString> valueOf(const QString& key) const;
    QString errorOf(const QString& key) const { return errors_.value(key); }
    bool isAdvancedOpen() const { return advancedOpen_; }
    void setAdvancedOpen(bool open);

    // What a further field's control reports: its new value, stored under
    // its key, then every field is checked again.
    void setFieldValue(const QString& key, const QString& value);

    bool validateForm();
    bool canSubmit() const;
    void submitForm();
    // Puts back the values of a run that failed, so that a retry is one press;
    // what was typed since stays.
    void restoreInputs(const CardFormInputs& inputs);
    // What a press on the send button does.
    void pressSend();

    // What a person sees; null where the card has no such part.
    bool showsForm() const { return card_ != nullptr; }
    AppTextField* mainField() const { return mainField_; }
    QString mainErrorText() const;
    FormSendButton* sendButton() const { return send_; }
    QWidget* advancedRow() const { return advancedRow_; }
    TapArea* advancedToggle() const { return toggle_; }
    FormSummaryChips* chips() const { return chips_; }
    QLabel* counter() const { return counter_; }
    QColor counterColor() const { return counterColor_; }
    QWidget* advancedPanel() const { return panel_; }
    QWidget* panelCloseButton() const { return panelClose_; }
    FormFieldFrame* fieldFrame(const QString& key) const { return frames_.value(key); }
    FormFieldControl* control(const QString& key) const { return controls_.value(key); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void initFormValues();
    void build();
    QWidget* buildCard();
    QWidget* buildPanel();
    FormFieldControl* buildControl(const AIConfig& definition);
    void redraw();
    void fitMainField();
    // The value validateForm reads: a text field's controller, else the stored entry.
    std::optional<QString> checkedValue(const AIConfig& definition) const;
    const AIConfig* mainDefinition() const;
    void setValue(const QString& key, const QString& value);
    void onMainChanged();
    bool sendEnabled() const;

    Params params_;
    std::optional<QString> mainKey_;
    QList<AIConfig> further_;
    QList<QString> valueKeys_;
    QHash<QString, QString> values_;
    QHash<QString, TextController*> controllers_;
    QHash<QString, QString> errors_;
    bool advancedOpen_ = false;
    bool submitting_ = false;

    QWidget* card_ = nullptr;
    AppTextField* mainField_ = nullptr;
    QLabel* mainError_ = nullptr;
    FormSendButton* send_ = nullptr;
    QWidget* advancedRow_ = nullptr;
    TapArea* toggle_ = nullptr;
    FormSummaryChips* chips_ = nullptr;
    QLabel* counter_ = nullptr;
    QColor counterColor_;
    QWidget* panel_ = nullptr;
    QWidget* panelClose_ = nullptr;
    QHash<QString, FormFieldFrame*> frames_;
    QHash<QString, FormFieldControl*> controls_;
};

} // namespace mofan
