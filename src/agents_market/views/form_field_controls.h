#pragma once
// The controls of a card form's further fields, one per field kind, each in
// the shared FormFieldFrame (label, required mark, description tooltip,
// message). The controls hold no values: text controls edit the form's
// TextController, the others show the value the form gives and report a new
// one through onChanged; the form stores it, checks and redraws.
#include "agents_market/models/ai_config.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QSlider;


namespace mofan {

class AppTextField;
class GeneralButton;
class TapArea;
class TextController;

using FormFieldChanged = std::function<void(const QString&)>;

class FormFieldFrame : public QWidget {
    Q_OBJECT
public:
    FormFieldFrame(const AIConfig& definition, QWidget* child, QWidget* parent = nullptr);

    // Shown under the control; empty hides the row.
    void setError(const QString& error);
    QString error() const;
    QString labelText() const;
    QWidget* child() const { return child_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    QLabel* label_ = nullptr;
    QWidget* child_ = nullptr;
    QWidget* errorRow_ = nullptr;
    QLabel* errorText_ = nullptr;
};

// A control that the form redraws after every change.
class FormFieldControl : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Shows the form's current value (the controller's text or `value`).
    virtual void redraw(const QString& value) { Q_UNUSED(value); }
};

class TextFieldControl : public FormFieldControl {
    Q_OBJECT
public:
    TextFieldControl(const AIConfig& definition, TextController* controller, FormFieldChanged onChanged,
                     QWidget* parent = nullptr);

    AppTextField* field() const { return field_; }
    // The small close icon at the end; shown while the text is not empty.
    QWidget* clearButton() const;
    void redraw(const QString& value) override;

private:
    AppTextField* field_ = nullptr;
    TapArea* clear_ = nullptr;
    QPointer<TextController> controller_;
    FormFieldChanged onChanged_;
};

class RichTextFieldControl : public FormFieldControl {
    Q_OBJECT
public:
    RichTextFieldControl(const AIConfig& definition, TextController* controller, FormFieldChanged onChanged,
                         QWidget* parent = nullptr);

    AppTextField* field() const { return field_; }
    QWidget* clearButton() const;
    bool isSingleLine() const;
    // "n/max", n in UTF-16 code units, and its colour.
    QString counterText() const;
    QColor counterColor() const;
    void redraw(const QString& value) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    AIConfig definition_;
    AppTextField* field_ = nullptr;
    TapArea* clear_ = nullptr;
    QLabel* counter_ = nullptr;
    QColor counterColor_;
    QPointer<TextController> controller_;
    FormFieldChanged onChanged_;
};

class SliderFieldControl : public FormFieldControl {
    Q_OBJECT
public:
    SliderFieldControl(const AIConfig& definition, const QString& value, FormFieldChanged onChanged,
                       QWidget* parent = nullptr);

    QSlider* slider() const { return slider_; }
    // The middle label: the value rounded to no decimals.
    QString valueText() const;
    void redraw(const QString& value) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyStyle();

    AIConfig definition_;
    QSlider* slider_ = nullptr;
    QLabel* minLabel_ = nullptr;
    QLabel* valueLabel_ = nullptr;
    QLabel* maxLabel_ = nullptr;
    bool showing_ = false;
    FormFieldChanged onChanged_;
};

class NumberFieldControl : public FormFieldControl {
    Q_OBJECT
public:
    NumberFieldControl(const AIConfig& definition, TextController* controller, FormFieldChanged onChanged,
                       QWidget* parent = nullptr);

    QLineEdit* edit() const { return edit_; }
    GeneralButton* minusButton() const { return minus_; }
    GeneralButton* plusButton() const { return plus_; }
    void redraw(const QString& value) override;

private:
    void onEdited(const QString& text);
    void step(int delta);
    void show(const QString& text);

    AIConfig definition_;
    QLineEdit* edit_ = nullptr;
    GeneralButton* minus_ = nullptr;
    GeneralButton* plus_ = nullptr;
    QPointer<TextController> controller_;
    FormFieldChanged onChanged_;
};

class SingleSelectFieldControl : public FormFieldControl {
    Q_OBJECT
public:
    static constexpr int kMaxCells = 5;
    static constexpr int kMenuMaxHeight = 300;

    SingleSelectFieldControl(const AIConfig& definition, const QString& value, FormFieldChanged onChanged,
                             QWidget* parent = nullptr);

    bool isDropdown() const { return dropdown_ != nullptr; }
    // The option cells of a short list, in option order.
    QList<TapArea*> cells() const { return cells_; }
    // The dropdown box of a long list and the text it shows.
    TapArea* dropdown() const { return dropdown_; }
    QString dropdownText() const;
    void openMenu();
    // The open menu, or nullptr; its rows in option order.
    QWidget* menu() const { return menu_.data(); }
    QList<TapArea*> menuRows() const { return menu_ ? menuRows_ : QList<TapArea*>(); }
    QString value() const { return value_; }
    void redraw(const QString& value) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void choose(const QString& optionValue);
    void applyColors();

    QFrame* cellBox_ = nullptr;
    AIConfig definition_;
    QString value_;
    QList<TapArea*> cells_;
    TapArea* dropdown_ = nullptr;
    QPointer<QFrame> menu_;
    QList<TapArea*> menuRows_;
    FormFieldChanged onChanged_;
};

} // namespace mofan
