#pragma once
// The kind of extra block parser the app hands the markdown decoder: a fenced
// code block ("pre" holding "code") becomes a "code" block whose language is
// the part after "language-" of the code element's class.
#include "platform/editor/convert/markdown_document_decoder.h"

namespace mofan::test {

inline MarkdownBlockParser codeBlockParser()
{
    return [](const MarkdownElement& element, const MarkdownDocumentDecoder&) -> std::optional<Node::Children> {
        if (element.tag != QStringLiteral("pre") || element.children.empty()
            || element.children.front().tag != QStringLiteral("code"))
            return std::nullopt;
        const MarkdownElement& code = element.children.front();
        QString text = code.textContent();
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        Json attributes = Json::object();
        attributes["delta"] = Delta().insert(text).toJson();
        if (code.hasAttribute(QStringLiteral("class"))) {
            QString language;
            for (const QString& name : code.attribute(QStringLiteral("class")).split(QLatin1Char(' '))) {
                if (name.startsWith(QStringLiteral("language-"))) {
                    language = name.mid(9);
                    break;
                }
            }
            attributes["language"] = language.toStdString();
        }
        Node::Children blocks;
        blocks.push_back(Node::create(QStringLiteral("code"), std::move(attributes)));
        return blocks;
    };
}

} // namespace mofan::test
