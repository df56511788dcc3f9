#pragma once
// One entry of the selection ("slash") menu: its shown name, the icon drawn
// beside it, the lower-case keywords it is also found by, what choosing it
// does, and the id an application finds it by.
#include "platform/editor/view/overlays/selection_menu_style.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace mofan {

class EditorState;
class SelectionMenu;

// The icon beside an item's name, made for the highlighted or the plain row.
using SelectionMenuIconBuilder =
    std::function<QWidget*(EditorState&, bool highlighted, const SelectionMenuStyle&, QWidget* parent)>;

struct SelectionMenuItem {
    std::function<QString()> name;
    // Empty: an empty box.
    SelectionMenuIconBuilder iconBuilder;
    QStringList keywords;
    // Runs after the menu has removed the "/" and the filter text; the menu
    // is still alive (its place on screen can be read) but already closed.
    std::function<void(EditorState&, SelectionMenu&)> handler;
    // The editor's own items carry the name of their text ("text",
    // "heading1", "image" ...); empty for others.
    QString id {};

    // Whether the lower-cased name or a keyword contains the lower-cased filter.
    bool matches(const QString& filter) const;
};

// The items that match `filter`, in their order.
std::vector<const SelectionMenuItem*> filterSelectionMenuItems(const std::vector<SelectionMenuItem>& items,
                                                               const QString& filter);

} // namespace mofan
