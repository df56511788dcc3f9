#include "platform/editor/view/overlays/floating_toolbar.h"

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/editor/view/editor_widget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

namespace mofan {

namespace {

constexpr int kHeight = 32;
constexpr int kFloatingToolbarPadding = spaceStep::kXs;
constexpr int kItemSpacing = spaceStep::k2xs;
constexpr int kSeparatorWidth = 7;
constexpr int kSeparatorHeight = 20;
constexpr int kFloatingToolbarGapToSelection = spaceStep::kSm;

} // namespace

FloatingToolbar::FloatingToolbar(EditorWidget& editor, std::vector<FloatingToolbarItem> items)
    : OverlayPanel(editor), editor_(&editor), items_(std::move(items))
{
    setFocusPolicy(Qt::NoFocus);
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(kFloatingToolbarPadding, 0, kFloatingToolbarPadding, 0);
    layout_->setSpacing(kItemSpacing);
    layout_->setSizeConstraint(QLayout::SetFixedSize);
    hide();
    EditorState& state = editor.state();
    // A selection set by a transaction comes before the editor has followed
    // the transaction: the toolbar waits for the transaction's own event.
    // Show tests may read the document (block types), and the selection's
    // boxes move with it.
    selections_ = state.selectionChanges().listen([this](const std::optional<Selection>&) {
        if (editor_ && editor_->state().selectionUpdateReason() != SelectionUpdateReason::transaction)
            refresh();
    });
    transactions_ = state.transactionStream().listen([this](const TransactionEvent&) { refresh(); });
    connect(editor.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (isVisible())
            place();
    });
    // A field inside a block (an AI block's prompt) taking the keys hides
    // the toolbar over it; the editor taking them back shows it again.
    const QMetaObject::Connection focus = connect(qApp, &QApplication::focusChanged, this, [this] {
        if (editor_ && isVisible() != wanted())
            refresh();
    });
    // The editor's destructor moves the focus on while it is no editor any more.
    connect(&editor, &EditorWidget::aboutToBeDestroyed, this, [focus] { QObject::disconnect(focus); });
}

FloatingToolbar::~FloatingToolbar()
{
    selections_.cancel();
    transactions_.cancel();
}

bool FloatingToolbar::wanted() const
{
    if (!editor_)
        return false;
    const EditorState& state = editor_->state();
    const auto& selection = state.selection();
    if (!selection || selection->isCollapsed() || !state.editable() || state.selectionType() == SelectionType::block)
        return false;
    const Json& extra = state.selectionExtraInfo();
    if (extra.is_object() && extra.value(selectionExtraInfoDisableToolbar, false) == true)
        return false;
    const QWidget* focus = QApplication::focusWidget();
    const bool typingInABlock = focus && focus != editor_ && focus != editor_->viewport() && editor_->isAncestorOf(focus);
    return !typingInABlock;
}

void FloatingToolbar::clearItems()
{
    // An item may be inside its own click handler (its action changed the
    // selection): it goes once control returns.
    for (auto& [id, widget] : shown_) {
        layout_->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
    shown_.clear();
}

void FloatingToolbar::refresh()
{
    clearItems();
    if (!wanted()) {
        hide();
        return;
    }
    EditorState& state = editor_->state();
    std::optional<int> lastGroup;
    for (const FloatingToolbarItem& item : items_) {
        if (item.isShown && !item.isShown(state))
            continue;
        if (lastGroup && *lastGroup != item.group) {
            auto* separator = new QWidget(this);
            separator->setFixedSize(kSeparatorWidth, kHeight);
            layout_->addWidget(separator);
            shown_.emplace_back(QString(), separator);
        }
        lastGroup = item.group;
        QWidget* widget = item.builder ? item.builder(*editor_, this) : new QWidget(this);
        widget->setFocusPolicy(Qt::NoFocus);
        layout_->addWidget(widget, 0, Qt::AlignVCenter);
        shown_.emplace_back(item.id, widget);
    }
    if (shown_.empty()) {
        hide();
        return;
    }
    layout_->activate();
    setFixedHeight(kHeight);
    adjustSize();
    place();
    show();
    raise();
}

void FloatingToolbar::setItems(std::vector<FloatingToolbarItem> items)
{
    items_ = std::move(items);
    if (isVisible())
        refresh();
}

void FloatingToolbar::resizeEvent(QResizeEvent* event)
{
    OverlayPanel::resizeEvent(event);
    // Its items may settle their sizes only as they show (style, font):
    // placed again at its final width, it stays over the editor.
    if (isVisible())
        place();
}

void FloatingToolbar::place()
{
    const auto bounds = editor_ ? editor_->selectionBounds() : std::nullopt;
    if (!bounds) {
        hide();
        return;
    }
    const QWidget* window = parentWidget();
    const QRectF rect = bounds->translated(QPointF(editor_->viewport()->mapTo(window, QPoint(0, 0))));
    // It stays over the editor: beside it stand other parts of the window
    // (a document list, a title field) that it must not cover.
    const QRect area = QRect(editor_->mapTo(window, QPoint(0, 0)), editor_->size()).intersected(window->rect());
    int top = qRound(rect.top()) - kFloatingToolbarGapToSelection - height();
    if (top < area.top())
        top = qRound(rect.bottom()) + kFloatingToolbarGapToSelection;
    const int left = qRound(rect.center().x()) - width() / 2;
    const int leftmost = std::max(0, area.left());
    const int rightmost = std::min(window->width(), area.right() + 1) - width();
    move(std::clamp(left, leftmost, std::max(leftmost, rightmost)), top);
}

QStringList FloatingToolbar::shownLayout() const
{
    QStringList ids;
    for (const auto& [id, widget] : shown_)
        ids.push_back(id.isEmpty() ? QStringLiteral("|") : id);
    return ids;
}

QWidget* FloatingToolbar::itemWidget(const QString& id) const
{
    for (const auto& [shownId, widget] : shown_) {
        if (!id.isEmpty() && shownId == id)
            return widget;
    }
    return nullptr;
}

void FloatingToolbar::paintEvent(QPaintEvent* event)
{
    OverlayPanel::paintEvent(event);
    QPainter painter(this);
    const QColor color = themeColorsOf(this).divider;
    for (const auto& [id, widget] : shown_) {
        if (!id.isEmpty())
            continue;
        const QRect box = widget->geometry();
        painter.fillRect(QRect(box.center().x(), (height() - kSeparatorHeight) / 2, 1, kSeparatorHeight), color);
    }
}

} // namespace mofan
