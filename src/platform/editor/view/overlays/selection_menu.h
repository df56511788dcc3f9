#pragma once
// The selection ("slash") menu: a filtered list of things to insert at the
// caret. The text typed after the "/" filters it; arrow keys move the
// highlight, Enter chooses, Escape closes. While it is open the editor's own
// key handling is suspended and the menu types the filter text itself (an
// input method's composition and commit still go through the editor).
// Choosing removes the "/" and the filter text, closes the menu and runs the
// item's handler.
#include "platform/editor/model/position.h"
#include "platform/editor/view/overlays/overlay_panel.h"
#include "platform/editor/view/overlays/selection_menu_item.h"
#include "records/broadcast.h"

#include <QPointer>

#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace mofan {

class EditorWidget;
class SelectionMenuRow;

class SelectionMenu : public OverlayPanel {
    Q_OBJECT

public:
    // Opens at the caret of `editor`. `slashTyped`: the character before the
    // caret is the "/" that opened the menu (else the menu opened without
    // one, from a button). Nothing opens without a caret in a text block.
    static SelectionMenu* open(EditorWidget& editor, std::vector<SelectionMenuItem> items, SelectionMenuStyle style,
                               bool slashTyped = true);
    ~SelectionMenu() override;

    EditorWidget& editor() const { return *editor_; }
    QString filter() const;
    // The names of the shown items, top to bottom.
    QStringList shownNames() const;
    int highlighted() const { return highlighted_; }
    void setHighlighted(int index);
    // Chooses shown item `index`.
    void choose(int index);
    // Where the menu lay on screen and whether it opened upwards from the
    // caret (for what a handler opens in its place).
    QPoint screenOffset() const { return screenOffset_; }
    bool openedUpwards() const { return upwards_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    SelectionMenu(EditorWidget& editor, std::vector<SelectionMenuItem> items, SelectionMenuStyle style,
                  Position anchor, bool slashTyped);

    bool handleKey(QKeyEvent* event);
    void typeText(const QString& text);
    void deleteBackward();
    // Follows the caret and the filter; closes when the caret left the menu's text.
    void refresh();
    void rebuildRows();
    void place();
    void dismiss();

    QPointer<EditorWidget> editor_;
    std::vector<SelectionMenuItem> items_;
    SelectionMenuStyle unresolvedStyle_;
    SelectionMenuStyle style_;
    // Where the "/" (or, without one, the caret) was when the menu opened.
    Position anchor_;
    bool slashTyped_;
    std::vector<const SelectionMenuItem*> shown_;
    std::vector<SelectionMenuRow*> rows_;
    int highlighted_ = 0;
    QString lastFilter_;
    QScrollArea* scroll_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QPoint screenOffset_;
    bool upwards_ = false;
    bool dismissed_ = false;
    bool forwardingInput_ = false;
    Subscription selections_;
    Subscription transactions_;
};

} // namespace mofan
