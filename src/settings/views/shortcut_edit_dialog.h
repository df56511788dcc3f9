#pragma once
// Records a new binding for one command: the dialog holds the keyboard, each
// key press (Shift+Enter too) shows as the binding text, Enter saves it unless
// another command of the same group has it (the field says which), Enter on
// the unchanged text and Escape just close.
#include "settings/models/command_shortcut_row.h"

#include <QFrame>

#include <functional>
#include <optional>

class QLineEdit;

namespace mofan {

class GeneralText;

class ShortcutEditDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;

    struct Options {
        CommandShortcutRow row;
        // The key of the command of the same group that has the text, if any.
        std::function<std::optional<QString>(const QString& text)> conflict;
        std::function<void(const QString& text)> onSave;
    };

    explicit ShortcutEditDialog(Options options, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    // The conflict text under the field; hidden while there is none.
    GeneralText* error() const { return error_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab are keys to record, not focus moves.
    bool focusNextPrevChild(bool) override { return false; }
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
    void submit();

    Options options_;
    GeneralText* title_ = nullptr;
    QLineEdit* field_ = nullptr;
    GeneralText* error_ = nullptr;
};

} // namespace mofan
