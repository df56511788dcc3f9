/*
 * Holds the language rules of the code block and the builder that creates its view. The display
 * names are matched against the highlighter's grammars to give the list offered to the user, and
 * that same list configures the shared highlighter. A block stores its language as a lower-case
 * attribute, with a missing one meaning automatic detection; label, menu and highlighting all read
 * it from there.
 */
#include "editor/code/code_block.h"

#include "editor/code/code_block_component.h"
#include "platform/editor/model/delta.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/state/transaction.h"
#include "platform/highlight/syntax_highlighter.h"
#include "records/json.h"

#include <algorithm>

namespace mofan {

const QStringList& codeBlockLanguages()
{
    static const QStringList languages = {
        QStringLiteral("Bash"),   QStringLiteral("C#"),          QStringLiteral("CPP"),    QStringLiteral("Go"),
        QStringLiteral("Java"),   QStringLiteral("JavaScript"),  QStringLiteral("JSON"),   QStringLiteral("Kotlin"),
        QStringLiteral("Objective-C"), QStringLiteral("PHP"),    QStringLiteral("Python"), QStringLiteral("Swift"),
        QStringLiteral("TypeScript")};
    return languages;
}

const QStringList& supportedCodeLanguages()
{
    // Built once on first use. "C#" is looked up as "c#" and dropped if no grammar has that exact
    // name; "auto" and "c" are added without a lookup. Sorted by code unit, "c" comes before "c#"
    // and "c#" before "cpp".
    static const QStringList languages = [] {
        const QStringList grammars = SyntaxHighlighter::grammarNames();
        QStringList list;
        for (const QString& name : codeBlockLanguages()) {
            const QString lower = name.toLower();
            if (grammars.contains(lower))
                list << lower;
        }
        list << QStringLiteral("auto") << QStringLiteral("c");
        // Ascending by code unit, as QString compares.
        std::ranges::sort(list);
        return list;
    }();
    return languages;
}

const SyntaxHighlighter& codeBlockHighlighter()
{
    static const SyntaxHighlighter highlighter(supportedCodeLanguages());
    return highlighter;
}

QString capitalizeFirst(const QString& text)
{
    if (text.isEmpty())
        return text;
    // Restores just the first letter, not the display name: "cpp" becomes "Cpp" and "objective-c"
    // becomes "Objective-c".
    return text.left(1).toUpper() + text.mid(1);
}

QString codeBlockLanguage(const Node& node)
{
    const Json& language = node.attribute("language");
    // A null or any other value that is not a string counts as no language.
    return language.is_string() ? QString::fromStdString(language.get<std::string>()) : QString();
}

QString codeLanguageLabel(const Node& node)
{
    const QString language = codeBlockLanguage(node);
    return (language.isEmpty() ? QStringLiteral("Auto") : capitalizeFirst(language)) + QLatin1Char(' ');
}

void setCodeLanguage(EditorState& state, const Node& node, const QString& language)
{
    Json attributes = Json::object();
    // A null value is how the update removes the attribute, so "auto" itself is not stored.
    if (language == u"auto")
        attributes["language"] = nullptr;
    else
        attributes["language"] = language.toStdString();
    const auto delta = node.delta();
    const int length = delta ? delta->length() : 0;
    Transaction transaction;
    transaction.updateNode(node, attributes);
    // The caret is part of the same transaction; its offset is the text length, or 0 for a node
    // without a delta.
    transaction.setAfterSelection(Selection::collapsed(Position{node.path(), length}));
    try {
        state.apply(std::move(transaction));
    } catch (const std::exception&) {
        // The language stays as it was; the menu is closed all the same.
    }
}

bool CodeBlockBuilder::validate(const Node& node) const
{
    // The view lays out and highlights the node's delta, so a node without one is refused.
    return node.hasDelta();
}

BlockComponent* CodeBlockBuilder::build(const BlockComponentContext& context, QWidget* parent) const
{
    return new CodeBlockComponent(context, parent);
}

void addCodeBlockBuilder(BlockComponentBuilders& builders)
{
    builders[QStringLiteral("code")] = std::make_shared<CodeBlockBuilder>();
}

} // namespace mofan
