#include "workspace/models/document_text.h"

#include "records/json_read.h"

namespace mofan {

QString documentText(const EditorDocument& document)
{
    return jsonToText(writeEditorDocument(document));
}

QString blankDocumentText()
{
    return documentText(blankEditorDocument(true));
}

QString rewrittenDocumentText(const QString& content)
{
    return documentText(readEditorDocumentText(content.toStdString()));
}

} // namespace mofan
