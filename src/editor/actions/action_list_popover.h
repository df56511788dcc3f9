#pragma once
// A list menu that opens only through its handle: one row per entry, labelled
// rows that the owner executes, rows that open a submenu to their side, and
// lines between groups. The block option menu and the table handles' menu
// are built on it.
#include "kit/menu/panel_constraints.h"
#include "kit/popover/popover_direction.h"
#include "kit/popover/popover_handle.h"
#include "kit/hover/tap_area.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace mofan {

class AnchoredPopover;
class HoverBox;
class SvgIcon;

class ActionMenuEntry {
public:
    virtual ~ActionMenuEntry();
};

// A row with an icon and a label, executed by the list's owner.
class LabeledMenuEntry : public ActionMenuEntry {
public:
    virtual QString icon() const = 0;
    virtual QString label() const = 0;
};

// A row that opens a submenu built by the entry.
class SubmenuMenuEntry : public ActionMenuEntry {
public:
    virtual QString icon() const = 0;
    virtual QString label() const = 0;
    // The submenu's content; a choice in it closes `cell` (the submenu),
    // then `list`. `context` is a widget of the menu, for the theme.
    virtual QWidget* buildSubmenu(PopoverHandle& list, PopoverHandle& cell, const QWidget* context) const = 0;
};

// A line between groups of rows.
class MenuDividerEntry : public ActionMenuEntry {};

using ActionMenuEntries = std::vector<std::shared_ptr<const ActionMenuEntry>>;

// One menu row: a 16 x 16 icon, 10 apart from the label, 20 high, with the
// hover background; the whole row taps.
class MenuItemRow : public TapArea {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 20;

    MenuItemRow(const QString& icon, const QString& label, std::function<void()> onTap, QWidget* parent = nullptr,
                int iconSize = 16);

    QString label() const { return label_; }
    SvgIcon* icon() const { return icon_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();

    QString label_;
    SvgIcon* icon_ = nullptr;
    HoverBox* hover_ = nullptr;
};

// The row of a submenu entry; it opens the submenu (to its right, top edges
// aligned) through a handle of its own.
class SubmenuEntryCell : public QWidget {
    Q_OBJECT

public:
    SubmenuEntryCell(std::shared_ptr<const SubmenuMenuEntry> entry, PopoverHandle& list, QWidget* parent = nullptr);
    ~SubmenuEntryCell() override;

    MenuItemRow* row() const { return row_; }
    PopoverHandle& submenuHandle() { return handle_; }
    AnchoredPopover* submenu() const { return popover_; }

private:
    std::shared_ptr<const SubmenuMenuEntry> entry_;
    PopoverHandle& list_;
    PopoverHandle handle_;
    MenuItemRow* row_ = nullptr;
    AnchoredPopover* popover_ = nullptr;
};

class ActionListPopover : public QWidget {
    Q_OBJECT

public:
    static inline const PanelConstraints kConstraints{
        .minWidth = 120, .maxWidth = 460, .minHeight = 0, .maxHeight = 300};

    struct Params {
        ActionMenuEntries entries;
        // The view that opens the list, given the list's handle.
        std::function<QWidget*(PopoverHandle&)> childBuilder;
        std::function<void(const LabeledMenuEntry&, PopoverHandle&)> onSelected;
        std::function<void()> onClosed;
        // Called each time the list's panel is built.
        std::function<void()> onPopupBuilder;
        PopoverDirection direction = PopoverDirection::bottomWithCenterAligned;
        QPointF offset{};
        PanelConstraints constraints = kConstraints;
    };

    explicit ActionListPopover(Params params, QWidget* parent = nullptr);
    // Closes the list when it is open.
    ~ActionListPopover() override;

    PopoverHandle& handle() { return handle_; }
    AnchoredPopover* popover() const { return popover_; }
    QWidget* child() const { return child_; }
    // The open panel's rows (MenuItemRow, SubmenuEntryCell or a line), or none.
    QList<QWidget*> rows() const;
    void setDirection(PopoverDirection direction);

private:
    QWidget* buildPopup();

    Params params_;
    PopoverHandle handle_;
    QWidget* child_ = nullptr;
    AnchoredPopover* popover_ = nullptr;
    QPointer<QWidget> rowsBox_;
};

} // namespace mofan
