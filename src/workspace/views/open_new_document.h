#pragma once
// Creating a document from anywhere in the main frame: shows the publish page
// ("/creationII", pushed on the route history) and asks the frame's view list
// for a new view of the type (none: the server's default, an article). The
// new view comes first and selected, so the page opens it.
#include "records/maybe.h"

#include <QString>

class QWidget;

namespace mofan {

void openNewDocument(const QWidget* context, Nullable<QString> viewType = {});

} // namespace mofan
