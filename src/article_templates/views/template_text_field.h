#pragma once
// The labelled field of the template screens: a label over an input bound to
// a caller's text, an optional length limit (held without a counter), one
// line or several, a check whose message shows under the input, and a submit
// action for Enter in a one-line field (a field of several lines takes Enter
// as a new line). Once the check has failed, it runs again on every edit, so
// the message goes as soon as the text is fixed.
#include <QWidget>

#include <functional>
#include <optional>

namespace mofan {

class AppTextField;
class FocusNode;
class GeneralText;
class TextController;

class TemplateTextField : public QWidget {
    Q_OBJECT
public:
    struct Params {
        TextController* value = nullptr; // stays with the caller
        FocusNode* focus = nullptr;      // stays with the caller; optional
        QString label {};
        QString hint {};
        std::optional<int> maxLength {};
        int lines = 1;
        // The message for a text it rejects, empty for one it takes.
        std::function<QString(const QString&)> validator {};
        std::function<void()> onSubmitted {};
    };

    explicit TemplateTextField(Params params, QWidget* parent = nullptr);

    // Runs the check: shows or clears its message; whether the text passed.
    bool validate();
    QString errorText() const;
    QString text() const;
    AppTextField* input() const { return input_; }

    // A check that rejects an empty text with `message` (spaces pass).
    static std::function<QString(const QString&)> required(const QString& message);

private:
    void showError(const QString& message);

    Params params_;
    AppTextField* input_ = nullptr;
    GeneralText* error_ = nullptr;
    bool checked_ = false;
};

// Runs the check of every TemplateTextField inside `form` (each shows its
// message); whether all passed.
bool validateTemplateFields(QWidget* form);

} // namespace mofan
