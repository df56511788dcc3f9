/*
 * Shows an emoji picker in a floating panel at the slash menu's place and inserts the chosen emoji
 * at the editor's caret. showSlashEmojiPicker() works out the place, and open() builds the popup
 * and hands its box to an AnchoredPanelEntry, which becomes the popup's parent. The constructor
 * suspends the editor's keyboard and raises its keep-focus count; close() undoes both once,
 * whichever way the popup ends.
 */
#include "editor/slash_menu/slash_emoji_picker.h"

#include "core/storage/preferences_key_value_store.h"
#include "editor/emoji/emoji_picker.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/popover/popup_decoration.h"
#include "platform/editor/commands/text_input.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/view/overlays/selection_menu.h"

#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kSlashEmojiShadowRoom = static_cast<int>(PopupDecoration::kShadowBlur);

// The popup's top left in `window`, kept inside it.
QPoint slashEmojiTopLeft(const QWidget& window, QPoint place, bool upwards)
{
    QPoint topLeft = window.mapFromGlobal(place);
    // When opening upwards, `place` is the bottom left corner, so the popup's height is taken off.
    if (upwards)
        topLeft.ry() -= SlashEmojiPopup::kSize.height();
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow: a
    // popup 300 wide in a window of 200 gives max(0, -100) = 0 and sits at the left edge.
    topLeft.setX(std::clamp(topLeft.x(), 0, std::max(0, window.width() - SlashEmojiPopup::kSize.width())));
    topLeft.setY(std::clamp(topLeft.y(), 0, std::max(0, window.height() - SlashEmojiPopup::kSize.height())));
    return topLeft;
}

} // namespace

SlashEmojiPopup* SlashEmojiPopup::open(EditorWidget& editor, QPoint place, bool upwards,
                                       std::shared_ptr<KeyValueStore> store)
{
    QWidget* window = editor.window();
    if (!window)
        return nullptr;
    auto* popup = new SlashEmojiPopup(editor, std::move(store));
    // Clamping is done in window coordinates, but the entry wants an offset from the editor: a
    // popup at (300, 200) with the editor at (80, 50) gives (220, 150).
    const QPoint offset = slashEmojiTopLeft(*window, place, upwards) - editor.mapTo(window, QPoint(0, 0));
    const QMargins room(kSlashEmojiShadowRoom, kSlashEmojiShadowRoom, kSlashEmojiShadowRoom, kSlashEmojiShadowRoom);
    popup->entry_ = AnchoredPanelEntry::show({.anchor = &editor,
                                              .panel = popup->box_,
                                              .offset = offset,
                                              .width = kSize.width(),
                                              .height = kSize.height(),
                                              .onDismiss = [popup] { popup->close(); },
                                              .decorationMargins = room});
    if (!popup->entry()) {
        // The entry took the box with it.
        popup->box_ = nullptr;
        popup->picker_ = nullptr;
        // Gives back the keyboard and focus count taken by the constructor; the destructor's own
        // close() then returns at once.
        popup->close();
        delete popup;
        return nullptr;
    }
    // From here the entry owns the popup, so callers must not delete it.
    popup->setParent(popup->entry());
    return popup;
}

SlashEmojiPopup::SlashEmojiPopup(EditorWidget& editor, std::shared_ptr<KeyValueStore> store) : editor_(&editor)
{
    if (!store)
        store = std::make_shared<PreferencesKeyValueStore>();
    box_ = new PopupDecorationBox;
    box_->setObjectName(QStringLiteral("slashEmojiPicker"));
    auto* layout = new QVBoxLayout(box_);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    picker_ = new EmojiPickerMenu(
        std::move(store),
        [editor = QPointer<EditorWidget>(&editor)](const EmojiEntry& entry) {
            if (!editor)
                return;
            EditorState& state = editor->state();
            // With a range selected, or no selection at all, the pick inserts nothing.
            if (state.selection() && state.selection()->isCollapsed())
                insertTextAtSelection(state, entry.emoji);
        },
        [] {}, box_);
    layout->addWidget(picker_);
    EditorState& state = editor.state();
    state.suspendKeyboard();
    // The caret stays in view while the picker is used.
    state.increaseKeepFocus();
    // Closes while the editor's state can still be reached.
    connect(&editor, &EditorWidget::aboutToBeDestroyed, this, &SlashEmojiPopup::close);
}

AnchoredPanelEntry* SlashEmojiPopup::entry() const
{
    return static_cast<AnchoredPanelEntry*>(entry_.data());
}

SlashEmojiPopup::~SlashEmojiPopup()
{
    // Gone with its entry (the window closed), whose box went first: only
    // the keys go back.
    entry_ = nullptr;
    box_ = nullptr;
    picker_ = nullptr;
    close();
}

void SlashEmojiPopup::close()
{
    if (closed_)
        return;
    // Set first because close() can be entered again from the dismiss callback, the editor's
    // signal or the destructor, and the keyboard must be resumed only once.
    closed_ = true;
    if (EditorWidget* editor = editor_) {
        editor->state().resumeKeyboard();
        editor->state().decreaseKeepFocus();
        // The editor takes the focus back only if nobody has it or it is inside the picker; a
        // widget the user moved to keeps it.
        const QWidget* focused = QApplication::focusWidget();
        if (!focused || (box_ && box_->isAncestorOf(focused)))
            editor->setFocus(Qt::OtherFocusReason);
    }
    if (AnchoredPanelEntry* shown = entry()) {
        // Cleared before remove(), which can destroy this popup along with its parent entry; no
        // member is touched afterwards.
        entry_ = nullptr;
        shown->remove();
    }
}

SlashEmojiPopup* showSlashEmojiPicker(const SelectionMenu& menu, std::shared_ptr<KeyValueStore> store)
{
    QPoint place = menu.screenOffset();
    // Moves to the menu's bottom edge, so both bottoms line up: a menu at 300 with height 200
    // gives 500, and a popup 350 high then starts at 150.
    if (menu.openedUpwards())
        place.ry() += menu.height();
    return SlashEmojiPopup::open(menu.editor(), place, menu.openedUpwards(), std::move(store));
}

} // namespace mofan
