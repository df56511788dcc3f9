// The piecewise splitter against splitStreamingThinking over the whole text,
// after every piece, for texts cut at every place and into uneven pieces.
#include "ai_editing/shared/thinking_text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mofan;

namespace {

// Feeds a text piece by piece to a StreamingThinkingSplitter and, after each piece, compares its
// answer and thinking with splitStreamingThinking run afresh on everything received so far. The
// table's texts go through this once for each single cut, once character by character and once in
// growing pieces. The last test looks at how the splitter divides its answer into a settled part,
// which may only be extended, and a pending rest.
const QString kSplitterOpen = QStringLiteral("<details><summary>Thinking...</summary>");

// What the splitter says after each piece equals the whole-text split.
void expectSplitterFollowsWholeText(const QString& text, const std::vector<qsizetype>& cuts, const char* name)
{
    StreamingThinkingSplitter splitter;
    qsizetype from = 0;
    // The text's end becomes the last cut, so callers list inner cuts in ascending order and the
    // final comparison covers the whole text.
    std::vector<qsizetype> ends = cuts;
    ends.push_back(text.size());
    for (qsizetype end : ends) {
        // A cut equal to the current position still goes on and appends an empty piece, as cut 0
        // does, which must change nothing.
        if (end < from)
            continue;
        splitter.append(QStringView(text).mid(from, end - from));
        from = end;
        const QString seen = text.left(end);
        const ThinkingSplit whole = splitStreamingThinking(seen);
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // cut.
        ASSERT_EQ(splitter.answer(), whole.answer) << name << " after " << seen.toStdString();
        ASSERT_EQ(splitter.thinking(), whole.thinking) << name << " after " << seen.toStdString();
    }
}

const std::vector<std::pair<const char*, QString>> kSplitterTexts = {
    {"reasoning then topics", kSplitterOpen + "想一想\n\n要点</details>\n标题A:::说明A|||标题B:::说明B|||"},
    {"an unfinished reasoning part", QStringLiteral("前言") + kSplitterOpen + "还在想"},
    {"two parts around an answer", kSplitterOpen + "a</details>中间" + kSplitterOpen + "b</details>尾"},
    {"attributes and blanks in the tags",
     "<details open>\n <summary class=\"s\"> Thinking... </summary>\nx\n</details>\n\n\n\nanswer"},
    {"a details element that is no reasoning", "<details><summary>Other</summary>keep</details>rest"},
    {"two openings without a closing tag", kSplitterOpen + "one " + kSplitterOpen + "two"},
    {"a closing tag without an opening", "text </details> more " + kSplitterOpen + "t</details>end"},
    {"line feeds across a removed part", "a\n\n" + kSplitterOpen + "t</details>\n\nb"},
    {"a lone angle bracket and a near miss", "x < y <details><summary>Thinking..</summary>z"},
    {"blanks only", "  \n\n\n  "},
};

} // namespace

TEST(StreamingThinkingSplitter, FollowsTheWholeTextSplitForEveryCut)
{
    for (const auto& [name, text] : kSplitterTexts) {
        // Every single cut, and one character at a time.
        for (qsizetype cut = 0; cut <= text.size(); ++cut)
            expectSplitterFollowsWholeText(text, {cut}, name);
        std::vector<qsizetype> each;
        for (qsizetype at = 1; at < text.size(); ++at)
            each.push_back(at);
        expectSplitterFollowsWholeText(text, each, name);
        // Uneven pieces of 1, 2, 3 ... characters.
        std::vector<qsizetype> uneven;
        // The step grows before it is added, so the cuts fall at 1, 3, 6, 10 and so on.
        for (qsizetype at = 1, step = 1; at < text.size(); at += ++step)
            uneven.push_back(at);
        expectSplitterFollowsWholeText(text, uneven, name);
    }
}

TEST(StreamingThinkingSplitter, SettledAnswerOnlyGrows)
{
    const QString text = "标题A:::说明A|||" + kSplitterOpen + "想</details>标题B<det";
    StreamingThinkingSplitter splitter;
    QString settled;
    for (QChar c : text) {
        // The view points at the loop's own copy of the character and is valid for this round
        // alone.
        splitter.append(QStringView(&c, 1));
        ASSERT_TRUE(splitter.settledAnswer().startsWith(settled));
        settled = splitter.settledAnswer();
    }
    // "<det" may still become an opening, so it is not settled yet.
    EXPECT_EQ(splitter.settledAnswer(), QStringLiteral("标题A:::说明A|||标题B"));
    EXPECT_EQ(splitter.pendingAnswer(), QStringLiteral("<det"));
    EXPECT_EQ(splitter.thinking(), Nullable<QString>(QStringLiteral("想")));
}
