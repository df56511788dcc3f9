/*
 * Applies transactions to the document, keeps the selection in step and maintains the undo and
 * redo histories. A transaction runs its operations, then sets the selection, then enters the
 * history, and its event goes out last. Undo and redo move one step between the two stacks, first
 * fusing its pieces into a single transaction. The open typing step describes the top of the undo
 * stack, so whatever changes that top must also reset or replace it.
 */
#include "platform/editor/state/editor_state.h"

#include "core/clock/clock.h"
#include "platform/editor/state/transaction_error.h"

namespace mofan {

// sharedClock_ is declared before clock_ and so is set first, which lets the reference bind to it;
// holding the pointer keeps the clock alive as long as the state.
EditorState::EditorState(Document document)
    : sharedClock_(Clock::sharedInstance()), clock_(*sharedClock_), document_(std::move(document))
{
}

EditorState::EditorState(Document document, Clock& clock) : clock_(clock), document_(std::move(document)) {}

EditorState::~EditorState() = default;

void EditorState::setSelection(std::optional<Selection> selection)
{
    updateSelectionWithReason(std::move(selection));
}

void EditorState::updateSelectionWithReason(std::optional<Selection> selection, SelectionUpdateReason reason, Json extraInfo)
{
    // Typing somewhere else is another step.
    if (selection != selection_)
        openStep_.reset();
    // Setting the same selection again leaves the typing step open, but it is still announced and
    // still clears the toggled style.
    changeSelection(std::move(selection), reason, std::move(extraInfo));
}

void EditorState::changeSelection(std::optional<Selection> selection, SelectionUpdateReason reason, Json extraInfo)
{
    // Every field is set before the signal, so a listener that reads the state finds the new
    // reason and no leftover style.
    selection_ = std::move(selection);
    selectionReason_ = reason;
    selectionExtraInfo_ = extraInfo.is_object() ? std::move(extraInfo) : Json();
    toggledStyle_ = nullptr;
    selectionChanges_.emit(selection_);
}

void EditorState::setToggledStyle(Json style)
{
    // A format switched on or off between typed pieces ends the step.
    openStep_.reset();
    toggledStyle_ = style.is_object() && !style.empty() ? std::move(style) : Json();
}

// A transaction without operations gives nothing, as does one that mixes kinds or changes the text
// of two blocks.
std::optional<Path> EditorState::singleTextBlock(const Transaction& transaction)
{
    std::optional<Path> block;
    for (const Operation& operation : transaction.operations_) {
        if (operation.kind() != Operation::Kind::updateText || (block && *block != operation.path()))
            return std::nullopt;
        block = operation.path();
    }
    return block;
}

bool EditorState::joinsOpenStep(const Transaction& transaction, EditKind kind, const std::optional<Path>& block) const
{
    if (!openStep_ || openStep_->kind != kind || !block || openStep_->path != *block || undoStack_.empty())
        return false;
    // The time runs from the step's last piece, not from its start: after 999 ms a piece still
    // joins, after 1000 ms it does not.
    if (clock_.nowMs() - openStep_->lastEditMs >= typingUndoPauseMs)
        return false;
    // The caret stayed where the step's last piece left it.
    return transaction.selectionBefore_ == undoStack_.back().transactions.back()->selectionAfter_;
}

void EditorState::apply(Transaction transaction, ApplyOptions options)
{
    auto applied = std::make_shared<Transaction>(std::move(transaction));
    applied->selectionBefore_ = selection_;
    Node& root = document_.root();
    // Counts only the operations that finished, so a failure takes back exactly those, last first:
    // if the third throws, the second and then the first are reverted.
    std::size_t done = 0;
    try {
        for (; done < applied->operations_.size(); ++done)
            applied->operations_[done].apply(root);
    } catch (...) {
        while (done > 0)
            applied->operations_[--done].revert(root);
        throw;
    }
    // Called directly because updateSelectionWithReason would close the typing step each time the
    // caret moves along with the text. Selection listeners run here, before the undo step is
    // recorded.
    if (applied->setsAfterSelection_)
        changeSelection(applied->afterSelection_, SelectionUpdateReason::transaction);
    applied->selectionAfter_ = selection_;
    if (options.recordUndo && !applied->isEmpty()) {
        const auto block = options.kind == EditKind::other ? std::nullopt : singleTextBlock(*applied);
        if (joinsOpenStep(*applied, options.kind, block)) {
            undoStack_.back().transactions.push_back(applied);
        } else {
            undoStack_.push_back(UndoStep{{applied}});
            openStep_.reset();
            if (block)
                openStep_ = OpenTypingStep{options.kind, *block, 0};
        }
        if (openStep_)
            openStep_->lastEditMs = clock_.nowMs();
        // The redo steps were recorded against a document without this change, so their paths and
        // lengths may no longer fit.
        redoStack_.clear();
    } else if (!applied->isEmpty()) {
        // A change outside the history: what was typed before it stays a
        // step of its own.
        openStep_.reset();
    }
    emitTransaction(std::move(applied), TransactionOrigin::apply);
}

std::shared_ptr<Transaction> EditorState::joined(UndoStep& step)
{
    if (step.transactions.size() == 1)
        return step.transactions.front();
    // Operations apply one after the other, so the pieces' operations in
    // order are the step's.
    auto whole = std::make_shared<Transaction>();
    whole->selectionBefore_ = step.transactions.front()->selectionBefore_;
    whole->selectionAfter_ = step.transactions.back()->selectionAfter_;
    for (const auto& piece : step.transactions) {
        // The operations are moved together with the undo data they saved when applied, so a piece
        // still held elsewhere has none left.
        for (Operation& operation : piece->operations_)
            whole->operations_.push_back(std::move(operation));
        piece->operations_.clear();
    }
    step.transactions = {whole};
    return whole;
}

bool EditorState::undo()
{
    if (undoStack_.empty())
        return false;
    openStep_.reset();
    UndoStep step = std::move(undoStack_.back());
    undoStack_.pop_back();
    auto transaction = joined(step);
    Node& root = document_.root();
    // Last first, since the data each operation saved fits the document as it stood right after
    // that operation.
    for (auto it = transaction->operations_.rbegin(); it != transaction->operations_.rend(); ++it)
        it->revert(root);
    changeSelection(transaction->selectionBefore_, SelectionUpdateReason::transaction);
    redoStack_.push_back(std::move(step));
    emitTransaction(std::move(transaction), TransactionOrigin::undo);
    return true;
}

bool EditorState::redo()
{
    if (redoStack_.empty())
        return false;
    openStep_.reset();
    UndoStep step = std::move(redoStack_.back());
    redoStack_.pop_back();
    auto transaction = joined(step);
    Node& root = document_.root();
    // Applying records the undo data afresh, so the step can be undone again.
    for (auto& operation : transaction->operations_)
        operation.apply(root);
    changeSelection(transaction->selectionAfter_, SelectionUpdateReason::transaction);
    undoStack_.push_back(std::move(step));
    emitTransaction(std::move(transaction), TransactionOrigin::redo);
    return true;
}

void EditorState::emitTransaction(std::shared_ptr<const Transaction> transaction, TransactionOrigin origin)
{
    transactionStream_.emit(TransactionEvent{std::move(transaction), origin});
}

void EditorState::decreaseKeepFocus()
{
    // Stopping at 0 keeps a surplus call from cancelling out a later increase.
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
    // A second interceptor under the same key replaces the first.
    gestureInterceptors_[key] = std::move(interceptor);
}

void EditorState::unregisterGestureInterceptor(const QString& key)
{
    gestureInterceptors_.erase(key);
}

bool EditorState::canTap(const QPointF& position) const
{
    // An entry without a canTap function has no say, and the first refusal decides.
    for (const auto& [key, interceptor] : gestureInterceptors_) {
        if (interceptor.canTap && !interceptor.canTap(position))
            return false;
    }
    return true;
}

} // namespace mofan
