/*
 * Turns a "pre" element whose first child is "code" into a single code block and gives nothing for
 * any other element. Only that first child is read, and its whole text goes into one insert
 * without inline formatting.
 */
#include "platform/editor/convert/code_block_parser.h"

#include "platform/editor/model/delta.h"

#include <QStringList>

namespace mofan {

namespace {

std::optional<Node::Children> codeBlockFromMarkdown(const MarkdownElement& element, const MarkdownDocumentDecoder&)
{
    if (element.tag != QStringLiteral("pre") || element.children.empty()
        || element.children.front().tag != QStringLiteral("code"))
        return std::nullopt;
    const MarkdownElement& code = element.children.front();
    QString text = code.textContent();
    // One line break goes, no more: "a\n\n" keeps "a\n".
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    Json attributes = Json::object();
    attributes["delta"] = Delta().insert(text).toJson();
    if (code.hasAttribute(QStringLiteral("class"))) {
        static const QString prefix = QStringLiteral("language-");
        QString language;
        // The names are tried in order and the first match ends the search: "x language-cpp
        // language-c" gives "cpp".
        for (const QString& name : code.attribute(QStringLiteral("class")).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (name.startsWith(prefix)) {
                language = name.mid(prefix.size());
                break;
            }
        }
        attributes["language"] = language.toStdString();
    }
    Node::Children blocks;
    blocks.push_back(Node::create(QStringLiteral("code"), std::move(attributes)));
    return blocks;
}

} // namespace

MarkdownBlockParser codeBlockParser()
{
    return codeBlockFromMarkdown;
}

} // namespace mofan
