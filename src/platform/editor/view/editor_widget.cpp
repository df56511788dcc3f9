/*
 * Shows a document as a scrolling column of block widgets and turns pointer, key and input method
 * events into selections and edits of the shared state. Each top-level node has a slot whose
 * height is an estimate until its component is built and measured; the slots' tops are running
 * sums, recomputed on demand once marked dirty. A transaction first brings slots and components in
 * line with the document, then a relayout builds blocks near the view, drops distant ones, sets
 * the scroll range and places the rest. Scrolling and resizing end in that same relayout.
 */
#include "platform/editor/view/editor_widget.h"

#include "kit/theme/spacing_steps.h"
#include "platform/editor/commands/standard_character_shortcuts.h"
#include "platform/editor/commands/standard_command_shortcuts.h"
#include "platform/editor/commands/text_input.h"
#include "platform/editor/model/node.h"
#include "platform/editor/view/block_component.h"
#include "platform/editor/view/component_builder.h"
#include "platform/editor/view/placeholder_block_component.h"
#include "platform/editor/view/standard_block_builders.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace mofan {

namespace {

// Blocks this far (in viewport heights) above and below the visible area are
// laid out ahead; built ones farther away than the keep distance are dropped.
constexpr double kAheadScreens = 0.5;
constexpr double kKeepScreens = 2;
// Bounds both the rounds in relayout() and the passes in layoutAround(), so heights that keep
// changing cannot loop forever: at most 4 * 4 = 16 passes in one relayout.
constexpr int kRelayoutPasses = 4;
constexpr int kScrollStep = 40;
constexpr int kCaretMargin = spaceStep::kSm;

// The node before this one is the deepest last descendant of its previous sibling, or else its
// parent. If [1] has children [1,0] and [1,1], the node before [2] is [1,1]. The root does not
// count as a block, so the first block has none before it.
Node* previousInDocumentOrder(const Node& node)
{
    if (Node* previous = node.previous()) {
        while (previous->childCount() > 0)
            previous = previous->lastChild();
        return previous;
    }
    Node* parent = node.parent();
    return parent && parent->parent() ? parent : nullptr;
}

// Skips nodes without a delta, which have no text for a caret to stand in. Null when no text is
// left in that direction.
Node* adjacentTextNode(const Node& from, int direction)
{
    Node* node = direction > 0 ? from.nextInDocumentOrder() : previousInDocumentOrder(from);
    while (node && !node->hasDelta())
        node = direction > 0 ? node->nextInDocumentOrder() : previousInDocumentOrder(*node);
    return node;
}

} // namespace

// An empty builder map selects the standard builders. The hooks are filled in before the shortcut
// lists are made from them, and the style is resolved before syncTopLevel(), whose height
// estimates read it. No relayout is asked for here, so the slots start with estimates.
EditorWidget::EditorWidget(EditorState& state, BlockComponentBuilders builders, QWidget* parent)
    : QAbstractScrollArea(parent),
      state_(state),
      builders_(builders.empty() ? standardBlockComponentBuilders() : std::move(builders)),
      placeholderBuilder_(std::make_shared<ComponentBuilder<PlaceholderBlockComponent>>()),
      hooks_(std::make_shared<EditorCommandHooks>())
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::IBeamCursor);
    // Without tracking, Qt sends moves only while a button is down, and hovering would go
    // unnoticed.
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(kScrollStep);

    hooks_->positionOnAdjacentLine = [this](const Position& from, int direction) {
        return adjacentLinePosition(from, direction);
    };
    hooks_->scrollByPage = [this](int direction) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + direction * viewport()->height());
    };
    hooks_->writeClipboard = [](const QString& plainText, const QString& html) {
        auto* data = new QMimeData;
        data->setText(plainText);
        if (!html.isEmpty())
            data->setHtml(html);
        // The clipboard takes ownership of the data.
        QGuiApplication::clipboard()->setMimeData(data);
    };
    hooks_->readClipboardText = [] { return QGuiApplication::clipboard()->text(); };
    hooks_->readClipboardHtml = [] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasHtml() ? data->html() : QString();
    };
    hooks_->openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    keyboard_ = std::make_unique<EditorKeyboard>(state_, standardCharacterShortcuts(hooks_),
                                                 standardCommandShortcuts(hooks_));
    state_.setScrollService(this);
    transactions_ = state_.transactionStream().listen([this](const TransactionEvent& event) { onTransaction(event); });
    selections_ = state_.selectionChanges().listen([this](const std::optional<Selection>&) { onSelection(); });

    resolvedStyle_ = style_.resolved(this);
    syncTopLevel();
}

