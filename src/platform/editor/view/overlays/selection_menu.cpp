#include "platform/editor/view/overlays/selection_menu.h"

#include "kit/theme/spacing_steps.h"
#include "platform/editor/commands/block_editing.h"
#include "platform/editor/commands/text_input.h"
#include "platform/editor/model/node.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/view/overlays/selection_menu_row.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kWidth = 240;
constexpr int kMaxHeight = 320;
constexpr int kPadding = spaceStep::kXsSm;
constexpr int kRowSpacing = spaceStep::k2xs;
constexpr int kGapToCaret = spaceStep::kXs;

} // namespace

SelectionMenu* SelectionMenu::open(EditorWidget& editor, std::vector<SelectionMenuItem> items, SelectionMenuStyle style,
                                   bool slashTyped)
{
    EditorState& state = editor.state();
    const auto& selection = state.selection();
    if (!selection || !selection->isCollapsed())
        return nullptr;
    const Node* node = state.getNodeAtPath(selection->end.path);
    if (!node || !node->hasDelta())
        return nullptr;
    Position anchor = selection->end;
    slashTyped = slashTyped && anchor.offset > 0 && node->plainText().at(anchor.offset - 1) == u'/';
    if (slashTyped)
        --anchor.offset;
    auto* menu = new SelectionMenu(editor, std::move(items), std::move(style), anchor, slashTyped);
    menu->refresh();
    return menu->isClosing() ? nullptr : menu;
}

SelectionMenu::SelectionMenu(EditorWidget& editor, std::vector<SelectionMenuItem> items, SelectionMenuStyle style,
                             Position anchor, bool slashTyped)
    : OverlayPanel(editor),
      editor_(&editor),
      items_(std::move(items)),
      unresolvedStyle_(style),
      style_(style.resolved(&editor)),
      anchor_(std::move(anchor)),
      slashTyped_(slashTyped)
{
    setFocusPolicy(Qt::NoFocus);
    setPanelColors(style_.background, style_.outline);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    list_ = new QWidget(scroll_);
    list_->setAutoFillBackground(false);
    listLayout_ = new QVBoxLayout(list_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(kRowSpacing);
    scroll_->setWidget(list_);
    layout->addWidget(scroll_);

    EditorState& state = editor.state();
    holdEditorKeys(false);
    editor.installEventFilter(this);
    // A selection set by a transaction comes before the editor has followed
    // the transaction: the menu waits for the transaction's own event.
    selections_ = state.selectionChanges().listen([this](const std::optional<Selection>&) {
        if (editor_ && editor_->state().selectionUpdateReason() != SelectionUpdateReason::transaction)
            refresh();
    });
    transactions_ = state.transactionStream().listen([this](const TransactionEvent&) { refresh(); });
    setClosesOnOutsidePress(true);
    setOnClosed([this] { dismiss(); });
    // It stays at the caret while the editor scrolls.
    connect(editor.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!shown_.empty())
            place();
    });
    show();
}

void SelectionMenu::changeEvent(QEvent* event)
{
    OverlayPanel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && editor_) {
        // The rows read the style: a new theme's colours for them too.
        style_ = unresolvedStyle_.resolved(editor_);
        setPanelColors(style_.background, style_.outline);
        const int highlighted = highlighted_;
        rebuildRows();
        setHighlighted(highlighted);
    }
}

SelectionMenu::~SelectionMenu()
{
    dismiss();
    setOnClosed(nullptr);
}

void SelectionMenu::dismiss()
{
    if (dismissed_)
        return;
    dismissed_ = true;
    selections_.cancel();
    transactions_.cancel();
    if (editor_)
        editor_->removeEventFilter(this);
}

QString SelectionMenu::filter() const
{
    if (!editor_)
        return {};
    const EditorState& state = editor_->state();
    const Node* node = state.getNodeAtPath(anchor_.path);
    if (!node || !state.selection())
        return {};
    const int start = anchor_.offset + (slashTyped_ ? 1 : 0);
    return node->plainText().mid(start, state.selection()->end.offset - start);
}

QStringList SelectionMenu::shownNames() const
{
    QStringList names;
    for (const SelectionMenuRow* row : rows_)
        names.push_back(row->name());
    return names;
}

void SelectionMenu::setHighlighted(int index)
{
    if (rows_.empty())
        return;
    highlighted_ = std::clamp(index, 0, static_cast<int>(rows_.size()) - 1);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->setHighlighted(static_cast<int>(i) == highlighted_);
    scroll_->ensureWidgetVisible(rows_[static_cast<std::size_t>(highlighted_)], 0, kPadding);
}

