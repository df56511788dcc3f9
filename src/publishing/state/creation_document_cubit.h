#pragma once
// The state holder of the publish work area's document: it follows the view
// list's selection (choosing the newest view while none is selected), or one
// view by its id when it is made for one, opens that view's document through
// the document service with the caret in its first paragraph, and keeps it
// saved with a DocumentSaver. The open document stays until the next one is
// open, and stays too when the next one cannot be opened; a view taken off
// the list (deleted, published) is shut. Shutting a document hands its last
// text to the saver, so nothing typed is lost; closing the holder shuts the
// open one.
//
// After each change a document left without blocks gets one empty paragraph
// with the caret in it, and one whose last block holds no text (an image, a
// table) gets an empty paragraph after it, so there is always a place to
// type. These additions stay out of the undo history.
//
// The state names the open view and its editor state; a view that shows the
// editor keeps its own reference while its editor widget lives.
#include "core/state/cubit.h"
#include "core/state/request_order.h"
#include "records/broadcast.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class Clock;
class DocumentSaver;
class DocumentService;
class EditorState;
class ViewListBloc;
struct ViewEntity;
struct ViewsState;

struct CreationDocumentState {
    // The id of the view whose document is open; "" for none.
    QString viewId;
    // None while no document is open.
    std::shared_ptr<EditorState> editor;
    // The id of the chosen view whose document is on its way (the open one
    // stays until it is there); "" once it is open, could not be opened, or
    // no longer chosen.
    QString openingId;
    // Why the open document's last change is not saved; "" while it is.
    QString saveFailure;
    // The open view has a text kept from a save that failed earlier, which
    // differs from the document opened: the user may take it back.
    bool unsavedTextOffered = false;

    bool operator==(const CreationDocumentState&) const = default;
};

class CreationDocumentCubit : public Cubit<CreationDocumentState> {
public:
    // Made and following the view list: its selection, or the view of
    // `followedId` when one is given (it then selects nothing).
    static std::shared_ptr<CreationDocumentCubit> create(std::shared_ptr<ViewListBloc> viewList,
                                                         std::shared_ptr<DocumentService> documents, Clock& clock,
                                                         QString followedId = {});

    CreationDocumentCubit(std::shared_ptr<ViewListBloc> viewList, std::shared_ptr<DocumentService> documents,
                          Clock& clock, QString followedId = {});
    ~CreationDocumentCubit() override;

    // Saves a change not yet saved now (the window closes, the app quits).
    void flush();
    // The name of the open view as the view list has it now (renames
    // included); "" while none is open.
    QString openViewName() const;
    bool hasSaver() const { return saver_ != nullptr; }
    // A save of the open document is being written.
    bool isSaving() const;
    // The offered text replaces the open document (one undo step brings the
    // opened one back), or is thrown away.
    void restoreUnsavedText();
    void discardUnsavedText();

protected:
    void onClosed() override;

private:
    void start();
    void onViews(const ViewsState& state);
    static QCoro::Task<> open(std::weak_ptr<CreationDocumentCubit> weak, std::shared_ptr<DocumentService> documents,
                              ViewEntity view, RequestOrder::Ticket ticket);
    void show(const ViewEntity& view, std::shared_ptr<EditorState> editor, bool unsavedTextOffered);
    void setOpeningId(const QString& id);
    // Hands the open document's last change to its saver and lets it go.
    void shut();

    std::shared_ptr<ViewListBloc> viewList_;
    std::shared_ptr<DocumentService> documents_;
    Clock& clock_;
    QString followedId_;
    Subscription viewsSubscription_;
    Subscription transactions_;
    // The selected view, whose document is open or opening.
    QString wantedId_;
    // The openings of the selected view's document: only the latest one is
    // shown, and none once the selection went or the holder closed.
    RequestOrder opening_;
    std::shared_ptr<DocumentSaver> saver_;
};

// Gives a document without blocks one empty paragraph (the caret at its
// start) and one ending in a block without text an empty paragraph after it;
// outside the undo history. True when it changed the document.
bool keepRoomToType(EditorState& editor);

} // namespace mofan