EditorWidget::~EditorWidget()
{
    // Sent first, while components, slots and subscriptions are all still in place for the
    // listeners.
    Q_EMIT aboutToBeDestroyed();
    // Helpers that watch the editor (overlays, the find panel's host) go
    // while it is still an EditorWidget: QObject would delete them after
    // this body, from where they could only reach a plain QWidget.
    QList<QPointer<QObject>> helpers;
    for (QObject* child : children())
        if (!child->isWidgetType() && !qobject_cast<QLayout*>(child))
            helpers.append(child);
    // Deleting one helper may delete another in the list; the QPointer is null by then, and
    // deleting null does nothing.
    for (const QPointer<QObject>& helper : helpers)
        delete helper.data();
    // No change of the document or selection may call back into the editor from here on.
    transactions_.cancel();
    selections_.cancel();
    // Another editor may have taken over as scroll service in the meantime; its registration
    // stays.
    if (state_.scrollService() == this)
        state_.setScrollService(nullptr);
    // Components unregister themselves: they go while the registry still
    // exists, those waiting for a deferred delete too.
    for (Slot& slot : slots_)
        slot.component = nullptr;
    // Direct children only: each deletes the components nested in it, so a list of all descendants
    // would come to hold freed pointers.
    qDeleteAll(viewport()->findChildren<BlockComponent*>(Qt::FindDirectChildrenOnly));
}

void EditorWidget::setEditorStyle(EditorStyle style)
{
    style_ = std::move(style);
    restyle();
}

// Colours, fonts and padding may all differ now, so each height counts as unmeasured. The old
// heights stay in the slots as estimates until relayout() measures the built blocks again.
void EditorWidget::restyle()
{
    resolvedStyle_ = style_.resolved(this);
    for (Slot& slot : slots_) {
        slot.measured = false;
        if (slot.component)
            slot.component->styleChanged();
    }
    topsDirty_ = true;
    relayout();
    viewport()->update();
}

// --- blocks ---

const BlockComponentBuilder& EditorWidget::builderFor(const Node& node) const
{
    // A type without a builder, a null builder and a node that fails the builder's validation all
    // end at the placeholder, so there is a component for any node.
    const auto found = builders_.find(node.type());
    if (found != builders_.end() && found->second && found->second->validate(node))
        return *found->second;
    return *placeholderBuilder_;
}

BlockComponent* EditorWidget::componentFor(const Node& node) const
{
    const auto found = components_.find(&node);
    return found == components_.end() ? nullptr : found->second;
}

void EditorWidget::registerComponent(BlockComponent* component)
{
    components_[&component->node()] = component;
}

void EditorWidget::unregisterComponent(BlockComponent* component)
{
    const auto found = components_.find(&component->node());
    // Erased only if the entry still names this component. A released component is deleted later,
    // and by then a new one may be registered for the same node.
    if (found != components_.end() && found->second == component)
        components_.erase(found);
    if (compositionComponent_ == component)
        compositionComponent_ = nullptr;
}

BlockComponent* EditorWidget::buildComponent(Node& node, BlockComponent* parentComponent, QWidget* parentWidget)
{
    const BlockComponentBuilder& builder = builderFor(node);
    const BlockComponentContext context{this, &node, parentComponent, &builder};
    BlockComponent* component = builder.build(context, parentWidget);
    // A child widget added to a parent that is already visible stays hidden until it is shown.
    component->show();
    return component;
}

void EditorWidget::releaseComponent(BlockComponent* component)
{
    // The component may be inside its own event handler (a to-do's box that
    // was clicked): it leaves the registry now and goes once control returns.
    const auto forget = [this](auto& self, BlockComponent* c) -> void {
        unregisterComponent(c);
        for (BlockComponent* child : c->childComponents())
            self(self, child);
    };
    // The nested components leave the registry as well, or componentFor() would go on returning
    // them until the deferred delete runs.
    forget(forget, component);
    component->hide();
    component->deleteLater();
}

// Makes sure a node has a component even far outside the view. For a nested node the whole
// top-level block around it is built, and the node is then looked up again. Null for the root, for
// a path beyond the slots, or when the built block made no component for the node. A later
// relayout may drop the block again, so the pointer should not be kept.
BlockComponent* EditorWidget::ensureComponent(const Node& node)
{
    if (BlockComponent* component = componentFor(node))
        return component;
    const Path path = node.path();
    if (path.empty() || path.front() >= static_cast<int>(slots_.size()))
        return nullptr;
    const int index = path.front();
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (!slot.component) {
        slot.component = buildComponent(*slot.node, nullptr, viewport());
        const int height = slot.component->heightAt(contentWidth());
        // The blocks below move only if the measured height differs from the one the slot had.
        if (height != slot.height)
            topsDirty_ = true;
        slot.height = height;
        slot.measured = true;
        refreshTops();
        // Placed at once, since callers map coordinates through the component straight away and
        // cannot wait for the next relayout.
        slot.component->place(QRect(qRound(resolvedStyle_.padding.left()),
                                    tops_[static_cast<std::size_t>(index)] - verticalScrollBar()->value(),
                                    contentWidth(), slot.height));
    }
    return componentFor(node);
}

int EditorWidget::blockTop(int index)
{
    refreshTops();
    // One index past the last slot is allowed and gives the bottom of the last block, as tops_ has
    // one entry more than slots_.
    return tops_[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(slots_.size())))];
}

int EditorWidget::contentHeight()
{
    refreshTops();
    // The last top already includes the padding above. With 10 above, blocks of 300 in all, a
    // footer of 40 and 20 below, the result is 310 + 40 + 20 = 370.
    return tops_.back() + footerHeight_ + qRound(resolvedStyle_.padding.bottom());
}

void EditorWidget::setFooterHeight(int height)
{
    footerHeight_ = std::max(0, height);
    relayout();
}

