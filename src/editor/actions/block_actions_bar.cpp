/*
 * Puts controls beside the editor's blocks and menus on its table handles. installBlockActions
 * stores factories on the builders; called with a context, they make a BlockActionsBar or a
 * TableCellMenu for that node. The plus button changes the document at once and shows the slash
 * menu from a zero timer. The options button and the table handle both wrap an ActionListPopover,
 * whose onSelected runs the chosen action and then closes the menu. For the block menu, opening
 * and closing are paired through a shared flag, so that the editor's focus count stays balanced.
 */
#include "editor/actions/block_actions_bar.h"

#include "editor/actions/action_list_popover.h"
#include "editor/actions/block_option_menus.h"
#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/popover/anchored_popover.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/editor/model/delta.h"
#include "platform/editor/model/node.h"
#include "platform/editor/model/path.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/view/overlays/block_action_state.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <numbers>

namespace mofan {

namespace {

constexpr int kTableHandleRadius = spaceStep::kXs;
constexpr int kTableHandleShadowBlur = 4; // elevation 1

const QString kAddBlockIcon = QStringLiteral("assets/icons/16x/add.svg");
const QString kDragHandleIcon = QStringLiteral("assets/icons/16x/drag_element.svg");

// Colour and alignment become entries that are given the state, because they act on it from their
// submenus; an action without a case of its own becomes a plain row, which onSelected runs later.
std::shared_ptr<const ActionMenuEntry> blockMenuEntry(OptionAction action, EditorState& state)
{
    switch (action) {
    case OptionAction::divider:
        return std::make_shared<MenuDividerEntry>();
    case OptionAction::color:
        return std::make_shared<BlockColorEntry>(state);
    case OptionAction::align:
        return std::make_shared<BlockAlignEntry>(state);
    default:
        return std::make_shared<OptionActionEntry>(action);
    }
}

// The handle of a table row or column: the drag icon on a small raised card.
class TableHandleCard : public BlockActionIconButton {
public:
    TableHandleCard(bool turned, std::function<void(Qt::KeyboardModifiers)> onTap)
        : BlockActionIconButton(kDragHandleIcon, QString(), std::move(onTap))
    {
        setObjectName(QStringLiteral("tableHandle"));
        // The base constructor has already added the icon as a child, so it can be found here;
        // 0.25 of a turn is 90 degrees, used for column handles.
        if (turned)
            findChild<SvgIcon*>()->setTurns(0.25);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(kTableHandleShadowBlur);
        shadow->setOffset(0, 1);
        shadow->setColor(themeOf(this).colorScheme().shadow);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), kTableHandleRadius, kTableHandleRadius);
        painter.fillPath(shape, themeColorsOf(this).surface);
    }
};

} // namespace

// TapArea gets an empty callback, because its own kind takes no modifiers; the overridden tap()
// calls onTap_ with them instead.
BlockActionIconButton::BlockActionIconButton(const QString& icon, const QString& tooltip,
                                             std::function<void(Qt::KeyboardModifiers)> onTap, QWidget* parent)
    : TapArea({}, parent), onTap_(std::move(onTap))
{
    setObjectName(QStringLiteral("blockActionIconButton"));
    setCursor(Qt::ArrowCursor);
    setToolTip(tooltip);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* svg = new SvgIcon(icon, QSize(kIconSize, kIconSize));
    svg->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(svg);
    setFixedSize(kIconSize, kIconSize);
}

void BlockActionIconButton::tap()
{
    if (onTap_)
        onTap_(modifiers_);
}

// The editor underneath sees none of the button's pointer gestures.
void BlockActionIconButton::mousePressEvent(QMouseEvent* event)
{
    // Stored before the base handler runs, so a tap raised inside it sees the keys held at this
    // event. The accept comes last and overrides what the base left, since an ignored mouse event
    // goes on to the parent widget.
    modifiers_ = event->modifiers();
    TapArea::mousePressEvent(event);
    event->accept();
}

void BlockActionIconButton::mouseReleaseEvent(QMouseEvent* event)
{
    modifiers_ = event->modifiers();
    TapArea::mouseReleaseEvent(event);
    event->accept();
}

void BlockActionIconButton::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

// Qt reports the second press of a double click here, and QWidget's default would pass it on to
// mousePressEvent; accepting it alone leaves that out.
void BlockActionIconButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

// The lambda takes `this` before the object is complete, which works because it runs on a later
// tap. `node` is kept by reference and must outlive the button.
AddBlockButton::AddBlockButton(EditorWidget& editor, const Node& node, ShowSlashMenu showSlashMenu, QWidget* parent)
    : BlockActionIconButton(kAddBlockIcon,
                            i18n("blockActions.addBelowTooltip") + QStringLiteral("\n")
                                + i18n("blockActions.addAboveCmd") + QStringLiteral(" ")
                                + i18n("blockActions.addAboveTooltip"),
                            [this](Qt::KeyboardModifiers modifiers) { tapped(modifiers); }, parent),
      editor_(&editor), node_(node), showSlashMenu_(std::move(showSlashMenu))
{
    setObjectName(QStringLiteral("addBlockButton"));
}

