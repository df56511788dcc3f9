#pragma once
// The single-line field of the find and replace bar: no visible box, the hint
// in the theme's hint colour at 70 %, and a focus node that swallows Escape
// (so Escape leaves the bar open and the text as it is). The bar gets the
// focus node through onFocusNode to give the focus back later. The field
// takes over the controller it is given.
#include <QWidget>
#include <functional>

class QLineEdit;

namespace mofan {

class FocusNode;
class InputDecorator;
class TextController;

class FindTextField : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString hint {};
        TextController* controller = nullptr; // owned by the field from now on
        std::function<void(const QString&)> onChanged {};
        std::function<void(const QString&)> onSubmitted {};
        std::function<void(FocusNode*)> onFocusNode {};
    };

    explicit FindTextField(Params params, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    FocusNode* focusNode() const { return focusNode_; }
    TextController* controller() const { return controller_; }
    InputDecorator* decorator() const { return decorator_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();

    Params params_;
    InputDecorator* decorator_ = nullptr;
    QLineEdit* field_ = nullptr;
    FocusNode* focusNode_ = nullptr;
    TextController* controller_ = nullptr;
    bool syncing_ = false;
};

} // namespace mofan