int EditorWidget::estimatedHeight(const Node& node) const
{
    // One line of text in its padding; the real height comes with the layout.
    const qreal line = resolvedStyle_.scaledFontSize() * resolvedStyle_.lineHeight;
    // At font size 16, scale 1 and line height 1.5 this gives 24 + 10 = 34, and 50 for a heading.
    int height = qRound(line) + 10;
    if (node.type() == u"heading")
        height += 16;
    return height;
}

int EditorWidget::contentWidth() const
{
    const int width = viewport()->width() - qRound(resolvedStyle_.padding.left() + resolvedStyle_.padding.right());
    // At least 1, so a viewport narrower than its padding still gives the blocks a usable width.
    return std::max(1, width);
}

// Matches the slots to the root's children by node address. From A B C D to A C X D, the head is A
// and the tail is D. In the middle, C moves over with its component and height, X gets a new slot
// with an estimate, and B is left behind and its component released.
void EditorWidget::syncTopLevel()
{
    const Node& root = state_.document().root();
    const auto& children = root.children();
    const std::size_t count = children.size();
    // Most changes touch one place: keep the common head and tail as they are.
    std::size_t head = 0;
    while (head < slots_.size() && head < count && slots_[head].node == children[head].get())
        ++head;
    std::size_t tail = 0;
    // The tail may use only what the head left over, so no slot or child is counted twice. When A
    // B becomes A, the head takes the only child and the tail stays 0.
    while (tail < slots_.size() - head && tail < count - head
           && slots_[slots_.size() - 1 - tail].node == children[count - 1 - tail].get())
        ++tail;
    // A block moved within the middle keeps its component and height.
    std::unordered_map<const Node*, std::size_t> previous;
    for (std::size_t j = head; j < slots_.size() - tail; ++j)
        previous.emplace(slots_[j].node, j);
    std::vector<Slot> middle;
    middle.reserve(count - tail - head);
    for (std::size_t i = head; i < count - tail; ++i) {
        Node* node = children[i].get();
        const auto found = previous.find(node);
        if (found == previous.end()) {
            middle.push_back(Slot{node, nullptr, estimatedHeight(*node), false});
            continue;
        }
        Slot& old = slots_[found->second];
        middle.push_back(old);
        // The emptied slot keeps the loop below from releasing a component that now belongs to the
        // new slot.
        old.component = nullptr;
        old.node = nullptr;
    }
    for (std::size_t j = head; j < slots_.size() - tail; ++j) {
        if (slots_[j].component)
            releaseComponent(slots_[j].component);
        // Only addresses are compared, so this does not depend on the removed node still existing.
        // Without it hovered_ would go on pointing at a node that has left the document.
        if (slots_[j].node && slots_[j].node == hovered_)
            setHovered(nullptr);
    }
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(head),
                 slots_.end() - static_cast<std::ptrdiff_t>(tail));
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(head), middle.begin(), middle.end());
    topsDirty_ = true;
}

void EditorWidget::syncAllChildren()
{
    for (Slot& slot : slots_) {
        if (slot.component)
            slot.component->followChildren();
    }
}

// Fills tops_ with the content y of each slot, plus a last entry for the bottom of the blocks. Top
// padding 8 and heights 30 and 50 give 8, 38, 88. The size check notices only a changed number of
// slots; code that changes a height has to set topsDirty_ itself.
void EditorWidget::refreshTops()
{
    if (!topsDirty_ && tops_.size() == slots_.size() + 1)
        return;
    tops_.resize(slots_.size() + 1);
    int y = qRound(resolvedStyle_.padding.top());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        tops_[i] = y;
        y += slots_[i].height;
    }
    tops_.back() = y;
    topsDirty_ = false;
}

int EditorWidget::slotAt(int contentY)
{
    refreshTops();
    if (slots_.empty())
        return 0;
    // The last slot whose top is at or above contentY. With tops 8, 38, 88 the search leaves out
    // the 88: y 40 gives slot 1, y 200 also slot 1, and y 3 is held at slot 0. Without slots the
    // result is 0 as well, which is no valid index, so callers check for that case.
    const auto it = std::upper_bound(tops_.begin(), tops_.end() - 1, contentY);
    return std::max(0, static_cast<int>(it - tops_.begin()) - 1);
}

void EditorWidget::blockLayoutInvalidated()
{
    // Many blocks can report a change in one go and cause a single relayout. Reports made during a
    // relayout are dropped, as it is measuring the blocks already.
    if (relayoutPending_ || inRelayout_)
        return;
    relayoutPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct relayout() in the meantime clears the flag, and the queued call then has
            // nothing to do.
            if (relayoutPending_)
                relayout();
        },
        Qt::QueuedConnection);
}

