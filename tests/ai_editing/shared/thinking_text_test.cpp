// Reasoning taken apart from the answer, for finished and for arriving output.
#include "ai_editing/shared/thinking_text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mofan;

namespace {

// Runs splitThinkingText, for finished output, and splitStreamingThinking, for arriving output,
// over one table of texts, then checks separately when hasCompleteThinkingBlock holds. A row
// carries both expected results, which shows where the two part: at an opening without its closing
// tag, at a block of blanks only and at blanks around the answer.
const QString kThinkingOpen = QStringLiteral("<details><summary>Thinking...</summary>");

struct ThinkingCase {
    const char* name;
    QString text;
    ThinkingSplit finished;
    ThinkingSplit streaming;
};

} // namespace

TEST(ThinkingText, BothSplitsFollowTheirRules)
{
    // No thinking and empty thinking are different results: for the blanks-only block the finished
    // split gives an empty text, the streaming split none.
    const Nullable<QString> none;
    // In the last row the finished split leaves the unclosed second opening in the answer, while
    // the streaming split takes its text as thinking and joins "a" and "b still" to "ab still".
    const std::vector<ThinkingCase> cases = {
        {"a block, four line feeds and a word", kThinkingOpen + "abc</details>\n\n\n\nword", {"word", QString("abc")},
         {"word", QString("abc")}},
        {"an opening without its closing tag", kThinkingOpen + "some words", {kThinkingOpen + "some words", none},
         {"", QString("some words")}},
        {"a blanks-only block then x", kThinkingOpen + "  \n </details>x", {"x", QString("")}, {"x", none}},
        {"two blocks join without a separator", kThinkingOpen + "a</details>" + kThinkingOpen + "b</details>",
         {"", QString("ab")}, {"", QString("ab")}},
        {"lower-case thinking is no block", "<details><summary>thinking...</summary>x</details>",
         {"<details><summary>thinking...</summary>x</details>", none},
         {"<details><summary>thinking...</summary>x</details>", none}},
        {"no block: finished keeps outer blanks, streaming trims", "  a\n\n\n\nb \n", {"  a\n\nb \n", none},
         {"a\n\nb", none}},
        {"attributes, blanks around the summary, a multi-line block",
         "<details open>\n <summary class=\"s\"> Thinking... </summary>\nline 1\nline 2\n</details>\nanswer",
         {"answer", QString("line 1\nline 2")}, {"answer", QString("line 1\nline 2")}},
        {"an answer between a finished and an arriving block",
         kThinkingOpen + "a</details>middle" + kThinkingOpen + "b still",
         {"middle" + kThinkingOpen + "b still", QString("a")}, {"middle", QString("ab still")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitThinkingText(c.text), c.finished);
        EXPECT_EQ(splitStreamingThinking(c.text), c.streaming);
    }
}

TEST(ThinkingText, ACompleteBlockNeedsItsClosingTag)
{
    // Both an opening alone and a summary in lower case fall short of a complete block.
    EXPECT_FALSE(hasCompleteThinkingBlock(kThinkingOpen + "still thinking"));
    EXPECT_FALSE(hasCompleteThinkingBlock(QStringLiteral("<details><summary>thinking...</summary>x</details>")));
    EXPECT_FALSE(hasCompleteThinkingBlock(QString()));
    // Text ahead of the block does not matter, nor does a block with nothing in it.
    EXPECT_TRUE(hasCompleteThinkingBlock(QStringLiteral("answer ") + kThinkingOpen + "</details>"));
}
