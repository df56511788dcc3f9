#pragma once
// The editor a person types into: it shows the top-level blocks of the
// state's document one below the other, each drawn by the component its
// builder makes, and turns pointer, keyboard and input-method events into
// selections and transactions.
//
// Only what is near the visible area is built and laid out: every other
// top-level block holds an estimated height until it scrolls into view, and
// components far out of view are dropped again. A transaction lays out again
// only the blocks it touched.
#include "platform/editor/commands/editor_command_hooks.h"
#include "platform/editor/commands/editor_keyboard.h"
#include "platform/editor/state/editor_scroll_service.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/block_component_builder.h"
#include "platform/editor/view/editor_style.h"

#include <QAbstractScrollArea>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace mofan {

class BlockComponent;

class EditorWidget : public QAbstractScrollArea, public EditorScrollService {
    Q_OBJECT

public:
    // `builders` empty: the standard builders.
    explicit EditorWidget(EditorState& state, BlockComponentBuilders builders = {}, QWidget* parent = nullptr);
    ~EditorWidget() override;

    EditorState& state() const { return state_; }
    // The style with the theme's colours filled in.
    const EditorStyle& style() const { return resolvedStyle_; }
    void setEditorStyle(EditorStyle style);
    EditorKeyboard& keyboard() { return *keyboard_; }
    // The hooks the standard commands read; the editor fills the view's own.
    EditorCommandHooks& hooks() { return *hooks_; }
    // The same hooks, for command lists made for this editor.
    std::shared_ptr<EditorCommandHooks> sharedHooks() const { return hooks_; }

    // --- blocks ---
    // The builder drawing `node`: its type's, or the placeholder's when the
    // type has none or the node fails the builder's shape test.
    const BlockComponentBuilder& builderFor(const Node& node) const;
    // The component showing `node`, when it is built.
    BlockComponent* componentFor(const Node& node) const;
    // Builds (and lays out) the top-level block holding `node` when needed.
    BlockComponent* ensureComponent(const Node& node);
    // Blocks laid out since the editor was made (a block laid out again
    // counts again).
    long long blockLayoutCount() const { return blockLayouts_; }
    // The top of top-level block `index` in the scrolled content.
    int blockTop(int index);
    int contentHeight();

    // The tap area below the last block: its height, and what a tap in it
    // does (by default the caret goes to an empty paragraph at the end,
    // made when the last block is not one). It is scroll room only once the
    // blocks overflow the viewport: below blocks that fit, the viewport's
    // free room takes the taps.
    void setFooterHeight(int height);
    int footerHeight() const { return footerHeight_; }
    void setFooterTap(std::function<void(EditorState&)> tap) { footerTap_ = std::move(tap); }
    static void focusEndOfDocument(EditorState& state);

    // --- caret and positions (viewport coordinates) ---
    std::optional<QRectF> caretRectAt(const Position& position);
    std::optional<Position> positionAtPoint(const QPointF& point);
    // The highlighted boxes of the selection in the built blocks, and their
    // union (the caret's box for a caret): where toolbars attach.
    QList<QRectF> selectionRects() const;
    std::optional<QRectF> selectionBounds() const;
    // Scrolls so the caret (the selection's end) is visible.
    void ensureCaretVisible();

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // --- scroll service ---
    void jumpTo(int topLevelIndex) override;
    void scrollTo(double offset) override;

    // --- used by the components ---
    void registerComponent(BlockComponent* component);
    void unregisterComponent(BlockComponent* component);
    void blockLayoutInvalidated();
    BlockComponent* buildComponent(Node& node, BlockComponent* parentComponent, QWidget* parentWidget);
    void releaseComponent(BlockComponent* component);
    void countBlockLayout() { ++blockLayouts_; }
    // Whether the caret is shown (the editor has the focus, or a menu keeps
    // it) and in the on phase of its blinking.
    bool caretShown() const;
    // The blink phase; whoever owns the app's clock drives it. Every
    // selection change turns it on again.
    void setCaretBlinkOn(bool on);

Q_SIGNALS:
    // The pointer moved onto another top-level block (null: onto none), for
    // the block action bar.
    void hoveredBlockChanged(const mofan::Node* node);
    // First thing in the destructor, while the editor is still whole: what
    // lies over it closes here, not from QObject::destroyed, which comes when
    // only a QWidget is left.
    void aboutToBeDestroyed();

protected:
    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Slot {
        Node* node = nullptr;
        BlockComponent* component = nullptr;
        int height = 0;
        bool measured = false;
    };

    void onTransaction(const TransactionEvent& event);
    void onSelection();
    void syncTopLevel();
    void syncAllChildren();
    void refreshTops();
    int estimatedHeight(const Node& node) const;
    int contentWidth() const;
    int slotAt(int contentY);
    // Builds and lays out what the viewport shows, places it, and drops what
    // lies far away.
    void relayout();
    // Builds and measures the blocks around `scroll`; returns the scroll
    // position that keeps the first visible block in place.
    int layoutAround(int scroll, int width);
    void placeVisible();
    void updateScrollRange();
    void restyle();
    void clearComposition();
    void setHovered(const Node* node);
    BlockComponent* caretComponent() const;
    std::optional<Position> adjacentLinePosition(const Position& from, int direction);
    // A tap at `point`, after the gesture interceptors agreed.
    void tapAt(const QPointF& point, bool extend);

    EditorState& state_;
    BlockComponentBuilders builders_;
    std::shared_ptr<BlockComponentBuilder> placeholderBuilder_;
    EditorStyle style_;
    EditorStyle resolvedStyle_;
    std::shared_ptr<EditorCommandHooks> hooks_;
    std::unique_ptr<EditorKeyboard> keyboard_;

    std::vector<Slot> slots_;
    std::vector<int> tops_;
    bool topsDirty_ = true;
    bool relayoutPending_ = false;
    bool inRelayout_ = false;
    int laidOutWidth_ = -1;
    std::unordered_map<const Node*, BlockComponent*> components_;
    long long blockLayouts_ = 0;
    int footerHeight_ = 200;
    std::function<void(EditorState&)> footerTap_;

    const Node* hovered_ = nullptr;
    bool caretBlinkOn_ = true;
    std::optional<Position> dragAnchor_;
    bool dragging_ = false;
    QString compositionText_;
    BlockComponent* compositionComponent_ = nullptr;

    Subscription transactions_;
    Subscription selections_;
};

} // namespace mofan
