#include "workspace/models/document_text.h"

#include "records/json_read.h"
#include "workspace/models/document_walk.h"

#include <algorithm>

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

QString documentPlainTextStart(const Nullable<QString>& content, qsizetype limit)
{
    const PublishDocument document = parseDocumentJson(content);
    // A UTF-16 unit takes at most three UTF-8 bytes.
    const std::size_t enough = 3 * static_cast<std::size_t>(std::max<qsizetype>(limit, 0));
    std::string text;
    for (const Node* node : flattenDocumentNodes(document)) {
        if (text.size() >= enough)
            break;
        appendBlockPlainTextUtf8(*node, text);
    }
    return QString::fromStdString(text);
}

} // namespace mofan
