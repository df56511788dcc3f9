/*
 * Turns each state of the view list into at most one open editor with a saver of its own. onViews
 * compares the list with wantedId_ and starts open(), which awaits the document and drops it when
 * its ticket is no longer the latest; show() then shuts the previous document and connects the new
 * editor's transactions to a new DocumentSaver. The editor in the state and saver_ belong
 * together, so shut() has to run while the state still holds the editor whose last text it hands
 * over.
 */
#include "publishing/state/creation_document_cubit.h"

#include "core/state/run_detached.h"
#include "platform/editor/state/editor_state.h"
#include "publishing/state/document_saver.h"
#include "workspace/models/document_text.h"
#include "workspace/services/document_service.h"
#include "workspace/state/view_list_bloc.h"

#include <QTimer>

namespace mofan {

namespace {

// The first block holding text, for the caret of a newly opened document.
const Node* firstTextBlock(const Node& node)
{
    // Depth first, in document order: a child with text wins over its own descendants. Null when
    // no block has text, and the caret is then not set.
    for (const auto& child : node.children()) {
        if (child->hasDelta())
            return child.get();
        if (const Node* inner = firstTextBlock(*child))
            return inner;
    }
    return nullptr;
}

} // namespace

bool keepRoomToType(EditorState& editor)
{
    // Adds at most one paragraph. Run again after its own change it finds a last block with text
    // and returns false, so the two never chase each other.
    const Node& root = editor.document().root();
    if (root.children().empty()) {
        Transaction change = editor.transaction();
        change.insertNode(Path{0}, Node::paragraph());
        change.setAfterSelection(Selection::collapsed(Position{Path{0}, 0}));
        editor.apply(std::move(change), ApplyOptions{.recordUndo = false});
        return true;
    }
    const Node& last = *root.children().back();
    if (last.hasDelta())
        return false;
    Transaction change = editor.transaction();
    // The child count is the index behind the last block: with blocks 0 to 2 the paragraph goes to
    // 3. The selection is not set here, unlike for an empty document.
    change.insertNode(Path{static_cast<int>(root.children().size())}, Node::paragraph());
    editor.apply(std::move(change), ApplyOptions{.recordUndo = false});
    return true;
}

std::shared_ptr<CreationDocumentCubit> CreationDocumentCubit::create(std::shared_ptr<ViewListBloc> viewList,
                                                                     std::shared_ptr<DocumentService> documents,
                                                                     Clock& clock, QString followedId)
{
    auto cubit = std::make_shared<CreationDocumentCubit>(std::move(viewList), std::move(documents), clock,
                                                         std::move(followedId));
    // Not done in the constructor: start() uses shared_from_this(), which needs the shared_ptr to
    // exist already.
    cubit->start();
    return cubit;
}

CreationDocumentCubit::CreationDocumentCubit(std::shared_ptr<ViewListBloc> viewList,
                                             std::shared_ptr<DocumentService> documents, Clock& clock,
                                             QString followedId)
    : Cubit(CreationDocumentState {}), viewList_(std::move(viewList)), documents_(std::move(documents)), clock_(clock),
      followedId_(std::move(followedId))
{
}

CreationDocumentCubit::~CreationDocumentCubit()
{
    // Going without being closed: the last change is still saved.
    viewsSubscription_.cancel();
    // Unlike shut() this emits nothing. After a close saver_ is already reset, so the text is not
    // handed over twice.
    transactions_.cancel();
    if (saver_ && state().editor)
        saver_->release(documentText(state().editor->document()));
}

void CreationDocumentCubit::start()
{
    if (!viewList_ || !documents_)
        return;
    std::weak_ptr<CreationDocumentCubit> weak = std::static_pointer_cast<CreationDocumentCubit>(shared_from_this());
    viewsSubscription_ = viewList_->listen([weak](const ViewsState& views) {
        if (auto self = weak.lock())
            self->onViews(views);
    });
    // Handed over directly, so a list that already has views does not have to change before a
    // document opens.
    onViews(viewList_->state());
}

void CreationDocumentCubit::onClosed()
{
    viewsSubscription_.cancel();
    // Makes the tickets already given out stale: an open() still awaiting its document returns
    // without showing it.
    opening_.supersede();
    shut();
    Cubit::onClosed();
}

void CreationDocumentCubit::flush()
{
    if (saver_)
        saver_->flush();
}

bool CreationDocumentCubit::isSaving() const
{
    return saver_ && saver_->isSaving();
}

QString CreationDocumentCubit::openViewName() const
{
    const QString& id = state().viewId;
    if (id.isEmpty())
        return {};
    for (const ViewEntity& view : viewList_->state().views) {
        if (view.id == id)
            return view.name;
    }
    return {};
}

void CreationDocumentCubit::onViews(const ViewsState& views)
{
    if (isClosed())
        return;
    if (views.views.isEmpty()) {
        // With wantedId_ empty nothing is open or opening, so further empty lists change nothing.
        if (!wantedId_.isEmpty()) {
            shut();
            wantedId_.clear();
            opening_.supersede();
            setOpeningId({});
        }
        return;
    }
    const ViewEntity* selected = nullptr;
    bool shownListed = false;
    const QString shownId = state().viewId;
    for (const ViewEntity& view : views.views) {
        // A view whose selection flag is unset counts as not selected; if several match, the first
        // in the list is taken.
        const bool wanted = followedId_.isEmpty() ? view.isSelected.valueOr(false) : view.id == followedId_;
        if (!selected && wanted)
            selected = &view;
        shownListed = shownListed || view.id == shownId;
    }
    // A view taken off the list (deleted, published) is not edited further.
    if (!shownId.isEmpty() && !shownListed)
        shut();
    if (!selected && !followedId_.isEmpty()) {
        // Forgotten, so that the followed view is opened again should it come back to the list.
        wantedId_.clear();
        opening_.supersede();
        setOpeningId({});
        return;
    }
    if (!selected) {
        // Nothing chosen yet: the newest view is.
        viewList_->add(selectViewEvent(views.views.first()));
        // Nothing opens in this pass; that waits for a later list state that has the view
        // selected.
        return;
    }
    // List states that keep the selection, such as after a rename, end here. A failed opening
    // leaves its id in wantedId_ too, so the next list state does not try it again.
    if (selected->id == wantedId_)
        return;
    // The open document stays until the next one is there; it stays too
    // when the next one cannot be opened.
    wantedId_ = selected->id;
    std::weak_ptr<CreationDocumentCubit> weak = std::static_pointer_cast<CreationDocumentCubit>(shared_from_this());
    // If A is chosen and then B before A's document arrives, B's ticket makes A's stale and only B
    // is shown.
    RequestOrder::Ticket ticket = opening_.take();
    setOpeningId(wantedId_);
    runDetached(open(weak, documents_, *selected, ticket));
}

void CreationDocumentCubit::setOpeningId(const QString& id)
{
    if (isClosed() || state().openingId == id)
        return;
    CreationDocumentState next = state();
    next.openingId = id;
    emit(std::move(next));
}

// Static with parameters held by value: the wait keeps the document service alive but not the
// cubit, which may go meanwhile.
QCoro::Task<> CreationDocumentCubit::open(std::weak_ptr<CreationDocumentCubit> weak,
                                          std::shared_ptr<DocumentService> documents, ViewEntity view,
                                          RequestOrder::Ticket ticket)
{
    std::optional<EditorDocument> document = co_await documents->mustOpenDocument(view);
    // Another view may have been chosen meanwhile; then this one stays shut.
    auto self = weak.lock();
    if (!self || self->isClosed() || !self->opening_.isLatest(ticket))
        co_return;
    if (!document) {
        self->setOpeningId({});
        co_return;
    }
    // Kept text equal to the document has nothing to give back and is dropped; only a differing
    // one is offered. The comparison comes before the document is moved into the editor.
    const std::optional<QString> unsaved = documents->unsavedText(view.id);
    const bool offered = unsaved && *unsaved != documentText(*document);
    if (unsaved && !offered)
        documents->dropUnsavedText(view.id);
    auto editor = std::make_shared<EditorState>(std::move(*document), self->clock_);
    // Placed before show() listens to the editor, so setting the caret cannot count as a change to
    // save.
    if (const Node* first = firstTextBlock(editor->document().root()))
        editor->setSelection(Selection::collapsed(Position{first->path(), 0}));
    self->show(view, std::move(editor), offered);
}

void CreationDocumentCubit::show(const ViewEntity& view, std::shared_ptr<EditorState> editor,
                                 bool unsavedTextOffered)
{
    // Comes first, while saver_ and the state still belong to the previous document.
    shut();
    EditorState* state = editor.get();
    // The callback holds a plain pointer, so the editor must live as long as the saver may call
    // it; the state holds the editor until shut().
    saver_ = std::make_shared<DocumentSaver>(view, documents_, viewList_,
                                             [state] { return documentText(state->document()); }, clock_);
    std::weak_ptr<CreationDocumentCubit> self = std::static_pointer_cast<CreationDocumentCubit>(shared_from_this());
    saver_->setFailureListener([self](const QString& failure) {
        auto cubit = self.lock();
        if (!cubit || cubit->isClosed())
            return;
        CreationDocumentState next = cubit->state();
        next.saveFailure = failure;
        cubit->emit(std::move(next));
    });
    std::weak_ptr<DocumentSaver> saver = saver_;
    std::weak_ptr<EditorState> weakEditor = editor;
    transactions_ = editor->transactionStream().listen([saver, weakEditor](const TransactionEvent&) {
        if (auto s = saver.lock())
            s->changed();
        // After the change has reached every listener: a change made while
        // it is delivered would reach the later ones first.
        QTimer::singleShot(0, [weakEditor] {
            // Runs from the event loop, when the document may be shut and its editor gone.
            if (auto open = weakEditor.lock())
                keepRoomToType(*open);
        });
    });
    // Starting from a blank state also clears openingId and the previous document's saveFailure in
    // the same emit.
    CreationDocumentState next;
    next.viewId = view.id;
    next.editor = std::move(editor);
    next.unsavedTextOffered = unsavedTextOffered;
    emit(std::move(next));
}

void CreationDocumentCubit::restoreUnsavedText()
{
    const CreationDocumentState current = state();
    if (!current.unsavedTextOffered || !current.editor)
        return;
    const std::optional<QString> text = documents_->unsavedText(current.viewId);
    std::optional<EditorDocument> kept;
    try {
        if (text)
            kept = readEditorDocumentText(text->toStdString());
    } catch (...) {
        // Text that cannot be read leaves the open document as it is; the offer is still withdrawn
        // below, but the kept text is not dropped.
        kept.reset();
    }
    if (kept) {
        EditorState& editor = *current.editor;
        Node::Children blocks;
        for (const auto& child : kept->root().children())
            blocks.push_back(child->copy());
        Transaction change = editor.transaction();
        const int count = static_cast<int>(editor.document().root().children().size());
        // Deleting and inserting share one transaction, hence one undo step: 4 open blocks go, and
        // 2 kept ones land at 0 and 1.
        if (count > 0)
            change.deleteNodesAtPath(Path{0}, count);
        change.insertNodes(Path{0}, std::move(blocks));
        change.setAfterSelection(Selection::collapsed(Position{Path{0}, 0}));
        // Saved by the saver as any change; the kept file stays until then.
        editor.apply(std::move(change));
        if (saver_)
            saver_->takeOverKeptText();
    }
    // Read afresh instead of reusing the copy from the start, since applying the change may have
    // led to a newer state.
    CreationDocumentState next = state();
    next.unsavedTextOffered = false;
    emit(std::move(next));
}

void CreationDocumentCubit::discardUnsavedText()
{
    const CreationDocumentState current = state();
    if (!current.unsavedTextOffered)
        return;
    documents_->dropUnsavedText(current.viewId);
    CreationDocumentState next = current;
    next.unsavedTextOffered = false;
    emit(std::move(next));
}

void CreationDocumentCubit::shut()
{
    transactions_.cancel();
    // This reference keeps the editor alive through the emit below, which takes it out of the
    // state.
    const std::shared_ptr<EditorState> editor = state().editor;
    if (saver_) {
        if (editor)
            saver_->release(documentText(editor->document()));
        saver_.reset();
    }
    // Listeners see a state without an editor between two documents: viewId goes from "a" to ""
    // and then, from show(), to "b".
    if (editor) {
        // A document on its way is still on its way.
        CreationDocumentState next;
        next.openingId = state().openingId;
        emit(std::move(next));
    }
}

} // namespace mofan
