#pragma once
// The read-only field that the general input dropdown shows when closed: it
// shows the text of the caller's controller (typing is not possible) and
// calls onTap when clicked.
#include "kit/inputs/input_decoration.h"
#include "kit/theme/text_style.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;

namespace mofan {

class InputDecorator;
class TextController;

class GeneralInput : public QWidget {
    Q_OBJECT
public:
    struct Params {
        TextController* controller = nullptr; // stays with the caller
        QString hint {};
        std::optional<TextStyle> hintStyle {};
        QWidget* leading = nullptr;
        QWidget* trailing = nullptr;
        std::optional<InputBorder> enabledBorder {};
        std::optional<InputBorder> focusedBorder {};
        QString errorText {};
        std::function<void()> onTap {};
    };

    explicit GeneralInput(Params params, QWidget* parent = nullptr);

    QString text() const;
    QLineEdit* field() const { return field_; }
    InputDecorator* decorator() const { return decorator_; }
    void setErrorText(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyDecoration();
    void syncText();

    Params params_;
    InputDecorator* decorator_ = nullptr;
    QLineEdit* field_ = nullptr;
};

} // namespace mofan