void AddBlockButton::tapped(Qt::KeyboardModifiers modifiers)
{
    if (!editor_)
        return;
    EditorState& state = editor_->state();
    addBlock(state, node_, modifiers.testFlag(Qt::AltModifier));
    // The slash menu opens once the change is drawn.
    QTimer::singleShot(0, editor_, [editor = editor_, show = showSlashMenu_] {
        if (editor && show)
            show(editor->state());
    });
}

// An empty paragraph is used as it is, even with Alt, so repeated taps on it do not pile up blank
// lines. Otherwise a paragraph goes in: for a block at path [2] a plain tap inserts at [3], while
// Alt inserts at [2] and pushes the block to [3]. A node without a delta does not count as empty,
// so it gets a new paragraph too.
Path AddBlockButton::addBlock(EditorState& state, const Node& node, bool alt)
{
    const auto delta = node.delta();
    Transaction transaction;
    Path target;
    if (node.type() == u"paragraph" && delta && delta->isEmpty()) {
        target = node.path();
    } else {
        target = alt ? node.path() : pathNext(node.path());
        transaction.insertNode(target, Node::paragraph());
    }
    transaction.setAfterSelection(Selection::collapsed({target, 0}));
    state.apply(std::move(transaction));
    return target;
}

BlockOptionsButton::BlockOptionsButton(EditorWidget& editor, const Node& node, BlockActionState& actionState,
                                       const std::vector<OptionAction>& actions, QWidget* parent)
    : QWidget(parent), editor_(&editor), node_(node), actionState_(actionState)
{
    setObjectName(QStringLiteral("blockOptionsButton"));
    EditorState& state = editor.state();
    ActionMenuEntries entries;
    for (const OptionAction action : actions)
        entries.push_back(blockMenuEntry(action, state));
    QPointer<BlockOptionsButton> self(this);
    QPointer<EditorWidget> editorRef(&editor);
    BlockActionState* bar = &actionState;
    const bool rightToLeft = editor.layoutDirection() == Qt::RightToLeft;
    // Once the close has been drawn: the block selection goes, the bar may
    // hide and the editor lets go of its focus. Also when the menu went
    // without its close callback (the bar was taken away with its block).
    menuOpen_ = std::make_shared<bool>(false);
    menuClosed_ = [editorRef, bar, open = menuOpen_] {
        // The popover's onClosed, the check in onSelected and the destructor can all call this for
        // one opening; the first call clears the flag and the others return here, so the focus
        // count drops once.
        if (!*open)
            return;
        *open = false;
        if (!editorRef)
            return;
        // `bar` is a plain pointer, so the BlockActionState has to exist until this deferred call
        // has run; the editor is checked again because it may go in between.
        QTimer::singleShot(0, editorRef, [editorRef, bar] {
            if (!editorRef)
                return;
            EditorState& editorState = editorRef->state();
            editorState.setSelectionType(std::nullopt);
            editorState.updateSelectionWithReason(std::nullopt);
            bar->setKeepShown(false);
            editorState.decreaseKeepFocus();
        });
    };
    list_ = new ActionListPopover(
        {.entries = std::move(entries),
         .childBuilder = [self](PopoverHandle&) -> QWidget* {
             return new BlockActionIconButton(
                 kDragHandleIcon,
                 i18n("document.plugins.optionAction.click") + i18n("document.plugins.optionAction.toOpenMenu"),
                 [self](Qt::KeyboardModifiers) {
                     if (self)
                         self->tapped();
                 });
         },
         .onSelected =
             [self](const LabeledMenuEntry& entry, PopoverHandle& handle) {
                 if (!self || !self->editor_)
                     return;
                 // Rows made from plain options carry an action to run; the menu is closed after
                 // it, so the action still finds the menu open.
                 if (const auto* option = dynamic_cast<const OptionActionEntry*>(&entry))
                     runBlockAction(option->action, self->editor_->state(), self->node_);
                 closePopover(handle);
                 // Deleting the block took the bar, and the menu with it.
                 if (self && !self->list_->popover()->isOpen())
                     self->menuClosed_();
             },
         .onClosed = menuClosed_,
         .onPopupBuilder =
             [editorRef, bar, open = menuOpen_] {
                 if (!editorRef)
                     return;
                 // If the panel is built again while the menu counts as open, the focus count is
                 // not raised twice, because menuClosed_ lowers it once.
                 if (!*open)
                     editorRef->state().increaseKeepFocus();
                 *open = true;
                 bar->setKeepShown(true);
             },
         .direction = rightToLeft ? PopoverDirection::rightWithCenterAligned : PopoverDirection::leftWithCenterAligned},
        this);
    button_ = static_cast<BlockActionIconButton*>(list_->child());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
}

