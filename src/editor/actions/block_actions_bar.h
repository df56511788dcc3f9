#pragma once
// The bar beside the block under the pointer: "+" adds an empty paragraph
// below the block (above with Alt) and opens the slash menu; the handle
// selects the whole block and opens its option menu (delete, duplicate, a
// colour or an alignment submenu by type). installBlockActions puts it, and
// the table handles' menu, on an editor's builders.
#include "editor/actions/block_options.h"
#include "kit/hover/tap_area.h"
#include "kit/theme/spacing_steps.h"
#include "platform/editor/view/block_component_builder.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace mofan {

class ActionListPopover;
class BlockActionState;
class EditorState;
class EditorWidget;
class Node;

// Opens the slash menu for the state without a typed "/".
using ShowSlashMenu = std::function<void(EditorState&)>;

// An 18 x 18 icon in the theme's icon colour with a tooltip; it taps with
// the plain arrow cursor and keeps its pointer gestures from the editor.
class BlockActionIconButton : public TapArea {
    Q_OBJECT

public:
    static constexpr int kIconSize = 18;

    BlockActionIconButton(const QString& icon, const QString& tooltip,
                          std::function<void(Qt::KeyboardModifiers)> onTap, QWidget* parent = nullptr);

protected:
    void tap() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::function<void(Qt::KeyboardModifiers)> onTap_;
    Qt::KeyboardModifiers modifiers_;
};

class AddBlockButton : public BlockActionIconButton {
    Q_OBJECT

public:
    AddBlockButton(EditorWidget& editor, const Node& node, ShowSlashMenu showSlashMenu, QWidget* parent = nullptr);

    // What a tap does, Alt held or not: the path the caret went to.
    static Path addBlock(EditorState& state, const Node& node, bool alt);

private:
    void tapped(Qt::KeyboardModifiers modifiers);

    QPointer<EditorWidget> editor_;
    const Node& node_;
    ShowSlashMenu showSlashMenu_;
};

class BlockOptionsButton : public QWidget {
    Q_OBJECT

public:
    BlockOptionsButton(EditorWidget& editor, const Node& node, BlockActionState& actionState,
                       const std::vector<OptionAction>& actions, QWidget* parent = nullptr);
    // An open menu's end runs even when the bar goes first.
    ~BlockOptionsButton() override;

    ActionListPopover* list() const { return list_; }
    BlockActionIconButton* button() const { return button_; }

private:
    void tapped();

    QPointer<EditorWidget> editor_;
    const Node& node_;
    BlockActionState& actionState_;
    std::shared_ptr<bool> menuOpen_;
    std::function<void()> menuClosed_;
    ActionListPopover* list_ = nullptr;
    BlockActionIconButton* button_ = nullptr;
};

class BlockActionsBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeadingOffset = 8;
    static constexpr int kBlockOffset = 2;
    static constexpr int kGap = spaceStep::kXs;
    // "+" and the handle, each followed by the gap.
    static constexpr int kWidth = 2 * (BlockActionIconButton::kIconSize + kGap);
    // The least margin a page leaves at its blocks' start, so that the bar
    // stands there clear of their text: the bar and a gap before it.
    static constexpr int kStartRoom = kGap + kWidth;

    BlockActionsBar(const BlockComponentContext& context, const std::vector<OptionAction>& actions,
                    ShowSlashMenu showSlashMenu, QWidget* parent = nullptr);

    AddBlockButton* addButton() const { return add_; }
    BlockOptionsButton* optionsButton() const { return options_; }
    // How far below the block's top the buttons sit: the block's top padding
    // + 8 at a heading, + 2 elsewhere, level with its first line.
    static int topOffset(const BlockComponentBuilder& builder, const Node& node);

private:
    AddBlockButton* add_ = nullptr;
    BlockOptionsButton* options_ = nullptr;
};

// The handle of a table row or column with the table menu.
class TableCellMenu : public QWidget {
    Q_OBJECT

public:
    explicit TableCellMenu(const TableMenuContext& context, QWidget* parent = nullptr);

    ActionListPopover* list() const { return list_; }
    QWidget* handleButton() const { return button_; }

private:
    ActionListPopover* list_ = nullptr;
    QWidget* button_ = nullptr;
};

// Puts the bar on every builder but "page" (blocks inside table cells show
// none) and the table menu on "table" and "table/cell".
void installBlockActions(BlockComponentBuilders& builders, ShowSlashMenu showSlashMenu);

} // namespace mofan