void EditorWidget::relayout()
{
    // Moving the scroll bar or changing its range below can come back here through
    // scrollContentsBy(); the flag stops that recursion.
    if (inRelayout_)
        return;
    inRelayout_ = true;
    relayoutPending_ = false;
    const int width = contentWidth();
    // Text wraps differently at another width, so no earlier measurement holds.
    if (width != laidOutWidth_) {
        for (Slot& slot : slots_)
            slot.measured = false;
        laidOutWidth_ = width;
    }
    QScrollBar* bar = verticalScrollBar();
    // The wanted offset is kept apart from the bar, whose own value setRange() may clamp while the
    // layout is still being worked out.
    int scroll = bar->value();
    // When the content shrank below the view, lay out again where the view
    // ends up.
    for (int round = 0; round < kRelayoutPasses; ++round) {
        scroll = layoutAround(scroll, width);
        updateScrollRange();
        // If the offset is 900 and the content now allows only 500, the next round builds and
        // measures the blocks around 500.
        const int clamped = std::clamp(scroll, 0, bar->maximum());
        if (clamped == scroll)
            break;
        scroll = clamped;
    }
    if (bar->value() != scroll)
        bar->setValue(scroll);
    // Comes last, because the positions depend on the final offset and on the final heights.
    placeVisible();
    inRelayout_ = false;
}

// Builds and measures the blocks around the given offset, releases distant ones and returns the
// offset to show, which differs when blocks above the view changed height. It does not touch the
// scroll bar; relayout() clamps and applies the result.
int EditorWidget::layoutAround(int scroll, int width)
{
    const int viewHeight = std::max(1, viewport()->height());
    refreshTops();
    // Blocks above the view that change height must not move what is shown.
    const int anchor = slots_.empty() ? 0 : slotAt(scroll);
    // The distance from the top of the first visible block to the top of the view. At offset 500
    // with that block at 480 it is 20; if blocks above grow by 30, the block moves to 510 and the
    // offset becomes 530.
    const int anchorDelta = slots_.empty() ? 0 : scroll - tops_[static_cast<std::size_t>(anchor)];

    for (int pass = 0; pass < kRelayoutPasses; ++pass) {
        refreshTops();
        bool changed = false;
        const int from = scroll - static_cast<int>(viewHeight * kAheadScreens);
        const int to = scroll + viewHeight + static_cast<int>(viewHeight * kAheadScreens);
        // The tops stay as they were at the start of the pass while heights change, so the set of
        // blocks in range can be off. Another pass follows with fresh tops until no height
        // changes. For a view 800 high the range runs from 400 above it to 400 below it.
        for (int i = slotAt(from); i < static_cast<int>(slots_.size()) && tops_[static_cast<std::size_t>(i)] < to; ++i) {
            Slot& slot = slots_[static_cast<std::size_t>(i)];
            if (!slot.component)
                slot.component = buildComponent(*slot.node, nullptr, viewport());
            const int height = slot.component->heightAt(width);
            changed = changed || height != slot.height;
            slot.height = height;
            slot.measured = true;
        }
        if (!changed)
            break;
        topsDirty_ = true;
        refreshTops();
        if (!slots_.empty())
            scroll = std::max(0, tops_[static_cast<std::size_t>(anchor)] + anchorDelta);
    }

    // Built blocks elsewhere: measured again when stale, dropped when far away.
    const int keepFrom = scroll - static_cast<int>(viewHeight * kKeepScreens);
    // The keep range is wider than the range built ahead, 1600 against 400 for a view 800 high, so
    // scrolling back and forth a little does not drop and rebuild the same blocks.
    const int keepTo = scroll + viewHeight + static_cast<int>(viewHeight * kKeepScreens);
    const BlockComponent* caret = caretComponent();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (!slot.component)
            continue;
        const bool far = tops_[i] + slot.height < keepFrom || tops_[i] > keepTo;
        // The block with the caret stays built at any distance. inputMethodQuery() looks it up
        // without building it and would otherwise have no caret rectangle to report.
        const bool holdsCaret = caret && (caret == slot.component || slot.component->isAncestorOf(caret));
        if (far && !holdsCaret && !slot.component->keepAlive()) {
            // The slot keeps its last height, so the blocks below stay where they are when the
            // widget goes.
            releaseComponent(slot.component);
            slot.component = nullptr;
            continue;
        }
        if (!slot.component->layoutValid() || !slot.measured) {
            const int height = slot.component->heightAt(width);
            if (height != slot.height)
                topsDirty_ = true;
            slot.height = height;
            slot.measured = true;
        }
    }
    refreshTops();
    return scroll;
}

// Moves every built component, those outside the view too, from content to viewport coordinates.
// It reads tops_ without refreshing it, so it relies on relayout() having done that before.
void EditorWidget::placeVisible()
{
    const int scroll = verticalScrollBar()->value();
    const int left = qRound(resolvedStyle_.padding.left());
    const int width = contentWidth();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (slot.component)
            slot.component->place(QRect(left, tops_[i] - scroll, width, slot.height));
    }
}

void EditorWidget::updateScrollRange()
{
    const int viewHeight = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewHeight);
    // While the blocks fit, the room below them is the tap area already: the
    // footer adds scroll room (and a scroll bar) only once they overflow.
    refreshTops();
    // In a view 800 high with no bottom padding and a footer of 200, blocks ending at 700 give no
    // scrolling. Blocks ending at 850 give a maximum of 850 + 200 - 800 = 250.
    const bool blocksFit = tops_.back() + qRound(resolvedStyle_.padding.bottom()) <= viewHeight;
    const int maximum = blocksFit ? 0 : std::max(0, contentHeight() - viewHeight);
    if (bar->maximum() != maximum)
        bar->setRange(0, maximum);
}

