#pragma once
// The keyboard shortcuts page: every editor command the user can rebind with
// its binding, listed by key; a binding opens the dialog that records a new
// one, and the built-in bindings can be restored. A spinner shows while the
// list loads or saves; a failure shows its text and a retry button.
#include "records/broadcast.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace mofan {

class ShortcutsCubit;
struct CommandShortcutRow;
class TextActionButton;

class ShortcutsSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutsSettingsPage(std::shared_ptr<ShortcutsCubit> cubit, QWidget* parent = nullptr);
    ~ShortcutsSettingsPage() override;

    std::shared_ptr<ShortcutsCubit> cubit() const { return cubit_; }
    // The button showing a command's binding; null when not listed.
    TextActionButton* bindingButton(const QString& key) const;
    TextActionButton* resetButton() const { return reset_; }
    // The shown texts of the commands, in list order.
    QStringList shownKeys() const;
    bool isWaiting() const { return waiting_; }
    QString errorText() const;
    QWidget* retryButton() const { return retry_; }

    void openEditor(const CommandShortcutRow& row);

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();

    std::shared_ptr<ShortcutsCubit> cubit_;
    Subscription subscription_;
    QVBoxLayout* outer_ = nullptr;
    QWidget* body_ = nullptr;
    TextActionButton* reset_ = nullptr;
    QWidget* retry_ = nullptr;
    bool waiting_ = true;
};

} // namespace mofan
