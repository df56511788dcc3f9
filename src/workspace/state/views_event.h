#pragma once
// Events of the view list. Every screen that creates, copies, renames,
// selects, deletes or pages views adds one of these to ViewListBloc.
#include "workspace/models/view_entity.h"
#include "workspace/models/view_update_value.h"

#include "records/maybe.h"
#include "records/record.h"

#include <QString>

#include <variant>

namespace mofan {

// Loads the first page.
struct ViewsEventInitial {};
MOFAN_RECORD_NAMED(ViewsEventInitial, "ViewsEvent.initial")

// A new view; `content` is a document's JSON text.
struct ViewsEventCreateView {
    Nullable<QString> viewType;
    Nullable<QString> content;
    Nullable<QString> title;
};
MOFAN_RECORD_NAMED(ViewsEventCreateView, "ViewsEvent.createView", viewType, content, title)

struct ViewsEventCopyView {
    QString viewID;
};
MOFAN_RECORD_NAMED(ViewsEventCopyView, "ViewsEvent.copyView", viewID)

struct ViewsEventDeleteView {
    ViewEntity viewEntity;
};
MOFAN_RECORD_NAMED(ViewsEventDeleteView, "ViewsEvent.deleteView", viewEntity)

// Re-reads the view from the server once pending local edits are uploaded.
struct ViewsEventRefreshView {
    ViewEntity viewEntity;
};
MOFAN_RECORD_NAMED(ViewsEventRefreshView, "ViewsEvent.refreshView", viewEntity)

// "isSelected" selects the view; "name" renames it on the server; "document"
// (a saved row) takes the row's version and text into the listed view.
struct ViewsEventUpdateView {
    ViewEntity viewEntity;
    ViewUpdateData data;
};
MOFAN_RECORD_NAMED(ViewsEventUpdateView, "ViewsEvent.updateView", viewEntity, data)

// The update that selects `view` (a card tap, a pick in the grid).
inline ViewsEventUpdateView selectViewEvent(const ViewEntity& view)
{
    return ViewsEventUpdateView{view, ViewUpdateData{{QStringLiteral("isSelected"), true}}};
}

// Drops a published view from the list and its local copy, without a request.
struct ViewsEventClearAfterPublished {
    ViewEntity viewEntity;
};
MOFAN_RECORD_NAMED(ViewsEventClearAfterPublished, "ViewsEvent.clearAfterPublished", viewEntity)

// Loads the next page.
struct ViewsEventLoadViews {};
MOFAN_RECORD_NAMED(ViewsEventLoadViews, "ViewsEvent.loadViews")

using ViewsEvent = std::variant<ViewsEventInitial, ViewsEventCreateView, ViewsEventCopyView, ViewsEventDeleteView,
                                ViewsEventRefreshView, ViewsEventUpdateView, ViewsEventClearAfterPublished,
                                ViewsEventLoadViews>;

} // namespace mofan