bool EditorWidget::caretShown() const
{
    return caretBlinkOn_ && (hasFocus() || state_.keepsFocus());
}

void EditorWidget::setCaretBlinkOn(bool on)
{
    if (on == caretBlinkOn_)
        return;
    caretBlinkOn_ = on;
    // Only what shows the caret is painted again, not a whole long block.
    if (BlockComponent* component = caretComponent())
        component->selectionChanged();
}

// --- events ---

bool EditorWidget::event(QEvent* event)
{
    // The resolved style holds copies of theme colours and has to be made again. The event still
    // goes on to the base class below.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::LayoutDirectionChange)
        restyle();
    if (event->type() == QEvent::ShortcutOverride && !state_.keyboardSuspended()) {
        // Keys the editor's commands take (ctrl+z, ctrl+a ...) reach it
        // before window-wide shortcuts.
        auto* key = static_cast<QKeyEvent*>(event);
        if (const auto binding = KeyBinding::fromKeyPress(key->key(), key->modifiers())) {
            const auto& commands = keyboard_->commandShortcuts();
            if (std::any_of(commands.begin(), commands.end(),
                            [&](const CommandShortcut& command) { return command.respondsTo(*binding); })) {
                // Qt then delivers the key as an ordinary key press, which keyPressEvent()
                // handles, instead of triggering the shortcut.
                event->accept();
                return true;
            }
        }
    }
    return QAbstractScrollArea::event(event);
}

void EditorWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void EditorWidget::scrollContentsBy(int, int)
{
    // relayout() moves the bar itself and places the blocks afterwards. Any other scroll, by
    // wheel, page command or jump, needs blocks built and placed for the new offset.
    if (!inRelayout_)
        relayout();
    viewport()->update();
}

void EditorWidget::paintEvent(QPaintEvent* event)
{
    // What an opaque block (a code block's box) covers anyway is not filled
    // beneath it first.
    QRegion exposed = event->region();
    for (const Slot& slot : slots_) {
        if (!slot.component || !slot.component->isVisible())
            continue;
        // The rectangle is in the block's own coordinates, and its position moves it into those of
        // the viewport being painted.
        const QRect opaque = slot.component->opaqueRect();
        if (!opaque.isEmpty())
            exposed -= opaque.translated(slot.component->pos());
    }
    QPainter painter(viewport());
    for (const QRect& rect : exposed)
        painter.fillRect(rect, resolvedStyle_.background);
}

void EditorWidget::onTransaction(const TransactionEvent& event)
{
    bool structural = false;
    bool topLevel = false;
    for (const Operation& operation : event.transaction->operations()) {
        const auto kind = operation.kind();
        if (kind == Operation::Kind::insertNodes || kind == Operation::Kind::deleteNodes) {
            structural = true;
            // A path with one step names a child of the root, and only those have slots.
            topLevel = topLevel || operation.path().size() == 1;
        }
    }
    // The slots come first: the refreshes below and the relayout then work on the nodes the
    // document has now, and components of removed top-level blocks have left the registry.
    if (topLevel)
        syncTopLevel();
    if (structural) {
        // Paths may have moved under the changes: refresh every built block.
        syncAllChildren();
        for (auto& [node, component] : components_) {
            if (component->isStale())
                component->nodeChanged();
        }
        for (Slot& slot : slots_)
            slot.measured = slot.measured && slot.component;
    } else {
        // Nothing was inserted or deleted, so the paths in the operations still lead to the
        // changed nodes, and only their components need refreshing.
        for (const Operation& operation : event.transaction->operations()) {
            const Path& path = operation.path();
            if (path.empty())
                continue;
            if (Node* node = state_.getNodeAtPath(path)) {
                if (BlockComponent* component = componentFor(*node))
                    component->nodeChanged();
            }
            // The change may lie in a block that is not built, so the height its slot remembers no
            // longer counts as measured.
            if (path.front() < static_cast<int>(slots_.size()) && !slots_[static_cast<std::size_t>(path.front())].component)
                slots_[static_cast<std::size_t>(path.front())].measured = false;
        }
    }
    for (auto& [node, component] : components_)
        component->refreshDerived();
    relayout();
}

// The caret is at the end of the selection. Null without a selection, and also when the block has
// no component, as nothing is built here.
BlockComponent* EditorWidget::caretComponent() const
{
    const auto& selection = state_.selection();
    if (!selection)
        return nullptr;
    const Node* node = state_.getNodeAtPath(selection->end.path);
    return node ? componentFor(*node) : nullptr;
}

void EditorWidget::onSelection()
{
    clearComposition();
    // The caret is visible right after each move instead of waiting for the next blink.
    caretBlinkOn_ = true;
    for (auto& [node, component] : components_)
        component->selectionChanged();
    // The input method talks to the focus object, so an editor without focus has no news for it.
    if (QGuiApplication::focusObject() == this)
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImSurroundingText | Qt::ImCursorPosition
                                               | Qt::ImAnchorPosition);
}

void EditorWidget::clearComposition()
{
    if (compositionText_.isEmpty())
        return;
    // Emptied before the component is told, so a nested call returns at the check above.
    compositionText_.clear();
    if (compositionComponent_)
        compositionComponent_->clearComposition();
    compositionComponent_ = nullptr;
}

