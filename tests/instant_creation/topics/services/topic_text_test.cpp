// Topics read from the model's answer, whole and while it streams.
#include "instant_creation/topics/services/topic_text.h"

#include "ai_editing/shared/thinking_text.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace mofan;

namespace {

// Checks the parsing of topics from answer text in two stages. A table first fixes what
// parseTopicText makes of a whole text. The streaming parser is then fed the same kind of text in
// pieces and must agree, after each piece, with splitStreamingThinking and parseTopicText run on
// everything seen so far. Those whole-text functions are the measure for the streaming tests, so a
// change in them changes what the streaming parser must do.
RecommendedTopic topicTextTopic(const QString& content, const Nullable<QString>& description = {})
{
    return RecommendedTopic{content, description};
}

struct TopicTextCase {
    const char* name;
    QString text;
    QList<RecommendedTopic> topics;
};

const QString kTopicTextOpen = QStringLiteral("<details><summary>Thinking...</summary>");

} // namespace

TEST(ParseTopicText, ReadsTitlesAndDescriptions)
{
    // The first text splits at "|||" into "A:::a", "B", ":::c" and an empty item; the last two
    // have no title and are dropped. Four characters give nothing while five are parsed, which
    // pins the shortest accepted length.
    const std::vector<TopicTextCase> cases = {
        {"title and description, title alone, no title, empty item", "A:::a|||B|||:::c|||",
         {topicTextTopic("A", QString("a")), topicTextTopic("B")}},
        {"four characters", "abcd", {}},
        {"five characters", "a:::b", {topicTextTopic("a", QString("b"))}},
        {"three parts keep the first two", "t:::d:::x", {topicTextTopic("t", QString("d"))}},
        {"parts are trimmed, an empty description is left out", " 标题一 ::: 说明 ||| 标题二 :::  |||",
         {topicTextTopic("标题一", QString("说明")), topicTextTopic("标题二")}},
        {"blank items are skipped", "  |||  ||| 标题 ", {topicTextTopic("标题")}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseTopicText(c.text), c.topics) << c.name;
}

// The streaming parser after every piece equals parsing the whole text's
// answer, for pieces of every size.
TEST(StreamingTopicParser, FollowsTheWholeTextAfterEveryPiece)
{
    // The texts put separators inside the thinking, thinking in the middle of a topic, long runs
    // of line feeds, and a thinking section that is never closed.
    const std::vector<QString> texts = {
        kTopicTextOpen + "先想一想|||不是话题:::也不是</details>\n标题A:::说明A|||标题B:::说明B|||标题C",
        "标题A:::说明\n\n\n\n第二行|||" + kTopicTextOpen + "中途再想</details>标题B|||",
        "ab" + kTopicTextOpen + "x</details>cd",
        "  \n\n\n\n  a\n\n\n\nb  ",
        "标题A|||标题B<details><summary>Thinking...</summary>还在想",
        "A:::a|||B|||:::c|||",
    };
    for (const QString& text : texts) {
        // Different steps cut tags and separators at different places: with step 2, "a:::b"
        // arrives as "a:", "::" and "b".
        for (int step = 1; step <= 7; ++step) {
            StreamingTopicParser parser;
            for (qsizetype at = 0; at < text.size(); at += step) {
                parser.append(QStringView(text).mid(at, step));
                // The last piece may be shorter than the step, so the end is capped at the text
                // size.
                const QString seen = text.left(std::min(text.size(), at + step));
                const ThinkingSplit whole = splitStreamingThinking(seen);
                ASSERT_EQ(parser.topics(), parseTopicText(whole.answer)) << seen.toStdString() << " step " << step;
                ASSERT_EQ(parser.thinking(), whole.thinking) << seen.toStdString();
                ASSERT_EQ(parser.text(), seen);
            }
        }
    }
}

// Texts made of the pieces that matter (tags, separators, line feeds) in
// random order, fed in random pieces.
TEST(StreamingTopicParser, FollowsTheWholeTextForMixedUpTags)
{
    // Halves such as "<det" and "ails>" form a real tag when they happen to meet, and stay plain
    // text otherwise.
    const std::vector<QString> tokens = {kTopicTextOpen, "</details>", "<details>", "<summary>", "Thinking...",
                                         "</summary>", "<details open>", " ", "\n", "\n\n\n", "文", "a", "|||",
                                         ":::", "<", ">", "<det", "ails>"};
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(55);
    for (int round = 0; round < 300; ++round) {
        QString text;
        const int count = std::uniform_int_distribution<int>(1, 24)(random);
        for (int i = 0; i < count; ++i)
            text += tokens[std::uniform_int_distribution<std::size_t>(0, tokens.size() - 1)(random)];
        StreamingTopicParser parser;
        qsizetype at = 0;
        while (at < text.size()) {
            // A new size for each piece, so cuts within one text are uneven.
            const qsizetype step = std::uniform_int_distribution<qsizetype>(1, 9)(random);
            parser.append(QStringView(text).mid(at, step));
            at = std::min(text.size(), at + step);
            const ThinkingSplit whole = splitStreamingThinking(text.left(at));
            ASSERT_EQ(parser.topics(), parseTopicText(whole.answer)) << text.left(at).toStdString();
            ASSERT_EQ(parser.thinking(), whole.thinking) << text.left(at).toStdString();
        }
    }
}
