#pragma once
// The overlays of one editor, configured by the application: the selection
// ("slash") menu on "/", the floating toolbar over a selected range, the
// colour and link menus, the find panel on ctrl+f and ctrl+h, the block action
// bar on hover and the context menu on a secondary click. Made once per
// editor; it fills the editor's hooks.
#include "platform/editor/commands/context_menu_item.h"
#include "platform/editor/model/selection.h"
#include "platform/editor/view/overlays/editor_text_lookup.h"
#include "platform/editor/view/overlays/find_panel_host.h"
#include "platform/editor/view/overlays/floating_toolbar_item.h"
#include "platform/editor/view/overlays/selection_menu_item.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

namespace mofan {

class BlockActionHost;
class ColorMenu;
class ContextMenu;
class EditorWidget;
class FloatingToolbar;
class LinkMenu;
class SelectionMenu;

struct EditorOverlayOptions {
    std::vector<SelectionMenuItem> selectionMenuItems;
    SelectionMenuStyle selectionMenuStyle;
    std::vector<FloatingToolbarItem> floatingToolbarItems;
    FindPanelBuilder findPanelBuilder;
    EditorTextLookup texts;
    // Empty: no context menu.
    ContextMenuGroups contextMenu;
};

class EditorOverlays : public QObject {
    Q_OBJECT

public:
    EditorOverlays(EditorWidget& editor, EditorOverlayOptions options);
    ~EditorOverlays() override;

    // Opens the selection menu at the caret; `slashTyped` as for SelectionMenu.
    SelectionMenu* showSelectionMenu(bool slashTyped = true);
    // The open menu; none once it has closed.
    SelectionMenu* selectionMenu() const;
    ColorMenu* showColorMenu(const Selection& selection, std::optional<QString> currentColor, bool isTextColor,
                             bool showReset);
    ColorMenu* colorMenu() const;
    // The link menu for a selection inside one block (the editor's link
    // command opens it too).
    LinkMenu* showLinkMenu(const Selection& selection, bool isLink);
    LinkMenu* linkMenu() const;
    FloatingToolbar* floatingToolbar() const;
    // Shows these items from now on (the layout direction changed).
    void setFloatingToolbarItems(std::vector<FloatingToolbarItem> items);
    // Opens the context menu at `point` of the editor's viewport.
    ContextMenu* showContextMenu(const QPoint& point);
    ContextMenu* contextMenu() const;
    FindPanelHost& findPanel() const { return *findPanel_; }
    BlockActionHost& blockActions() const { return *blockActions_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<EditorWidget> editor_;
    EditorOverlayOptions options_;
    QPointer<SelectionMenu> selectionMenu_;
    QPointer<ColorMenu> colorMenu_;
    QPointer<LinkMenu> linkMenu_;
    QPointer<FloatingToolbar> toolbar_;
    QPointer<ContextMenu> contextMenu_;
    FindPanelHost* findPanel_ = nullptr;
    BlockActionHost* blockActions_ = nullptr;
};

} // namespace mofan
