/*
 * Keeps a tree of block widgets in step with the node tree, caches their heights and works out
 * what each shows of the selection. Node changes mark a component and its ancestors stale and tell
 * the editor; heights are then computed downwards through heightAt(), which fills the child rects
 * that place() applies. Child components are matched to nodes by address, so a node that moves
 * among its siblings keeps its widget. Positions are resolved by descending to the nearest child
 * in local coordinates.
 */
#include "platform/editor/view/block_component.h"

#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <unordered_map>

namespace mofan {

namespace {

constexpr qreal kSelectionRadius = 4;

// Both ends are inclusive, and `range` must be normalized: with start after end no path would
// match.
bool inRange(const Path& path, const Selection& range)
{
    return comparePaths(range.start.path, path) <= 0 && comparePaths(path, range.end.path) <= 0;
}

} // namespace

BlockComponent::BlockComponent(const BlockComponentContext& context, QWidget* parent)
    : QWidget(parent),
      editor_(context.editor),
      node_(context.node),
      parentComponent_(context.parent),
      builder_(context.builder)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Qt drops a move without buttons at the first widget under the pointer
    // that does not track the mouse; tracking, the component passes it on to
    // the editor, which knows the block under the pointer from it.
    setMouseTracking(true);
    // Only the base part exists at this point, so a virtual call made on the component during
    // registration would not reach the subclass.
    editor_->registerComponent(this);
}

BlockComponent::~BlockComponent()
{
    editor_->unregisterComponent(this);
}

int BlockComponent::heightAt(int width)
{
    // One width is remembered: asking for 600, 580 and 600 again lays out three times, asking for
    // 600 twice only once.
    if (!layoutValid_ || width != layoutWidth_) {
        editor_->countBlockLayout();
        layoutHeight_ = layoutFor(width);
        layoutWidth_ = width;
        layoutValid_ = true;
    }
    return layoutHeight_;
}

void BlockComponent::place(const QRect& rect)
{
    // Must come first, even when the geometry stays the same: a layout at this width refreshes the
    // child rects that placeChildren() reads.
    heightAt(rect.width());
    if (geometry() != rect)
        setGeometry(rect);
    placeChildren();
}

void BlockComponent::placeChildren()
{
    // Bounded by both lists because syncChildren() empties the rects; until the next layout no
    // child is placed.
    for (std::size_t i = 0; i < children_.size() && i < childRects_.size(); ++i)
        children_[i]->place(childRects_[i]);
}

void BlockComponent::invalidateLayout()
{
    for (BlockComponent* component = this; component; component = component->parentComponent_) {
        // An ancestor already stale ends the climb, on the understanding that those above it were
        // marked with it. The component itself is exempt: childrenChanged() arrives with its own
        // flag already cleared by syncChildren(), and stopping there would leave the ancestors
        // with old heights.
        if (!component->layoutValid_ && component != this)
            break;
        component->layoutValid_ = false;
    }
    editor_->blockLayoutInvalidated();
}

void BlockComponent::nodeChanged()
{
    invalidateLayout();
    update();
}

void BlockComponent::childrenChanged()
{
    syncChildren();
    invalidateLayout();
    update();
}

void BlockComponent::styleChanged()
{
    // Marks downwards only; neither ancestors nor the editor are told, so the caller has to start
    // from the top and lay out again itself.
    layoutValid_ = false;
    for (BlockComponent* child : children_)
        child->styleChanged();
    update();
}

void BlockComponent::followChildren()
{
    const auto& nodes = node_->children();
    bool same = nodes.size() == children_.size();
    // Compares addresses in order, so a reordering counts as a change even when the number of
    // children is equal.
    for (std::size_t i = 0; same && i < nodes.size(); ++i)
        same = nodes[i].get() == &children_[i]->node();
    if (!same)
        childrenChanged();
    // Runs after the sync, so it walks the new list and not components that were just released.
    for (BlockComponent* child : children_)
        child->followChildren();
}

void BlockComponent::selectionChanged()
{
    update();
}

bool BlockComponent::hasText() const
{
    return false;
}

std::optional<Position> BlockComponent::positionAt(const QPointF& point)
{
    if (!children_.empty()) {
        const qreal childrenTop = children_.front()->geometry().top();
        // A point above the first child belongs to this block's own text if it has any; a block
        // without text hands even that point to a child.
        if (point.y() >= childrenTop || !hasText()) {
            // The child under the point, else the closest one (children may
            // lie side by side, as table cells do).
            BlockComponent* target = children_.front();
            qreal best = -1;
            for (BlockComponent* child : children_) {
                const QRect box = child->geometry();
                // Zero while the point is within the box's span, otherwise the gap to the nearer
                // edge: for a box from 10 to 19, x = 25 gives 6.
                const qreal dx = std::max<qreal>({box.left() - point.x(), 0, point.x() - box.right()});
                const qreal dy = std::max<qreal>({box.top() - point.y(), 0, point.y() - box.bottom()});
                const qreal distance = dx * dx + dy * dy;
                // Strictly less, so the earlier child wins a tie.
                if (best < 0 || distance < best) {
                    best = distance;
                    target = child;
                }
            }
            return target->positionAt(point - QPointF(target->pos()));
        }
    }
    return Position{node_->path(), 0};
}

