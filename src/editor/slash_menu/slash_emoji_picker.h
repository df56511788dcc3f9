#pragma once
// The emoji picker that the slash menu's emoji item opens where the menu
// was: the picker with 4 px of inner spacing in a 300 x 250 box on the
// popup decoration. A pick goes in at the caret and the popup stays; a press
// outside closes it. While it is open the editor's own key handling is
// suspended.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <memory>

namespace mofan {

class AnchoredPanelEntry;
class EditorWidget;
class EmojiPickerMenu;
class KeyValueStore;
class PopupDecorationBox;
class SelectionMenu;

class SlashEmojiPopup : public QObject {
    Q_OBJECT
public:
    static constexpr QSize kSize{300, 250};
    static constexpr int kPadding = 4;

    // Opens in the window of `editor` with its top left at `place` (screen
    // coordinates), or its bottom left there when `upwards`, kept inside the
    // window. Null when the editor has no window to show it in.
    static SlashEmojiPopup* open(EditorWidget& editor, QPoint place, bool upwards, std::shared_ptr<KeyValueStore> store);
    ~SlashEmojiPopup() override;

    bool isOpen() const { return !closed_; }
    PopupDecorationBox* box() const { return box_; }
    EmojiPickerMenu* picker() const { return picker_; }
    AnchoredPanelEntry* entry() const;
    // Takes the popup down and gives the editor its keys back.
    void close();

private:
    SlashEmojiPopup(EditorWidget& editor, std::shared_ptr<KeyValueStore> store);

    QPointer<EditorWidget> editor_;
    // The AnchoredPanelEntry the box lies in.
    QPointer<QWidget> entry_;
    PopupDecorationBox* box_ = nullptr;
    EmojiPickerMenu* picker_ = nullptr;
    bool closed_ = false;
};

// Opens the popup where `menu` (closed by now) lay: its top where the
// menu's top was when the menu opened downwards, its bottom where the
// menu's bottom was when it opened upwards, its left at the menu's left.
SlashEmojiPopup* showSlashEmojiPicker(const SelectionMenu& menu, std::shared_ptr<KeyValueStore> store);

} // namespace mofan
