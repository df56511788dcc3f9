/*
 * Joins a text button, a popover and the emoji picker into one widget. A press opens the popover
 * through handle_, which then builds its picker from store_. A pick goes to onSubmitted_ together
 * with the same handle, and nothing here closes the popover after it, so the callback has to. The
 * emoji is fixed for the widget's life; showing another one takes a new button.
 */
#include "editor/callout/emoji_icon_button.h"

#include "editor/emoji/emoji_picker.h"
#include "kit/menu/text_action_button.h"
#include "kit/popover/anchored_popover.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/app_theme_colors.h"

#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

EmojiIconButton::EmojiIconButton(QString emoji, std::shared_ptr<KeyValueStore> store,
                                 std::function<void(const EmojiEntry&, PopoverHandle&)> onSubmitted, QWidget* parent)
    : QWidget(parent), emoji_(std::move(emoji)), store_(std::move(store)), onSubmitted_(std::move(onSubmitted))
{
    setObjectName(QStringLiteral("emojiIconButton"));
    // The callbacks below hold this guarded pointer instead of `this`, so a call that comes after
    // the button is gone does nothing.
    QPointer<EmojiIconButton> self(this);
    button_ = new TextActionButton({.text = emoji_,
                                    .onPressed =
                                        [self] {
                                            // The popover is given no trigger of its own, so this
                                            // press is what opens it.
                                            if (self)
                                                openPopover(self->handle_);
                                        },
                                    .textColor = themeColorsOf(this).text,
                                    .fontSize = kEmojiSize,
                                    .fillColor = Qt::transparent,
                                    .hoverColor = Qt::transparent,
                                    .mainAxisAlignment = Qt::AlignHCenter,
                                    .constraints = {.minWidth = kMinWidth}});
    button_->setObjectName(QStringLiteral("emojiIconButtonText"));
    const QMargins cardMargin(kPopoverMargin, kPopoverMargin, kPopoverMargin, kPopoverMargin);
    popover_ = new AnchoredPopover(
        {.child = button_,
         .popupBuilder = [self]() -> QWidget* {
             if (!self)
                 return nullptr;
             auto* holder = new QWidget;
             holder->setObjectName(QStringLiteral("emojiPickerHolder"));
             auto* layout = new QVBoxLayout(holder);
             layout->setContentsMargins(kPickerPadding, kPickerPadding, kPickerPadding, kPickerPadding);
             layout->addWidget(new EmojiPickerMenu(
                 self->store_,
                 [self](const EmojiEntry& entry) {
                     if (self && self->onSubmitted_) {
                         // The copy keeps the callback alive while it runs, even if the pick leads
                         // to this button, and with it the member, being destroyed.
                         const auto onSubmitted = self->onSubmitted_;
                         onSubmitted(entry, self->handle_);
                     }
                 },
                 [] {}, holder));
             return holder;
         },
         .direction = PopoverDirection::rightWithTopAligned,
         .triggerActions = PopoverTrigger::none,
         .constraints = {.minWidth = kPickerSize.width(),
                         .maxWidth = kPickerSize.width(),
                         .minHeight = kPickerSize.height(),
                         .maxHeight = kPickerSize.height()},
         .margin = cardMargin,
         .windowPadding = QMarginsF(kWindowPadding, kWindowPadding, kWindowPadding, kWindowPadding),
         .clickHandler = PopoverClickHandler::listener,
         .handle = &handle_},
        this);
    // Without margins the size hint is that of the popover's child, and the callout reserves its
    // icon room from that hint.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(popover_);
}

EmojiIconButton::~EmojiIconButton()
{
    // Closed here because handle_ and the popover still exist in the destructor's body; the
    // members and child widgets are destroyed after it.
    closePopover(handle_);
}

} // namespace mofan