void SelectionMenu::refresh()
{
    if (dismissed_ || !editor_)
        return;
    const EditorState& state = editor_->state();
    const auto& selection = state.selection();
    const Node* node = state.getNodeAtPath(anchor_.path);
    const int start = anchor_.offset + (slashTyped_ ? 1 : 0);
    const bool valid = selection && selection->isCollapsed() && selection->end.path == anchor_.path && node
        && node->hasDelta() && selection->end.offset >= start && node->plainText().size() >= start
        && (!slashTyped_ || node->plainText().at(anchor_.offset) == u'/');
    if (!valid) {
        close();
        return;
    }
    const QString current = filter();
    if (!rows_.empty() && current == lastFilter_)
        return;
    lastFilter_ = current;
    shown_ = filterSelectionMenuItems(items_, current);
    if (shown_.empty()) {
        close();
        return;
    }
    rebuildRows();
    place();
}

void SelectionMenu::rebuildRows()
{
    for (SelectionMenuRow* row : rows_)
        delete row;
    rows_.clear();
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        auto* row = new SelectionMenuRow(editor_->state(), *shown_[i], style_, list_);
        const int index = static_cast<int>(i);
        row->onHover = [this, index] { setHighlighted(index); };
        row->onChoose = [this, index] { choose(index); };
        listLayout_->addWidget(row);
        rows_.push_back(row);
    }
    setHighlighted(0);
}

void SelectionMenu::place()
{
    if (!editor_)
        return;
    const int rows = static_cast<int>(rows_.size());
    const int content = rows * rows_.front()->sizeHint().height() + std::max(0, rows - 1) * kRowSpacing;
    resize(kWidth, std::min(kMaxHeight, content + 2 * kPadding));
    QRectF caret(0, 0, 1, 1);
    if (const auto rect = editor_->caretRectAt(anchor_))
        caret = *rect;
    const QPointF origin(editor_->viewport()->mapTo(parentWidget(), QPoint(0, 0)));
    upwards_ = placeAt(caret.translated(origin), kGapToCaret);
    screenOffset_ = mapToGlobal(QPoint(0, 0));
    raise();
}

void SelectionMenu::choose(int index)
{
    if (dismissed_ || !editor_ || index < 0 || index >= static_cast<int>(shown_.size()))
        return;
    const auto handler = shown_[static_cast<std::size_t>(index)]->handler;
    EditorState& state = editor_->state();
    const Node* node = state.getNodeAtPath(anchor_.path);
    const int caret = state.selection() ? state.selection()->end.offset : anchor_.offset;
    close();
    if (node && caret > anchor_.offset) {
        Transaction transaction;
        transaction.deleteText(*node, anchor_.offset, caret - anchor_.offset);
        transaction.setAfterSelection(Selection::collapsed(anchor_));
        state.apply(std::move(transaction));
    }
    if (handler)
        handler(state, *this);
}

void SelectionMenu::typeText(const QString& text)
{
    if (editor_ && insertTextAtSelection(editor_->state(), text))
        refresh();
}

void SelectionMenu::deleteBackward()
{
    if (editor_)
        mofan::deleteBackward(editor_->state());
}

bool SelectionMenu::handleKey(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (event->key()) {
    case Qt::Key_Up:
        setHighlighted(highlighted_ > 0 ? highlighted_ - 1 : static_cast<int>(rows_.size()) - 1);
        return true;
    case Qt::Key_Down:
        setHighlighted(highlighted_ + 1 < static_cast<int>(rows_.size()) ? highlighted_ + 1 : 0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: choose(highlighted_); return true;
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_Backspace: {
        const auto& selection = editor_->state().selection();
        if (plain && selection && selection->end.offset > anchor_.offset) {
            deleteBackward();
            return true;
        }
        break;
    }
    default:
        if (plain && isTypedKeyText(event->text())) {
            typeText(event->text());
            return true;
        }
        break;
    }
    // Any other key ends the menu and goes to the editor.
    close();
    return false;
}

bool SelectionMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (!dismissed_ && editor_ && watched == editor_) {
        if (event->type() == QEvent::KeyPress)
            return handleKey(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::InputMethod && !forwardingInput_) {
            // The editor shows the composition and types what is committed;
            // the filter follows the text.
            forwardingInput_ = true;
            lendEditorKeys([&] { QCoreApplication::sendEvent(editor_, event); });
            forwardingInput_ = false;
            refresh();
            return true;
        }
    }
    return OverlayPanel::eventFilter(watched, event);
}

} // namespace mofan
