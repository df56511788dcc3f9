// Markdown of AI answers into editor documents, with the code-block parser
// every caller passes.
#include "ai_editing/shared/markdown_to_document.h"

#include "platform/editor/convert/code_block_parser.h"
#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Runs Markdown through markdownToEditorDocument with the code-block parser and compares fenced
// code as the JSON text of the resulting blocks, other elements by block type, attribute and plain
// text.
std::string aiMarkdownBlocks(const QString& markdown)
{
    return test::blocksOf(markdownToEditorDocument(markdown, {codeBlockParser()}));
}

} // namespace

TEST(MarkdownToEditorDocument, FencedCodeBecomesACodeBlockWithItsLanguage)
{
    // The line feed before the closing fence does not count as code, so the insert ends at "1".
    EXPECT_EQ(aiMarkdownBlocks(QStringLiteral("```python\nx = 1\n```\n")),
              R"({"type":"code","data":{"delta":[{"insert":"x = 1"}],"language":"python"}})");
    // A fence that names no language leaves the key out instead of writing an empty one.
    EXPECT_EQ(aiMarkdownBlocks(QStringLiteral("```\nx = 1\n```\n")),
              R"({"type":"code","data":{"delta":[{"insert":"x = 1"}]}})");
}

TEST(MarkdownToEditorDocument, OtherElementsBecomeTheStandardBlocks)
{
    const Document document = markdownToEditorDocument(
        QStringLiteral("# 标题\n\n段落\n\n- 一\n- 二\n\n1. 甲\n\n| a | b |\n|---|---|\n| 1 | 2 |\n"), {codeBlockParser()});
    QStringList types;
    for (const auto& block : document.root().children())
        types << block->type();
    // List items are root blocks of their own: the two bullets sit at 2 and 3.
    EXPECT_EQ(types, (QStringList{"heading", "paragraph", "bulleted_list", "bulleted_list", "numbered_list", "table"}));
    EXPECT_EQ(document.root().childAt(0)->attribute("level"), 1);
    EXPECT_EQ(document.root().childAt(0)->plainText(), "标题");
    EXPECT_EQ(document.root().childAt(3)->plainText(), "二");
}
