#pragma once
// The open document with its selection, its change history and the stream of
// applied transactions, plus the small services the view offers to menus and
// blocks (keep-focus counter, keyboard suspension, gesture interceptors,
// scrolling).
//
// Undo goes back in the steps a person makes: consecutive typing in one block
// is one step, and so are consecutive deletions, until a pause of
// `typingUndoPauseMs`, a move of the caret, another block or another kind of
// change.
#include "platform/editor/model/document.h"
#include "platform/editor/state/transaction.h"
#include "records/broadcast.h"

#include <QtCore/QPointF>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace mofan {

class Clock;
class EditorScrollService;

enum class SelectionUpdateReason { uiEvent, transaction, selectAll, searchHighlight, remote };
enum class SelectionType { inline_, block };

// Keys of the selection's extra information.
inline constexpr const char* selectionExtraInfoDisableToolbar = "selectionExtraInfoDisableToolbar";
inline constexpr const char* selectionExtraInfoDoNotAttachTextService = "selectionExtraInfoDoNotAttachTextService";

enum class TransactionOrigin { apply, undo, redo };

struct TransactionEvent {
    // Read it while the event is delivered: a typed piece's operations later
    // move into the undo step it joined.
    std::shared_ptr<const Transaction> transaction;
    TransactionOrigin origin = TransactionOrigin::apply;
};

// What a change is to the undo history: consecutive transactions of the kind
// typing (or deleting) in one block join into one undo step; every other
// change is a step of its own.
enum class EditKind { other, typing, deleting };

// A pause this long (or longer) between two typed (deleted) pieces starts a
// new undo step.
inline constexpr int typingUndoPauseMs = 1000;

struct ApplyOptions {
    // False keeps the transaction out of the undo history.
    bool recordUndo = true;
    EditKind kind = EditKind::other;
};

// Asked before the view moves the selection on a pointer gesture.
struct SelectionGestureInterceptor {
    std::function<bool(const QPointF&)> canTap;
};

// Made with std::make_shared by the screens that open a document, so that
// what runs past a view (an AI run) can hold the state weakly.
class EditorState : public std::enable_shared_from_this<EditorState> {
public:
    // Pauses in typing are measured on the process-wide clock ...
    explicit EditorState(Document document = Document::blank(true));
    // ... or on `clock`, which outlives the state.
    EditorState(Document document, Clock& clock);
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
    // (or joins the typing step it continues, see EditKind) and emits one
    // event on the transaction stream.
    void apply(Transaction transaction, ApplyOptions options = {});
    bool canUndo() const { return !undoStack_.empty(); }
    bool canRedo() const { return !redoStack_.empty(); }
    // Each undoes (redoes) one step and emits one event, whose transaction
    // holds every operation of the step; false when there was nothing to do.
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
    // The transactions of one undo step in the order they were applied:
    // several while typing goes on, joined into one when the step is first
    // undone.
    struct UndoStep {
        std::vector<std::shared_ptr<Transaction>> transactions;
    };
    // The typing (deleting) step at the top of the undo history that the
    // next transaction of its kind may still join.
    struct OpenTypingStep {
        EditKind kind = EditKind::other;
        Path path;
        qint64 lastEditMs = 0;
    };

    void changeSelection(std::optional<Selection> selection, SelectionUpdateReason reason, Json extraInfo = nullptr);
    // The block every operation of `transaction` changes the text of, when
    // there is one such block.
    static std::optional<Path> singleTextBlock(const Transaction& transaction);
    bool joinsOpenStep(const Transaction& transaction, EditKind kind, const std::optional<Path>& block) const;
    static std::shared_ptr<Transaction> joined(UndoStep& step);
    void emitTransaction(std::shared_ptr<const Transaction> transaction, TransactionOrigin origin);

    std::shared_ptr<Clock> sharedClock_;
    Clock& clock_;

    Document document_;
    std::optional<Selection> selection_;
    SelectionUpdateReason selectionReason_ = SelectionUpdateReason::uiEvent;
    Json selectionExtraInfo_;
    std::optional<SelectionType> selectionType_;
    Json toggledStyle_;
    bool editable_ = true;

    std::deque<UndoStep> undoStack_;
    std::deque<UndoStep> redoStack_;
    std::optional<OpenTypingStep> openStep_;

    int keepFocusCount_ = 0;
    int keyboardSuspensions_ = 0;
    std::map<QString, SelectionGestureInterceptor> gestureInterceptors_;
    EditorScrollService* scrollService_ = nullptr;

    Broadcast<std::optional<Selection>> selectionChanges_;
    Broadcast<TransactionEvent> transactionStream_;
};

} // namespace mofan
