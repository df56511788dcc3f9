#pragma once
// The widget of one block. The editor asks it for its height at a width,
// places it, and tells it when its node, its children or the style changed;
// the component answers where caret places lie (the selection protocol).
//
// Layout is cached: a component lays itself out again only after
// invalidateLayout() (its node changed, or a child's height did) or at
// another width. Nested blocks are child components, made through the
// editor's builders and kept in the order of the node's children.
//
// Mouse presses a component does not use itself go on to the editor, which
// turns them into selections.
#include "platform/editor/model/selection.h"
#include "platform/editor/view/block_component_builder.h"

#include <QList>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

namespace mofan {

class BlockComponent : public QWidget {
    Q_OBJECT

public:
    BlockComponent(const BlockComponentContext& context, QWidget* parent);
    ~BlockComponent() override;

    Node& node() const { return *node_; }
    EditorWidget& editor() const { return *editor_; }
    // The component of the parent node; null for a top-level block.
    BlockComponent* parentComponent() const { return parentComponent_; }
    const BlockComponentBuilder& builder() const { return *builder_; }
    const BlockComponentConfiguration& configuration() const { return builder_->configuration; }
    const std::vector<BlockComponent*>& childComponents() const { return children_; }

    // --- layout ---
    // The height at `width`, laying out when needed.
    int heightAt(int width);
    // Sets the geometry (from the last heightAt) and places the children.
    void place(const QRect& rect);
    // The layout is stale: this component's and each ancestor's; the editor
    // lays out again.
    void invalidateLayout();
    bool layoutValid() const { return layoutValid_; }

    // --- updates from the editor ---
    // The node's text or attributes changed.
    virtual void nodeChanged();
    // Whether the node differs from what the component shows (the editor
    // asks after changes whose paths it cannot follow).
    virtual bool isStale() const { return true; }
    // The node's children changed.
    virtual void childrenChanged();
    // The editor's style changed (theme, font size).
    virtual void styleChanged();
    // What depends on the node's neighbours (list numbers, placeholders) may
    // have changed.
    virtual void refreshDerived() {}
    // The selection or the caret changed; repaints by default.
    virtual void selectionChanged();

    // --- selection protocol (local coordinates) ---
    // Whether the block itself holds text a caret can be in.
    virtual bool hasText() const;
    // The caret place closest to `point`, looking into the child under it.
    virtual std::optional<Position> positionAt(const QPointF& point);
    // The caret at `offset` of this block's text; nothing for a block without text.
    virtual std::optional<QRectF> caretRect(int offset) const;
    // The caret place one line up (-1) or down (+1) from `offset` at `x`
    // inside this block's own text; nothing at its first (last) line.
    virtual std::optional<int> offsetOnAdjacentLine(int offset, int direction, qreal x) const;
    // The caret place on the first (from above) or last line at `x`.
    virtual int offsetEnteringAt(bool fromAbove, qreal x) const;
    // The box a block selection highlights (the whole block inside its padding).
    virtual QRectF selectionBox() const;
    // True to keep the component when the block scrolls far out of view.
    virtual bool keepAlive() const { return false; }
    // Where every paint covers the widget with opaque pixels (local
    // coordinates): the editor leaves its background out there.
    virtual QRect opaqueRect() const { return {}; }
    // The input method's composition is shown at the caret.
    virtual void setComposition(int offset, const QString& text, int cursor);
    virtual void clearComposition();
    // The caret inside the shown composition, when there is one.
    virtual std::optional<QRectF> compositionCaretRect() const { return std::nullopt; }

    // Follows changes of the node's children, here and below.
    void followChildren();

    // How this block takes part in the current selection: not at all, with
    // a part of its text, or as a whole.
    struct SelectionPart {
        bool whole = false;
        std::optional<std::pair<int, int>> text; // offsets, start <= end
        bool continuesAfter = false;             // the selection goes on past this block
    };
    SelectionPart selectionPart() const;
    // The boxes this block highlights for the selection (local coordinates).
    virtual QList<QRectF> selectionRects() const;

protected:
    // Lays out at `width` and returns the height; children through
    // childHeightAt()/placeChild().
    virtual int layoutFor(int width) = 0;
    // Places the children at the rects layoutFor() chose (default: the
    // stacked children of layoutChildren()).
    virtual void placeChildren();

    // Makes, keeps or drops child components to follow the node's children;
    // `rebuild` is made anew even when it has a component.
    void syncChildren(const Node* rebuild = nullptr);
    // Stacks the children from `top` in the band [left, left + width),
    // `indent` in from its start side (the side of `direction`), and returns
    // the bottom.
    int layoutChildren(int top, int left, int width, int indent, Qt::LayoutDirection direction);
    // The rects the children are placed at (layoutChildren() fills them).
    std::vector<QRect>& childRects() { return childRects_; }
    // Paints the block-selection highlight when the block is selected as a whole.
    void paintWholeSelection(QPainter& painter) const;

    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class EditorWidget;

    EditorWidget* editor_;
    Node* node_;
    BlockComponent* parentComponent_;
    const BlockComponentBuilder* builder_;
    std::vector<BlockComponent*> children_;
    std::vector<QRect> childRects_;
    bool layoutValid_ = false;
    int layoutWidth_ = -1;
    int layoutHeight_ = 0;
};

} // namespace mofan
