#pragma once
// A settings value that opens a list of choices: a flat text button showing
// the current value; a press opens a card below it, centred, with what the
// builder makes (the builder gets a function that closes the card).
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class AnchoredPopover;
class PopoverHandle;
class TextActionButton;

class SettingsDropdownButton : public QWidget {
    Q_OBJECT
public:
    using PopupBuilder = std::function<QWidget*(std::function<void()> close)>;

    SettingsDropdownButton(const QString& label, PopupBuilder popupBuilder, QWidget* parent = nullptr);
    ~SettingsDropdownButton() override;

    TextActionButton* button() const { return button_; }
    AnchoredPopover* popover() const { return popover_; }
    void open();
    void close();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();

    std::unique_ptr<PopoverHandle> handle_;
    TextActionButton* button_ = nullptr;
    AnchoredPopover* popover_ = nullptr;
};

} // namespace mofan
