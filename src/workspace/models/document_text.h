#pragma once
// The stored JSON text of editor documents, as the local table and the server
// keep it.
#include "platform/editor/model/editor_document.h"
#include "records/maybe.h"

#include <QString>

namespace mofan {

// The compact JSON text of {"document": ...}.
QString documentText(const EditorDocument& document);

// A page holding one empty paragraph.
QString blankDocumentText();

// The text read as a document and written again, so what is stored has the
// document's own shape. Throws DocumentFormatError when it is no document.
QString rewrittenDocumentText(const QString& content);

// The plain texts of the document's blocks from first to last, as
// flattenDocumentNodes lists them (without the cells of tables), joined
// without separators; "" for no content or a text that is no document.
QString documentPlainText(const Nullable<QString>& content);
// The start of the same text, at least `limit` UTF-16 units of it when it
// has them: a card showing one line of a long document reads no further
// than the blocks that hold them (so a block malformed further down no
// longer empties that line).
QString documentPlainTextStart(const Nullable<QString>& content, qsizetype limit);

} // namespace mofan
