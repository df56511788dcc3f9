#pragma once
// The code block: its languages, the change of its language, and the builder
// the editor page registers under "code".
#include "platform/editor/view/block_component_builder.h"

#include <QString>
#include <QStringList>

namespace mofan {

class EditorState;
class Node;
class SyntaxHighlighter;

// The display names the language list is made from, in this order.
const QStringList& codeBlockLanguages();
// The language list: `codeBlockLanguages` in lower case where the
// highlighter has a grammar by exactly that name, plus "auto" and "c", in
// ascending order.
const QStringList& supportedCodeLanguages();
// The highlighter of code blocks: the languages of the list and their
// aliases ("c" is highlighted as "cpp").
const SyntaxHighlighter& codeBlockHighlighter();

// The first character in upper case, the rest unchanged ("python" →
// "Python"); given a non-empty text.
QString capitalizeFirst(const QString& text);
// The stored "language"; empty when there is none (automatic detection).
QString codeBlockLanguage(const Node& node);
// The language button's label: the capitalised language, or "Auto", and a
// space.
QString codeLanguageLabel(const Node& node);
// One transaction: "language" set to `language`, removed for "auto"; the
// caret goes to the end of the code. A failure leaves the block as it was.
void setCodeLanguage(EditorState& state, const Node& node, const QString& language);

class CodeBlockBuilder : public BlockComponentBuilder {
public:
    // The code text's space inside the box (left, top, right, bottom).
    static constexpr QMargins kTextPadding{30, 0, 30, 36};

    bool validate(const Node& node) const override;
    BlockComponent* build(const BlockComponentContext& context, QWidget* parent) const override;
};

// Registers the code block's builder in `builders` under "code".
void addCodeBlockBuilder(BlockComponentBuilders& builders);

} // namespace mofan