// --- positions ---

std::optional<QRectF> EditorWidget::caretRectAt(const Position& position)
{
    const Node* node = state_.getNodeAtPath(position.path);
    if (!node)
        return std::nullopt;
    // The block is built if need be, so a caret outside the view has a rectangle too, possibly
    // with a negative y.
    BlockComponent* component = ensureComponent(*node);
    if (!component)
        return std::nullopt;
    const auto rect = component->caretRect(position.offset);
    if (!rect)
        return std::nullopt;
    return rect->translated(QPointF(component->mapTo(viewport(), QPoint(0, 0))));
}

std::optional<Position> EditorWidget::positionAtPoint(const QPointF& point)
{
    if (slots_.empty())
        return std::nullopt;
    // Any pending change is laid out first, so the point is matched against current tops. Points
    // above the first or below the last block go to that block, since slotAt() stays in range.
    relayout();
    const int index = slotAt(qRound(point.y()) + verticalScrollBar()->value());
    BlockComponent* component = ensureComponent(*slots_[static_cast<std::size_t>(index)].node);
    if (!component)
        return std::nullopt;
    return component->positionAt(point - QPointF(component->pos()));
}

std::optional<Position> EditorWidget::adjacentLinePosition(const Position& from, int direction)
{
    const Node* node = state_.getNodeAtPath(from.path);
    if (!node)
        return std::nullopt;
    BlockComponent* component = ensureComponent(*node);
    const auto caret = caretRectAt(from);
    if (!component || !caret)
        return std::nullopt;
    // The x is carried over in viewport coordinates, because blocks can start at different places.
    // With the caret at 120 and a block starting at 40, that block is asked about 80.
    const qreal x = caret->center().x();
    const QPointF origin(component->mapTo(viewport(), QPoint(0, 0)));
    if (const auto offset = component->offsetOnAdjacentLine(from.offset, direction, x - origin.x()))
        return Position{from.path, *offset};
    // No line is left in this block that way, so the caret enters the nearest block with text: at
    // its first line going down, at its last going up.
    const Node* target = adjacentTextNode(*node, direction);
    if (!target)
        return std::nullopt;
    BlockComponent* targetComponent = ensureComponent(*target);
    if (!targetComponent)
        return Position{target->path(), 0};
    const QPointF targetOrigin(targetComponent->mapTo(viewport(), QPoint(0, 0)));
    return Position{target->path(), targetComponent->offsetEnteringAt(direction > 0, x - targetOrigin.x())};
}

// Covers built blocks only, so a selection reaching far beyond the view yields just the rectangles
// near it. They are in viewport coordinates and follow the order of the registry, not of the
// document.
QList<QRectF> EditorWidget::selectionRects() const
{
    QList<QRectF> rects;
    for (const auto& [node, component] : components_) {
        if (!component->isVisibleTo(viewport()))
            continue;
        const QPointF origin(component->mapTo(viewport(), QPoint(0, 0)));
        for (const QRectF& rect : component->selectionRects())
            rects.push_back(rect.translated(origin));
    }
    return rects;
}

std::optional<QRectF> EditorWidget::selectionBounds() const
{
    const auto& selection = state_.selection();
    if (!selection)
        return std::nullopt;
    // A collapsed selection is bounded by its caret. The block is not built for this, so the
    // result is empty when the caret's block has no component.
    if (selection->isCollapsed()) {
        const Node* node = state_.getNodeAtPath(selection->end.path);
        BlockComponent* component = node ? componentFor(*node) : nullptr;
        const auto caret = component ? component->caretRect(selection->end.offset) : std::nullopt;
        if (!caret)
            return std::nullopt;
        return caret->translated(QPointF(component->mapTo(viewport(), QPoint(0, 0))));
    }
    std::optional<QRectF> bounds;
    for (const QRectF& rect : selectionRects())
        bounds = bounds ? bounds->united(rect) : rect;
    return bounds;
}

void EditorWidget::ensureCaretVisible()
{
    const auto& selection = state_.selection();
    if (!selection)
        return;
    // Follows the end of the selection, the side that moves. With a margin of 8 and a view 600
    // high, a caret ending at 620 scrolls by 620 - 600 + 8 = 28, which puts its bottom at 592.
    const auto rect = caretRectAt(selection->end);
    if (!rect)
        return;
    QScrollBar* bar = verticalScrollBar();
    if (rect->top() < kCaretMargin)
        bar->setValue(bar->value() + qFloor(rect->top()) - kCaretMargin);
    else if (rect->bottom() > viewport()->height() - kCaretMargin)
        bar->setValue(bar->value() + qCeil(rect->bottom()) - viewport()->height() + kCaretMargin);
}

// --- scroll service ---

void EditorWidget::jumpTo(int topLevelIndex)
{
    if (slots_.empty())
        return;
    const int index = std::clamp(topLevelIndex, 0, static_cast<int>(slots_.size()) - 1);
    refreshTops();
    // The bar clamps to its range, so the range has to match the current heights before the value
    // is set.
    updateScrollRange();
    verticalScrollBar()->setValue(tops_[static_cast<std::size_t>(index)]);
    // Heights above may have changed while laying out: land on the block.
    relayout();
    updateScrollRange();
    verticalScrollBar()->setValue(tops_[static_cast<std::size_t>(index)]);
}