std::optional<QRectF> BlockComponent::caretRect(int) const
{
    return std::nullopt;
}

std::optional<int> BlockComponent::offsetOnAdjacentLine(int, int, qreal) const
{
    return std::nullopt;
}

int BlockComponent::offsetEnteringAt(bool, qreal) const
{
    return 0;
}

QRectF BlockComponent::selectionBox() const
{
    const QMarginsF padding = configuration().padding ? configuration().padding(*node_) : QMarginsF();
    return QRectF(rect()).marginsRemoved(padding);
}

void BlockComponent::setComposition(int, const QString&, int) {}

void BlockComponent::clearComposition() {}

BlockComponent::SelectionPart BlockComponent::selectionPart() const
{
    SelectionPart part;
    const auto& selection = editor_->state().selection();
    if (!selection)
        return part;
    const Selection range = selection->normalized();
    const Path path = node_->path();
    if (!inRange(path, range))
        return part;
    const bool blockSelection = editor_->state().selectionType() == SelectionType::block;
    // A selected parent already covers this block with its highlight, and painting both would lay
    // the colour on twice.
    const bool parentInRange = parentComponent_ && inRange(parentComponent_->node_->path(), range);
    if (blockSelection) {
        // The outermost selected block highlights the whole of itself,
        // nested blocks included.
        part.whole = !parentInRange;
        return part;
    }
    if (hasText()) {
        const auto delta = node_->delta();
        const int length = delta ? delta->length() : 0;
        // Blocks between the ends are covered in full. With 10 characters, a selection starting
        // here at 4 and ending in a later block gives {4, 10}. Clamping keeps offsets beyond the
        // current text inside it.
        const int start = path == range.start.path ? std::clamp(range.start.offset, 0, length) : 0;
        const int end = path == range.end.path ? std::clamp(range.end.offset, 0, length) : length;
        part.text = std::make_pair(start, std::max(start, end));
        part.continuesAfter = path != range.end.path;
        return part;
    }
    // A textless block with children leaves the highlight to them; a childless one has nothing
    // else to show it.
    part.whole = node_->childCount() == 0;
    return part;
}

QList<QRectF> BlockComponent::selectionRects() const
{
    if (selectionPart().whole)
        return {selectionBox()};
    return {};
}

void BlockComponent::paintWholeSelection(QPainter& painter) const
{
    if (!selectionPart().whole)
        return;
    QPainterPath shape;
    shape.addRoundedRect(selectionBox(), kSelectionRadius, kSelectionRadius);
    painter.fillPath(shape, editor_->style().selectionColor);
}

void BlockComponent::syncChildren(const Node* rebuild)
{
    std::unordered_map<const Node*, BlockComponent*> existing;
    for (BlockComponent* child : children_)
        existing.emplace(&child->node(), child);
    std::vector<BlockComponent*> next;
    next.reserve(static_cast<std::size_t>(node_->childCount()));
    for (const auto& child : node_->children()) {
        const auto found = existing.find(child.get());
        // The builder is compared too, because a node can change so that another builder now draws
        // it while its address stays the same.
        if (found != existing.end() && child.get() != rebuild && &editor_->builderFor(*child) == found->second->builder_) {
            next.push_back(found->second);
            // Whatever is left in the map afterwards is released, so a reused component has to
            // leave it. The old component of `rebuild` stays in and goes that way.
            existing.erase(found);
        } else {
            next.push_back(editor_->buildComponent(*child, this, this));
        }
    }
    for (const auto& [node, component] : existing)
        editor_->releaseComponent(component);
    children_ = std::move(next);
    // Rects pair with children by index, so the old ones no longer fit. Only this component is
    // marked stale here; reaching the ancestors takes invalidateLayout().
    childRects_.clear();
    layoutValid_ = false;
}

int BlockComponent::layoutChildren(int top, int left, int width, int indent, Qt::LayoutDirection direction)
{
    childRects_.clear();
    const int childWidth = std::max(1, width - indent);
    // The indent is taken off the start side: at left 0, width 600 and indent 24, children are 576
    // wide, at x = 24 left to right and x = 0 right to left.
    const int x = direction == Qt::RightToLeft ? left : left + indent;
    int y = top;
    for (BlockComponent* child : children_) {
        const int height = child->heightAt(childWidth);
        childRects_.push_back(QRect(x, y, childWidth, height));
        y += height;
    }
    return y;
}

void BlockComponent::mousePressEvent(QMouseEvent* event)
{
    // An ignored press is offered by Qt to the parent widget, and so climbs through enclosing
    // blocks.
    event->ignore();
}

} // namespace mofan
