#include "workspace/models/document_text.h"

#include "records/json_read.h"

namespace mofan {

namespace {

void appendPlainText(const Node& node, QString& out)
{
    out += node.plainText();
    if (node.type() == QLatin1String("table"))
        return;
    for (const auto& child : node.children())
        appendPlainText(*child, out);
}

} // namespace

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

QString documentPlainText(const QString& content)
{
    if (content.isEmpty())
        return {};
    try {
        const EditorDocument document = readEditorDocumentText(content.toStdString());
        QString text;
        appendPlainText(document.root(), text);
        return text;
    } catch (...) {
        return {};
    }
}

} // namespace mofan
