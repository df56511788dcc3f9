// The detector's text: the streamed pieces joined, cut into escaped
// paragraphs at blank lines, and handed to the script as a JSON literal.
#include "instant_creation/result/services/ai_detector_script.h"

#include "records/json_parse.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

TextChunkEvent detectorChunk(const QString& text)
{
    TextChunkEvent chunk;
    chunk.event = QStringLiteral("text_chunk");
    chunk.data.text = text;
    return chunk;
}

TEST(AiDetectorScriptTest, TheTextBecomesEscapedParagraphsCutAtBlankLines)
{
    struct Case {
        QString text;
        QString html;
    };
    const Case cases[] = {
        {"a\n\n\n\nb", "<p>a</p><p>b</p>"},
        {"a\nb\n\nc", "<p>a\nb</p><p>c</p>"},
        {"a\n\n\nb", "<p>a</p><p>\nb</p>"},
        {"\n\n  \n\n one \n\n", "<p> one </p>"},
        {"x < y & \"q\" 'r' <b>bold</b>", "<p>x &lt; y &amp; &quot;q&quot; &#39;r&#39; &lt;b&gt;bold&lt;/b&gt;</p>"},
        {"`${x}` \\ 墨帆", "<p>`${x}` \\ 墨帆</p>"},
        {"", ""},
        {"\n\n\n\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(aiDetectorParagraphs(c.text), c.html);
    }
    EXPECT_EQ(aiDetectorText({detectorChunk("春天"), detectorChunk("\n\n"), detectorChunk("来了")}),
              QStringLiteral("春天\n\n来了"));
    EXPECT_EQ(aiDetectorText({}), QString());
}

TEST(AiDetectorScriptTest, TheParagraphsTravelAsAnAsciiJsonLiteralTheFunctionIsCalledWith)
{
    const QString paragraphs = QStringLiteral("<p>`${alert(1)}` \\\" </script> \u2028\u2029 墨帆 😀</p>");
    const QString script = aiDetectorScript(paragraphs);
    ASSERT_TRUE(script.startsWith(QStringLiteral("(async function (paragraphs) {")));
    ASSERT_TRUE(script.endsWith(QStringLiteral(");")));
    const qsizetype open = script.lastIndexOf(QStringLiteral("})(\""));
    ASSERT_GT(open, 0);
    const QString literal = script.mid(open + 3, script.size() - open - 3 - 2);
    for (const QChar c : literal)
        ASSERT_LT(c.unicode(), 0x80) << "only ASCII in the literal";
    const std::optional<Json> decoded = parseJson(literal.toUtf8());
    ASSERT_TRUE(decoded && decoded->is_string());
    EXPECT_EQ(QString::fromStdString(decoded->get<std::string>()), paragraphs);
    // The rest of the script does not depend on the text.
    const QString other = aiDetectorScript(QStringLiteral("<p>a</p>"));
    EXPECT_EQ(other.left(other.lastIndexOf(QStringLiteral("})(\""))), script.left(open));
}

} // namespace
} // namespace mofan
