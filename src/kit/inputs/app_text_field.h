#pragma once
// The general text input: one line or several, an optional length limit with
// a " n/max" counter at its end, and the default outlined decoration unless
// the caller gives one.
#include "core/clock/timer_handle.h"
#include "kit/inputs/input_decoration.h"
#include "kit/theme/text_style.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace mofan {

class FocusNode;
class InputDecorator;
class TextController;

class AppTextField : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString hint {};
        std::optional<QString> initialText {};
        std::optional<TextStyle> style {};
        // Without a style: the theme's text style (following theme changes) at this size.
        std::optional<double> fontSize {};
        std::function<void(const QString&)> onChanged {};
        std::function<void()> onEditingComplete {};
        std::function<void(const QString&)> onSubmitted {};
        FocusNode* focusNode = nullptr;       // stays with the caller
        bool autofocus = false;
        std::optional<int> maxLength {};
        bool showCounter = true; // false: the limit holds without the " n/max"
        // The limit and the counter count code points instead of
        // user-perceived characters (a flag emoji counts two).
        bool countsCodePoints = false;
        TextController* controller = nullptr; // stays with the caller
        int minLines = 1;
        int maxLines = 1;
        // Several lines: as high as the text's lines, from minLines up to
        // maxLines, then it scrolls.
        bool growsWithLines = false;
        std::optional<InputDecoration> decoration {};
        bool readOnly = false;
        bool obscured = false;
    };

    explicit AppTextField(Params params, QWidget* parent = nullptr);
    ~AppTextField() override;

    QString text() const;
    TextController* controller() const;
    FocusNode* focusNode() const;
    // The text shown at the end of the field (" 3/60"), empty without a limit.
    QString counterText() const;
    QWidget* editorWidget() const;
    InputDecorator* decorator() const { return decorator_; }

    // Counts user-perceived characters, as the length limit does.
    static int characterCount(const QString& text);
    static QString firstCharacters(const QString& text, int count);
    static int codePointCount(const QString& text);
    static QString firstCodePoints(const QString& text, int count);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onEdited(const QString& text, int cursor);
    int lengthOf(const QString& text) const;
    void syncFromController();
    void updateCounter();
    void applyStyle();
    void fitLines();
    InputDecoration defaultDecoration() const;

    Params params_;
    // A caller's node or controller may be destroyed before this field.
    QPointer<FocusNode> focusNode_;
    bool ownsFocusNode_ = false;
    QPointer<TextController> controller_;
    bool ownsController_ = false;
    InputDecorator* decorator_ = nullptr;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
    QLabel* counterBelow_ = nullptr; // the counter of a caller's decoration
    bool syncing_ = false;
    bool autofocusDone_ = false;
    TimerHandle autofocus_;
};

} // namespace mofan
