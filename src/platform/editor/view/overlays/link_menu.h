#pragma once
// The link menu over a selection inside one block: a field with the link's
// address (Enter sets it on the whole selection) and, for a selection that
// is a link already, an entry that removes it. While it is open the
// editor's key handling is suspended; a press outside or Escape closes it.
#include "platform/editor/model/selection.h"
#include "platform/editor/view/overlays/editor_text_lookup.h"
#include "platform/editor/view/overlays/overlay_panel.h"

#include <QPointer>

class QLineEdit;

namespace mofan {

class ColorMenuRow;
class EditorWidget;

class LinkMenu : public OverlayPanel {
    Q_OBJECT

public:
    static LinkMenu* show(EditorWidget& editor, const Selection& selection, bool isLink,
                          const EditorTextLookup& texts = {});
    ~LinkMenu() override;

    QLineEdit* addressField() const { return address_; }
    // The entry that removes the link; null when the selection is no link.
    ColorMenuRow* removeEntry() const { return remove_; }
    // Sets the address (an empty one removes the link) and closes.
    void submit(const QString& address);

private:
    LinkMenu(EditorWidget& editor, Selection selection, bool isLink, const EditorTextLookup& texts);

    QPointer<EditorWidget> editor_;
    Selection selection_;
    QLineEdit* address_ = nullptr;
    ColorMenuRow* remove_ = nullptr;
};

} // namespace mofan
