#pragma once
// The callout's icon: the emoji as a flat text button that opens the emoji
// picker in a popover to its right, tops aligned. A pick goes to onSubmitted
// with the button's popover handle, so that the caller closes it.
#include "editor/emoji/emoji_models.h"
#include "kit/popover/popover_handle.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class AnchoredPopover;
class KeyValueStore;
class TextActionButton;

class EmojiIconButton : public QWidget {
    Q_OBJECT
public:
    static constexpr double kEmojiSize = 18;
    static constexpr int kMinWidth = 35;
    static constexpr QSize kPickerSize{300, 250};
    static constexpr int kPopoverMargin = 6;
    static constexpr int kWindowPadding = 8;
    static constexpr int kPickerPadding = 4;

    EmojiIconButton(QString emoji, std::shared_ptr<KeyValueStore> store,
                    std::function<void(const EmojiEntry&, PopoverHandle&)> onSubmitted, QWidget* parent = nullptr);
    ~EmojiIconButton() override;

    const QString& emoji() const { return emoji_; }
    TextActionButton* button() const { return button_; }
    AnchoredPopover* popover() const { return popover_; }
    PopoverHandle& handle() { return handle_; }

private:
    QString emoji_;
    std::shared_ptr<KeyValueStore> store_;
    std::function<void(const EmojiEntry&, PopoverHandle&)> onSubmitted_;
    PopoverHandle handle_;
    TextActionButton* button_ = nullptr;
    AnchoredPopover* popover_ = nullptr;
};

} // namespace mofan
