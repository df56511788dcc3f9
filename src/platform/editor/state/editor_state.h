#pragma once
// The open document with its selection, its change history and the stream of
// applied transactions, plus the small services the view offers to menus and
// blocks (keep-focus counter, keyboard suspension, gesture interceptors,
// scrolling).
#include "platform/editor/model/document.h"
#include "platform/editor/state/transaction.h"
#include "records/broadcast.h"

#include <QtCore/QPointF>

#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace mofan {

class EditorScrollService;

enum class SelectionUpdateReason { uiEvent, transaction, selectAll, searchHighlight, remote };
enum class SelectionType { inline_, block };

// Keys of the selection's extra information.
inline constexpr const char* selectionExtraInfoDisableToolbar = "selectionExtraInfoDisableToolbar";
inline constexpr const char* selectionExtraInfoDoNotAttachTextService = "selectionExtraInfoDoNotAttachTextService";

enum class TransactionOrigin { apply, undo, redo };

struct TransactionEvent {
    std::shared_ptr<const Transaction> transaction;
    TransactionOrigin origin = TransactionOrigin::apply;
};

struct ApplyOptions {
    // False keeps the transaction out of the undo history.
    bool recordUndo = true;
};

// Asked before the view moves the selection on a pointer gesture.
struct SelectionGestureInterceptor {
    std::function<bool(const QPointF&)> canTap;
};

class EditorState {
public:
    explicit EditorState(Document document = Document::blank(true));
    EditorState(const EditorState&) = delete;
    EditorState& operator=(const EditorState&) = delete;
    ~EditorState();

    Document& document() { return document_; }
    const Document& document() const { return document_; }
    Node* getNodeAtPath(const Path& path) const { return document_.nodeAtPath(path); }

    // --- selection ---
    const std::optional<Selection>& selection() const { return selection_; }
    // A selection change from the user (reason uiEvent, no extra information).
    void setSelection(std::optional<Selection> selection);
    void updateSelectionWithReason(std::optional<Selection> selection,
                                   SelectionUpdateReason reason = SelectionUpdateReason::uiEvent,
                                   Json extraInfo = nullptr);
    SelectionUpdateReason selectionUpdateReason() const { return selectionReason_; }
    // A JSON object, or null.
    const Json& selectionExtraInfo() const { return selectionExtraInfo_; }
    std::optional<SelectionType> selectionType() const { return selectionType_; }
    void setSelectionType(std::optional<SelectionType> type) { selectionType_ = type; }
    // Emits the new selection after every selection update.
    Broadcast<std::optional<Selection>>& selectionChanges() { return selectionChanges_; }

    // Text attributes for the next typed text at a caret (a format toggled
    // with nothing selected): a JSON object whose null values remove an
    // attribute, or null. Every selection update clears it.
    const Json& toggledStyle() const { return toggledStyle_; }
    void setToggledStyle(Json style);

    bool editable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }

    // --- transactions ---
    Transaction transaction() const { return {}; }
    // Applies all operations or none (throws TransactionError); then sets the
    // transaction's after-selection when it gives one, records the undo step
    // and emits one event on the transaction stream.
    void apply(Transaction transaction, ApplyOptions options = {});
    bool canUndo() const { return !undoStack_.empty(); }
    bool canRedo() const { return !redoStack_.empty(); }
    // Each emits one event; false when there was nothing to do.
    bool undo();
    bool redo();
    Broadcast<TransactionEvent>& transactionStream() { return transactionStream_; }

    // --- services offered by the view ---
    // While the count is above 0 the editor keeps its focus (menus open).
    void increaseKeepFocus() { ++keepFocusCount_; }
    void decreaseKeepFocus();
    bool keepsFocus() const { return keepFocusCount_ > 0; }
    // Menus suspend the editor's key handling while they are open.
    void suspendKeyboard() { ++keyboardSuspensions_; }
    void resumeKeyboard();
    bool keyboardSuspended() const { return keyboardSuspensions_ > 0; }
    void registerGestureInterceptor(const QString& key, SelectionGestureInterceptor interceptor);
    void unregisterGestureInterceptor(const QString& key);
    // False when a registered interceptor refuses the tap.
    bool canTap(const QPointF& position) const;
    // Set by the view; null when there is none.
    EditorScrollService* scrollService() const { return scrollService_; }
    void setScrollService(EditorScrollService* service) { scrollService_ = service; }

private:
    void emitTransaction(std::shared_ptr<const Transaction> transaction, TransactionOrigin origin);

    Document document_;
    std::optional<Selection> selection_;
    SelectionUpdateReason selectionReason_ = SelectionUpdateReason::uiEvent;
    Json selectionExtraInfo_;
    std::optional<SelectionType> selectionType_;
    Json toggledStyle_;
    bool editable_ = true;

    std::deque<std::shared_ptr<Transaction>> undoStack_;
    std::deque<std::shared_ptr<Transaction>> redoStack_;

    int keepFocusCount_ = 0;
    int keyboardSuspensions_ = 0;
    std::map<QString, SelectionGestureInterceptor> gestureInterceptors_;
    EditorScrollService* scrollService_ = nullptr;

    Broadcast<std::optional<Selection>> selectionChanges_;
    Broadcast<TransactionEvent> transactionStream_;
};

} // namespace mofan
