#pragma once
// A one-line text field whose focus node consumes Escape, so that Escape typed
// in it neither closes the dialog or menu around it nor fires their
// shortcuts; every other key passes as usual.
#include "kit/inputs/input_decoration.h"
#include "kit/theme/text_style.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;

namespace mofan {

class FocusNode;
class InputDecorator;

class EscapeTrapTextField : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString initialText {};
        std::optional<InputDecoration> decoration {};
        std::optional<TextStyle> style {};
        std::function<void(const QString&)> onChanged {};
        std::function<void(FocusNode*)> onFocusNode {};
    };

    explicit EscapeTrapTextField(Params params, QWidget* parent = nullptr);

    QString text() const;
    QLineEdit* field() const { return field_; }
    FocusNode* focusNode() const { return focusNode_; }

    // The key handler of the trapping focus node: Escape pressed is handled.
    static void trapEscape(FocusNode* node);

private:
    Params params_;
    InputDecorator* decorator_ = nullptr;
    QLineEdit* field_ = nullptr;
    FocusNode* focusNode_ = nullptr;
};

} // namespace mofan
