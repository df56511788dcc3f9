#pragma once
// The editor's context menu: the application's groups of items (copy, paste,
// cut ...) with a line between groups, opened at the pointer by a secondary
// click. Choosing an item closes the menu and runs the item on the editor's
// state; a press outside or Escape closes it.
#include "platform/editor/commands/context_menu_item.h"
#include "platform/editor/view/overlays/overlay_panel.h"

#include <QPointer>

namespace mofan {

class EditorWidget;

class ContextMenu : public OverlayPanel {
    Q_OBJECT

public:
    // Opens at `point` (in the editor's viewport); nothing opens without items.
    static ContextMenu* open(EditorWidget& editor, const ContextMenuGroups& groups, const QPoint& point);
    ~ContextMenu() override;

    // The shown labels, top to bottom, with "|" for each line between groups.
    QStringList shownLabels() const;
    // Chooses the item with this label.
    bool choose(const QString& label);

private:
    ContextMenu(EditorWidget& editor, const ContextMenuGroups& groups);

    QPointer<EditorWidget> editor_;
    std::vector<std::pair<QString, std::function<void(EditorState&)>>> rows_;
};

} // namespace mofan