BlockOptionsButton::~BlockOptionsButton()
{
    menuClosed_();
}

void BlockOptionsButton::tapped()
{
    if (!editor_)
        return;
    openPopover(list_->handle());
    // The whole block, to the end of its deepest last child, as a block.
    EditorState& state = editor_->state();
    // The type goes first, so the selection is already of block kind when it changes; menuClosed_
    // clears both.
    state.setSelectionType(SelectionType::block);
    state.updateSelectionWithReason(Selection{{node_.path(), 0}, blockSelectionEnd(node_)});
}

int BlockActionsBar::topOffset(const BlockComponentBuilder& builder, const Node& node)
{
    // A builder without a padding function counts as 0. A top padding of 4.5 rounds to 5, which
    // gives 13 at a heading and 7 elsewhere.
    const qreal top = builder.configuration.padding ? builder.configuration.padding(node).top() : 0;
    return qRound(top) + (node.type() == u"heading" ? kHeadingOffset : kBlockOffset);
}

BlockActionsBar::BlockActionsBar(const BlockComponentContext& context, const std::vector<OptionAction>& actions,
                                 ShowSlashMenu showSlashMenu, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("blockActionsBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, topOffset(*context.builder, *context.node), 0, 0);
    row->setSpacing(0);
    // The stretch takes the spare width and pushes the buttons to the far end of the row. From
    // there the widths are 18 + 4 + 18 + 4 = 44, which is kWidth, so a change to a gap or button
    // here needs kWidth changed too.
    row->addStretch(1);
    add_ = new AddBlockButton(*context.editor, *context.node, std::move(showSlashMenu));
    row->addWidget(add_, 0, Qt::AlignVCenter);
    row->addSpacing(kGap);
    options_ = new BlockOptionsButton(*context.editor, *context.node, *context.actionState, actions);
    row->addWidget(options_, 0, Qt::AlignVCenter);
    row->addSpacing(kGap);
}

TableCellMenu::TableCellMenu(const TableMenuContext& context, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tableCellMenu"));
    ActionMenuEntries entries;
    for (const TableOptionAction action : {TableOptionAction::addAfter, TableOptionAction::addBefore,
                                           TableOptionAction::delete_, TableOptionAction::duplicate,
                                           TableOptionAction::clear})
        entries.push_back(std::make_shared<TableActionEntry>(action));
    entries.push_back(
        std::make_shared<TableColorEntry>(*context.table, *context.state, context.position, context.direction));
    const bool column = context.direction == TableDirection::col;
    EditorState* state = context.state;
    // The path is stored, not the node, because the tree can change while the menu exists; the
    // table is looked up anew when a row is chosen.
    const Path tablePath = context.table->path();
    const int position = context.position;
    const TableDirection direction = context.direction;
    list_ = new ActionListPopover(
        {.entries = std::move(entries),
         .childBuilder = [column](PopoverHandle& handle) -> QWidget* {
             return new TableHandleCard(column, [handle = &handle](Qt::KeyboardModifiers) { openPopover(*handle); });
         },
         .onSelected =
             [state, tablePath, position, direction](const LabeledMenuEntry& entry, PopoverHandle& handle) {
                 const auto* action = dynamic_cast<const TableActionEntry*>(&entry);
                 const Node* table = state->getNodeAtPath(tablePath);
                 // With no node left at the path, or an entry of another kind, nothing is run but
                 // the menu still closes.
                 if (action && table)
                     runTableAction(action->action, *state, *table, position, direction);
                 closePopover(handle);
             },
         .onClosed = context.onClose,
         .onPopupBuilder = context.onBuild,
         .direction = column ? PopoverDirection::bottomWithCenterAligned : PopoverDirection::rightWithTopAligned},
        this);
    button_ = list_->child();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
}

void installBlockActions(BlockComponentBuilders& builders, ShowSlashMenu showSlashMenu)
{
    for (auto& [type, builder] : builders) {
        // Skipped types get none of the callbacks below, the table menu included, so "table" and
        // "table/cell" must count as types with actions to have it.
        if (!blockTypeHasActions(type))
            continue;
        builder->showActions = [](const Node& node) {
            // Looks at the direct parent alone: a paragraph right inside a cell gives false, while
            // a node without a parent gives true.
            const Node* parent = node.parent();
            return !parent || parent->type() != u"table/cell";
        };
        // By the block's own type: a block drawn by another builder (an image
        // before its block exists, as a placeholder box) keeps its entries.
        builder->actionBuilder = [showSlashMenu](const BlockComponentContext& context, QWidget* parent) -> QWidget* {
            return new BlockActionsBar(context, blockOptionActions(context.node->type()), showSlashMenu, parent);
        };
        if (type == u"table" || type == u"table/cell") {
            builder->tableMenuBuilder = [](const TableMenuContext& context, QWidget* parent) -> QWidget* {
                return new TableCellMenu(context, parent);
            };
        }
    }
}

} // namespace mofan
