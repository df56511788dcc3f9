/*
 * Connects one editor to its overlays and keeps track of which are open. The toolbar, find panel
 * and block actions are made once in the constructor, while the menus are made anew for each
 * opening. Requests come in through the editor's hooks, its command list, the viewport's events or
 * direct calls, and end in the show methods. Each of those closes an open menu of its own kind
 * first and remembers the new one in a guarded pointer, which turns null when the menu is deleted.
 */
#include "platform/editor/view/overlays/editor_overlays.h"

#include "platform/editor/commands/standard_command_shortcuts.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/view/overlays/block_action_host.h"
#include "platform/editor/view/overlays/color_menu.h"
#include "platform/editor/view/overlays/context_menu.h"
#include "platform/editor/view/overlays/floating_toolbar.h"
#include "platform/editor/view/overlays/link_menu.h"
#include "platform/editor/view/overlays/selection_menu.h"

#include <QContextMenuEvent>

#include <algorithm>

namespace mofan {

EditorOverlays::EditorOverlays(EditorWidget& editor, EditorOverlayOptions options)
    : QObject(&editor), editor_(&editor), options_(std::move(options))
{
    // The parameter was moved into options_ by the initializer list, so the items must be read
    // from the member.
    toolbar_ = new FloatingToolbar(editor, options_.floatingToolbarItems);
    findPanel_ = new FindPanelHost(editor, options_.findPanelBuilder);
    blockActions_ = new BlockActionHost(editor);
    QPointer<EditorOverlays> self(this);
    editor.hooks().showSlashMenu = [self](EditorState&) {
        if (self)
            self->showSelectionMenu(true);
    };
    editor.hooks().showLinkMenu = [self](EditorState&, const Selection& selection, bool isLink) {
        if (self)
            self->showLinkMenu(selection, isLink);
    };
    // The find commands, unless the editor's list has its own.
    auto& commands = editor.keyboard().commandShortcuts();
    // Without a builder open() would silently do nothing, so the command checks first and reports
    // false. The check is made when the command runs, not here.
    for (auto& command : findCommandShortcuts([self](EditorState&, bool) {
             if (!self || !self->findPanel_->hasBuilder())
                 return false;
             self->findPanel_->open();
             return true;
         })) {
        // Commands are compared by key alone, and one already in the list stays in force.
        const bool present = std::ranges::any_of(
            commands, [&](const CommandShortcut& existing) { return existing.key() == command.key(); });
        if (!present)
            commands.push_back(std::move(command));
    }
    // Watching the viewport means the event's position is already in the coordinates
    // showContextMenu() takes.
    editor.viewport()->installEventFilter(this);
}

// The overlays go with the editor (they watch its destruction); the hooks
// find this object gone.
EditorOverlays::~EditorOverlays() = default;

SelectionMenu* EditorOverlays::selectionMenu() const
{
    // A menu being closed may still exist for a while, so a set pointer alone does not mean it is
    // open.
    return selectionMenu_ && !selectionMenu_->isClosing() ? selectionMenu_.data() : nullptr;
}

LinkMenu* EditorOverlays::linkMenu() const
{
    return linkMenu_ && !linkMenu_->isClosing() ? linkMenu_.data() : nullptr;
}

LinkMenu* EditorOverlays::showLinkMenu(const Selection& selection, bool isLink)
{
    if (!editor_)
        return nullptr;
    // The old menu is closed before its pointer is overwritten, since afterwards nothing here
    // could reach it.
    if (LinkMenu* open = linkMenu())
        open->close();
    linkMenu_ = LinkMenu::show(*editor_, selection, isLink, options_.texts);
    return linkMenu_;
}

ColorMenu* EditorOverlays::colorMenu() const
{
    return colorMenu_ && !colorMenu_->isClosing() ? colorMenu_.data() : nullptr;
}

FloatingToolbar* EditorOverlays::floatingToolbar() const
{
    return toolbar_;
}

void EditorOverlays::setFloatingToolbarItems(std::vector<FloatingToolbarItem> items)
{
    // This copy has to come before the move below, which empties the parameter.
    options_.floatingToolbarItems = items;
    if (toolbar_)
        toolbar_->setItems(std::move(items));
}

ContextMenu* EditorOverlays::contextMenu() const
{
    return contextMenu_ && !contextMenu_->isClosing() ? contextMenu_.data() : nullptr;
}

ContextMenu* EditorOverlays::showContextMenu(const QPoint& point)
{
    if (!editor_)
        return nullptr;
    if (ContextMenu* open = contextMenu())
        open->close();
    // Null when every group is empty, which also clears the remembered menu.
    contextMenu_ = ContextMenu::open(*editor_, options_.contextMenu, point);
    return contextMenu_;
}

bool EditorOverlays::eventFilter(QObject* watched, QEvent* event)
{
    // With no groups the event goes on to the default handling. With groups it is consumed, even
    // if all of them are empty and no menu opens.
    if (editor_ && watched == editor_->viewport() && event->type() == QEvent::ContextMenu
        && !options_.contextMenu.empty()) {
        showContextMenu(static_cast<QContextMenuEvent*>(event)->pos());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

SelectionMenu* EditorOverlays::showSelectionMenu(bool slashTyped)
{
    if (!editor_)
        return nullptr;
    if (SelectionMenu* open = selectionMenu())
        open->close();
    selectionMenu_ = SelectionMenu::open(*editor_, options_.selectionMenuItems, options_.selectionMenuStyle, slashTyped);
    return selectionMenu_;
}

ColorMenu* EditorOverlays::showColorMenu(const Selection& selection, std::optional<QString> currentColor,
                                         bool isTextColor, bool showReset)
{
    if (!editor_)
        return nullptr;
    if (ColorMenu* open = colorMenu())
        open->close();
    // The colour is moved on, so currentColor must not be read after this call.
    colorMenu_ = ColorMenu::show(*editor_, selection, std::move(currentColor), isTextColor, showReset, options_.texts);
    return colorMenu_;
}

} // namespace mofan