void EditorWidget::scrollTo(double offset)
{
    // Refreshed first, or an offset that is valid by now could be clamped to an outdated maximum.
    updateScrollRange();
    verticalScrollBar()->setValue(qRound(offset));
}

// --- pointer ---

void EditorWidget::tapAt(const QPointF& point, bool extend)
{
    refreshTops();
    // Everything below the last block counts as the footer, padding and empty room included.
    if (point.y() + verticalScrollBar()->value() >= tops_.back()) {
        state_.setSelectionType(SelectionType::inline_);
        dragAnchor_.reset();
        if (footerTap_)
            footerTap_(state_);
        else
            focusEndOfDocument(state_);
        return;
    }
    const auto position = positionAtPoint(point);
    if (!position)
        return;
    const Node* node = state_.getNodeAtPath(position->path);
    // A block without text is selected as a whole, written as offsets 0 to 1. Without an anchor,
    // no drag can start from it.
    if (node && !node->hasDelta()) {
        state_.setSelectionType(SelectionType::block);
        state_.updateSelectionWithReason(Selection{{position->path, 0}, {position->path, 1}});
        dragAnchor_.reset();
        return;
    }
    state_.setSelectionType(SelectionType::inline_);
    const auto& current = state_.selection();
    // Extending keeps the start of the selection and moves its end: a selection from 3 to 7 with a
    // click at 12 becomes 3 to 12. With no selection yet, the click itself is the anchor.
    const Position anchor = extend && current ? current->start : *position;
    dragAnchor_ = anchor;
    state_.updateSelectionWithReason(Selection{anchor, *position});
}

void EditorWidget::focusEndOfDocument(EditorState& state)
{
    // An empty paragraph at the end is reused, so repeated taps do not pile up blank ones, and
    // this works in a read-only document too.
    const Node* last = state.document().last();
    if (last && last->type() == u"paragraph" && last->hasDelta() && last->delta()->operations().empty()) {
        state.updateSelectionWithReason(Selection::collapsed({last->path(), 0}));
        return;
    }
    if (!state.editable())
        return;
    // The child count is the index just past the last child: with three top-level blocks the new
    // one is [3]. The caret is part of the transaction, since the paragraph exists only once that
    // is applied.
    const Path path{state.document().root().childCount()};
    Transaction transaction;
    transaction.insertNode(path, Node::paragraph());
    transaction.setAfterSelection(Selection::collapsed({path, 0}));
    state.apply(std::move(transaction));
}

void EditorWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    event->accept();
    // A click ends a composition the way the input method would: its text
    // goes in where it was being typed.
    if (!compositionText_.isEmpty())
        QGuiApplication::inputMethod()->commit();
    if (!state_.canTap(event->position()))
        return;
    tapAt(event->position(), event->modifiers().testFlag(Qt::ShiftModifier));
    // A tap on the footer or on a block without text leaves no anchor, and moving the mouse then
    // selects nothing.
    dragging_ = dragAnchor_.has_value();
}

void EditorWidget::setHovered(const Node* node)
{
    if (node == hovered_)
        return;
    // Stored before the signal, so listeners that ask the editor see the new block. Null means
    // that no block is under the pointer.
    hovered_ = node;
    Q_EMIT hoveredBlockChanged(node);
}

void EditorWidget::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    setHovered(nullptr);
}

void EditorWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        refreshTops();
        const int y = qRound(event->position().y()) + verticalScrollBar()->value();
        // The padding above the first block and the room below the last belong to no block, though
        // slotAt() would name one for them.
        const bool over = !slots_.empty() && y >= tops_.front() && y < tops_.back();
        setHovered(over ? slots_[static_cast<std::size_t>(slotAt(y))].node : nullptr);
        return;
    }
    if (!dragging_ || !dragAnchor_)
        return;
    QPointF point = event->position();
    // Dragging past an edge scrolls.
    if (point.y() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + qFloor(point.y()));
    else if (point.y() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + qCeil(point.y()) - viewport()->height());
    // In a view 600 high, a pointer at 630 scrolls 30 further with each move event and then counts
    // as 599, so the selection ends at the edge of what is shown.
    point.setY(std::clamp<qreal>(point.y(), 0, viewport()->height() - 1));
    const auto position = positionAtPoint(point);
    if (!position)
        return;
    const Node* node = state_.getNodeAtPath(position->path);
    // Over a block without text the selection stays as it was, and it goes on once the pointer
    // reaches text again.
    if (!node || !node->hasDelta())
        return;
    const Selection selection{*dragAnchor_, *position};
    // Many moves stay on the same character; those should not notify every selection listener
    // again.
    if (state_.selection() != selection)
        state_.updateSelectionWithReason(selection);
}

void EditorWidget::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    event->accept();
}

void EditorWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !state_.canTap(event->position()))
        return;
    const auto position = positionAtPoint(event->position());
    const Node* node = position ? state_.getNodeAtPath(position->path) : nullptr;
    if (!node || !node->hasDelta())
        return;
    // The word under the pointer.
    const QString text = node->plainText();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(position->offset);
    int start = position->offset;
    int end = position->offset;
    // In "hello world", offset 2 lies inside a word and selects 0 to 5, while offset 6 is a word's
    // start and selects 6 to 11. At offset 5, a boundary where no word starts, start and end stay
    // equal and only the caret is set.
    if (!finder.isAtBoundary() || finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem)) {
        if (!finder.isAtBoundary())
            start = static_cast<int>(finder.toPreviousBoundary());
        // toPreviousBoundary() moved the finder, so the search for the end starts over from the
        // pointer.
        finder.setPosition(position->offset);
        const qsizetype next = finder.toNextBoundary();
        end = next < 0 ? static_cast<int>(text.size()) : static_cast<int>(next);
    }
    state_.setSelectionType(SelectionType::inline_);
    state_.updateSelectionWithReason(Selection::single(position->path, std::max(0, start), end));
    // The pointer may move before the button is released, and that must not replace the selected
    // word.
    dragging_ = false;
    event->accept();
}

// --- keyboard and input method ---

bool EditorWidget::focusNextPrevChild(bool)
{
    // Tab and Shift+Tab indent and outdent.
    return false;
}

void EditorWidget::keyPressEvent(QKeyEvent* event)
{
    // Ignored rather than swallowed, so the key can go on to the parent widget.
    if (state_.keyboardSuspended()) {
        event->ignore();
        return;
    }
    const auto binding = KeyBinding::fromKeyPress(event->key(), event->modifiers());
    bool handled = false;
    if (binding)
        handled = keyboard_->handleKey(*binding, event->text());
    else if (isTypedKeyText(event->text()))
        handled = keyboard_->handleTextInput(event->text());
    if (!handled) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    // Laid out before the caret is looked for, so its position and the scroll range both reflect
    // the edit.
    relayout();
    ensureCaretVisible();
}

void EditorWidget::inputMethodEvent(QInputMethodEvent* event)
{
    if (!state_.editable() || state_.keyboardSuspended()) {
        event->ignore();
        return;
    }
    event->accept();
    // One event can carry finished text and the start of the next composition. The finished text
    // goes in first, replacing the old composition, so the selection read below is already behind
    // it.
    if (!event->commitString().isEmpty()) {
        clearComposition();
        keyboard_->handleTextInput(event->commitString());
    }
    const QString preedit = event->preeditString();
    if (preedit.isEmpty()) {
        clearComposition();
    } else if (const auto& selection = state_.selection()) {
        // The cursor is an offset within the composed text, at its end unless the input method
        // names another place.
        int cursor = static_cast<int>(preedit.size());
        for (const auto& attribute : event->attributes()) {
            if (attribute.type == QInputMethodEvent::Cursor)
                cursor = attribute.start;
        }
        const Node* node = state_.getNodeAtPath(selection->end.path);
        BlockComponent* component = node && node->hasDelta() ? ensureComponent(*node) : nullptr;
        if (component) {
            // The caret may have moved to another block; the old one must stop showing composed
            // text.
            if (compositionComponent_ && compositionComponent_ != component)
                compositionComponent_->clearComposition();
            compositionComponent_ = component;
            compositionText_ = preedit;
            component->setComposition(selection->end.offset, preedit, cursor);
        }
    }
    relayout();
    ensureCaretVisible();
}

QVariant EditorWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const auto& selection = state_.selection();
    const Node* node = selection ? state_.getNodeAtPath(selection->end.path) : nullptr;
    switch (query) {
    case Qt::ImEnabled: return state_.editable();
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle: {
        BlockComponent* component = node ? componentFor(*node) : nullptr;
        if (!component)
            return QRect();
        // While text is being composed, the caret inside it is the one to report, so that a
        // candidate window can follow it.
        auto rect = compositionComponent_ == component && component->compositionCaretRect()
            ? component->compositionCaretRect()
            : component->caretRect(selection->end.offset);
        if (!rect)
            return QRect();
        // Mapped to the editor and not to its viewport, as the editor is the widget that answers
        // the query.
        const QPoint origin = component->mapTo(this, QPoint(0, 0));
        return rect->translated(origin).toAlignedRect();
    }
    case Qt::ImSurroundingText: return node ? node->plainText() : QString();
    case Qt::ImCursorPosition: return selection ? selection->end.offset : 0;
    case Qt::ImAnchorPosition:
        // Cursor and anchor are offsets into the surrounding text, which is that of the end block.
        // A start in another block has no offset there, so the anchor then equals the cursor and
        // the input method sees no selection.
        return selection ? (selection->start.path == selection->end.path ? selection->start.offset : selection->end.offset)
                         : 0;
    case Qt::ImCurrentSelection:
        return selection && selection->isSingleBlock() ? state_.document().plainTextInSelection(*selection) : QString();
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void EditorWidget::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Whether the caret shows depends on the focus, so the built blocks have to look at it again.
    for (auto& [node, component] : components_)
        component->selectionChanged();
}

void EditorWidget::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // The same after losing the focus, or the caret would stay painted in an editor that no longer
    // has it.
    for (auto& [node, component] : components_)
        component->selectionChanged();
}

} // namespace mofan
