#include "platform/editor/state/editor_state.h"

#include "platform/editor/state/transaction_error.h"

namespace mofan {

EditorState::EditorState(Document document) : document_(std::move(document)) {}

EditorState::~EditorState() = default;

void EditorState::setSelection(std::optional<Selection> selection)
{
    updateSelectionWithReason(std::move(selection));
}

void EditorState::updateSelectionWithReason(std::optional<Selection> selection, SelectionUpdateReason reason, Json extraInfo)
{
    selection_ = std::move(selection);
    selectionReason_ = reason;
    selectionExtraInfo_ = extraInfo.is_object() ? std::move(extraInfo) : Json();
    toggledStyle_ = nullptr;
    selectionChanges_.emit(selection_);
}

void EditorState::setToggledStyle(Json style)
{
    toggledStyle_ = style.is_object() && !style.empty() ? std::move(style) : Json();
}

void EditorState::apply(Transaction transaction, ApplyOptions options)
{
    auto applied = std::make_shared<Transaction>(std::move(transaction));
    applied->selectionBefore_ = selection_;
    Node& root = document_.root();
    std::size_t done = 0;
    try {
        for (; done < applied->operations_.size(); ++done)
            applied->operations_[done].apply(root);
    } catch (...) {
        while (done > 0)
            applied->operations_[--done].revert(root);
        throw;
    }
    if (applied->setsAfterSelection_)
        updateSelectionWithReason(applied->afterSelection_, SelectionUpdateReason::transaction);
    applied->selectionAfter_ = selection_;
    if (options.recordUndo && !applied->isEmpty()) {
        undoStack_.push_back(applied);
        redoStack_.clear();
    }
    emitTransaction(std::move(applied), TransactionOrigin::apply);
}

bool EditorState::undo()
{
    if (undoStack_.empty())
        return false;
    auto transaction = undoStack_.back();
    undoStack_.pop_back();
    Node& root = document_.root();
    for (auto it = transaction->operations_.rbegin(); it != transaction->operations_.rend(); ++it)
        it->revert(root);
    updateSelectionWithReason(transaction->selectionBefore_, SelectionUpdateReason::transaction);
    redoStack_.push_back(transaction);
    emitTransaction(std::move(transaction), TransactionOrigin::undo);
    return true;
}

bool EditorState::redo()
{
    if (redoStack_.empty())
        return false;
    auto transaction = redoStack_.back();
    redoStack_.pop_back();
    Node& root = document_.root();
    for (auto& operation : transaction->operations_)
        operation.apply(root);
    updateSelectionWithReason(transaction->selectionAfter_, SelectionUpdateReason::transaction);
    undoStack_.push_back(transaction);
    emitTransaction(std::move(transaction), TransactionOrigin::redo);
    return true;
}

void EditorState::emitTransaction(std::shared_ptr<const Transaction> transaction, TransactionOrigin origin)
{
    transactionStream_.emit(TransactionEvent{std::move(transaction), origin});
}

void EditorState::decreaseKeepFocus()
{
    if (keepFocusCount_ > 0)
        --keepFocusCount_;
}

void EditorState::resumeKeyboard()
{
    if (keyboardSuspensions_ > 0)
        --keyboardSuspensions_;
}

void EditorState::registerGestureInterceptor(const QString& key, SelectionGestureInterceptor interceptor)
{
    gestureInterceptors_[key] = std::move(interceptor);
}

void EditorState::unregisterGestureInterceptor(const QString& key)
{
    gestureInterceptors_.erase(key);
}

bool EditorState::canTap(const QPointF& position) const
{
    for (const auto& [key, interceptor] : gestureInterceptors_) {
        if (interceptor.canTap && !interceptor.canTap(position))
            return false;
    }
    return true;
}

} // namespace mofan
