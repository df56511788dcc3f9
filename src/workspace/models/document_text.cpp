#include "workspace/models/document_text.h"

#include "records/json_read.h"
#include "workspace/models/document_walk.h"

namespace mofan {

QString documentText(const EditorDocument& document)
{
    return QString::fromStdString(writeEditorDocumentText(document));
}

QString blankDocumentText()
{
    return documentText(blankEditorDocument(true));
}

QString rewrittenDocumentText(const QString& content)
{
    return documentText(readEditorDocumentText(content.toStdString()));
}

QString documentPlainText(const Nullable<QString>& content)
{
    const PublishDocument document = parseDocumentJson(content);
    std::string text;
    for (const Node* node : flattenDocumentNodes(document))
        appendBlockPlainTextUtf8(*node, text);
    return QString::fromStdString(text);
}

} // namespace mofan
