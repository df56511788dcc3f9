// The article HTML of Baijiahao, Toutiao and Zhihu for text blocks: escaping,
// the first run's marks, headings, lists, quotes, code and dividers.
#include "publishing/conversion/html_converters.h"
#include "publishing/conversion/html_marks.h"

#include "core/cloud/image_cache_service.h"
#include "support/async.h"
#include "support/document_blocks.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::pageContent;
using mofan::test::runsBlock;
using mofan::test::textBlock;

namespace {

enum class HtmlPlatform { baijiahao, toutiao, zhihu };

std::unique_ptr<PublishContentConverter> htmlConverterFor(HtmlPlatform platform)
{
    switch (platform) {
    case HtmlPlatform::baijiahao:
        return std::make_unique<BjhHtmlConverter>();
    case HtmlPlatform::toutiao:
        return std::make_unique<ToutiaoHtmlConverter>(std::make_shared<ImageCacheService>());
    case HtmlPlatform::zhihu:
        // Zhihu leaves the switch for the return at the end, so the function returns a converter
        // on each path; a new enumerator without a case of its own would get Zhihu's converter.
        break;
    }
    return std::make_unique<ZhihuHtmlConverter>();
}

// The converter is moved into convertDocument, so each call starts with a new one and nothing a
// converter keeps from an earlier document can show in the result.
QString htmlOfBlocks(HtmlPlatform platform, std::vector<Json> blocks)
{
    return test::runTask(convertDocument(htmlConverterFor(platform), pageContent(std::move(blocks)), {}));
}

} // namespace

TEST(HtmlEscaping, EscapesTextAndAttributeValues)
{
    EXPECT_EQ(escapeHtml(QStringLiteral("&<>\"'/")), QStringLiteral("&amp;&lt;&gt;&quot;&#x27;&#x2F;"));
    // Text that is already escaped is escaped a second time, so a caller must escape exactly once.
    EXPECT_EQ(escapeHtml(QStringLiteral("&amp;")), QStringLiteral("&amp;amp;"));
    EXPECT_EQ(escapeHtml(QString()), QString());
    EXPECT_EQ(escapeHtml(QStringLiteral("中文 text")), QStringLiteral("中文 text"));
    // The attribute form leaves the single quote and the slash alone, so its result fits only an
    // attribute written in double quotes.
    EXPECT_EQ(escapeHtmlAttribute(QStringLiteral("https://a.b/c?x=1&y=\"2\"<>'")),
              QStringLiteral("https://a.b/c?x=1&amp;y=&quot;2&quot;&lt;&gt;'"));
}

TEST(HtmlTextBlocks, ParagraphsCarryTheFirstRunsMarks)
{
    const Json allRich = Json{{"bold", true}, {"italic", true}, {"href", "https://a.b/c"}};
    const Json underStruck = Json{{"underline", true}, {"strikethrough", true}};
    struct Case {
        const char* name;
        HtmlPlatform platform;
        Json block;
        const char* html;
    };
    // From the inside out the marks nest as link, bold, italic, and in the Baijiahao case as bold,
    // underline, strike-through. The delta that starts with 3 and an insert of 5 shows which run
    // is the first: neither is text, so the italic beside the 5 is lost and the bold of the third
    // entry is used. With a plain a followed by a bold b, the text is joined to ab without marks.
    const Case cases[] = {
        {"escaped text", HtmlPlatform::toutiao, textBlock("paragraph", "a<b"), "<p>a&lt;b</p>"},
        {"empty paragraph", HtmlPlatform::toutiao, textBlock("paragraph", ""), "<p></p><p>x</p>"},
        {"bold, italic and a link", HtmlPlatform::toutiao, textBlock("paragraph", "t", allRich),
         "<p><em><strong><a class='pgc-link' data-content='mp'  data-source='outerLink' rel='noopener noreferrer' "
         "target='_blank' href=\"https://a.b/c\">t</a></strong></em></p>"},
        {"underline and strike-through, strike outermost", HtmlPlatform::baijiahao,
         textBlock("paragraph", "x", Json{{"bold", true}, {"underline", true}, {"strikethrough", true}}),
         "<p><s><u><strong>x</strong></u></s></p>"},
        {"Zhihu drops underline and strike-through", HtmlPlatform::zhihu, textBlock("paragraph", "x", underStruck),
         "<p>x</p>"},
        {"Zhihu's link, b and i", HtmlPlatform::zhihu, textBlock("paragraph", "t", allRich),
         "<p><i><b><a href=\"https://a.b/c\">t</a></b></i></p>"},
        {"only the first run counts", HtmlPlatform::zhihu,
         runsBlock("paragraph", {{"a", nullptr}, {"b", Json{{"bold", true}}}}), "<p>ab</p>"},
        {"entries that are no text operation do not count", HtmlPlatform::zhihu,
         Json{{"type", "paragraph"},
              {"data", Json{{"delta", Json::array({Json(3), Json{{"insert", 5}, {"attributes", Json{{"italic", true}}}},
                                                   Json{{"insert", "a"}, {"attributes", Json{{"bold", true}}}}})}}}},
         "<p><b>a</b></p>"},
        {"a mark is exactly true", HtmlPlatform::zhihu, textBlock("paragraph", "a", Json{{"bold", "true"}}), "<p>a</p>"},
        {"an empty link is none", HtmlPlatform::zhihu, textBlock("paragraph", "a", Json{{"href", ""}}), "<p>a</p>"},
        {"a link with quotes cannot end the attribute", HtmlPlatform::zhihu,
         textBlock("paragraph", "a", Json{{"href", "https://a.b/?q=\"x\"&r=<y>"}}),
         "<p><a href=\"https://a.b/?q=&quot;x&quot;&amp;r=&lt;y&gt;\">a</a></p>"},
        {"a Toutiao link likewise", HtmlPlatform::toutiao, textBlock("paragraph", "a", Json{{"href", "x\" onclick=\"y"}}),
         "<p><a class='pgc-link' data-content='mp'  data-source='outerLink' rel='noopener noreferrer' target='_blank' "
         "href=\"x&quot; onclick=&quot;y\">a</a></p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A second block keeps a document of one empty block from counting as empty.
        const Json& firstRun = c.block["data"]["delta"][0];
        // value() works on objects only, and one case begins its delta with the number 3, so
        // is_object() comes first. A new case needs at least one entry in data.delta, because
        // entry 0 is read without a check. For the empty paragraph, the added block shows in the
        // expected HTML as the trailing x.
        const bool empty = firstRun.is_object() && firstRun.value("insert", Json()) == "";
        std::vector<Json> blocks{c.block};
        if (empty)
            blocks.push_back(textBlock("paragraph", "x"));
        EXPECT_EQ(htmlOfBlocks(c.platform, blocks), QString::fromUtf8(c.html));
    }
}

TEST(HtmlTextBlocks, HeadingsListsQuotesCodeAndDividersPerPlatform)
{
    // Names a language, so the code cases can show who writes it: Zhihu and Baijiahao put sql in
    // lang, while Toutiao's markup says javascript even for this block.
    const Json sql = Json{{"type", "code"}, {"data", Json{{"language", "sql"}, {"delta", Json::array({Json{{"insert", "x"}}})}}}};
    const Json divider = Json{{"type", "divider"}};
    const Json numbered[] = {textBlock("numbered_list", "a"), textBlock("numbered_list", "b")};
    struct Case {
        const char* name;
        HtmlPlatform platform;
        std::vector<Json> blocks;
        const char* html;
    };
    // Neighbouring items of one type share a list, and a change of type closes it: a bulleted and
    // a numbered item give two lists. A child block is not written inside its parent's item; the
    // list is closed first and the child follows it. Zhihu's heading depends on depth and not on
    // level: level 3 at the top gives h1, while a heading one or two levels down gives h2.
    const Case cases[] = {
        {"Baijiahao numbered list", HtmlPlatform::baijiahao, {numbered[0], numbered[1]},
         "<ol start=\"1\"><li>a</li><li>b</li></ol>"},
        {"Toutiao numbered list", HtmlPlatform::toutiao, {numbered[0], numbered[1]},
         "<ol start=\"1\"><li>a</li><li>b</li></ol>"},
        {"Zhihu numbered list", HtmlPlatform::zhihu, {numbered[0], numbered[1]}, "<ol><li>a</li><li>b</li></ol>"},
        {"bulleted items with marks", HtmlPlatform::toutiao,
         {textBlock("bulleted_list", "a", Json{{"bold", true}}), textBlock("bulleted_list", "b")},
         "<ul><li><strong>a</strong></li><li>b</li></ul>"},
        {"Zhihu bulleted then numbered", HtmlPlatform::zhihu, {textBlock("bulleted_list", "a"), numbered[0]},
         "<ul><li>a</li></ul><ol><li>a</li></ol>"},
        {"Zhihu heading at the top, whatever its level", HtmlPlatform::zhihu,
         {Json{{"type", "heading"}, {"data", Json{{"level", 3}, {"delta", Json::array({Json{{"insert", "T"}}})}}}}},
         "<h1>T</h1>"},
        {"Zhihu heading inside a list item", HtmlPlatform::zhihu,
         {textBlock("bulleted_list", "a", nullptr, {textBlock("heading", "T")})}, "<ul><li>a</li></ul><h2>T</h2>"},
        {"Zhihu heading two levels deep", HtmlPlatform::zhihu,
         {textBlock("bulleted_list", "a", nullptr, {textBlock("quote", "q", nullptr, {textBlock("heading", "T")})})},
         "<ul><li>a</li></ul><blockquote>q</blockquote><h2>T</h2>"},
        {"Toutiao heading", HtmlPlatform::toutiao, {textBlock("heading", "T")},
         "<h1 spellcheck=\"false\" class=\"pgc-h-arrow-right\" >T</h1>"},
        {"Zhihu code in sql", HtmlPlatform::zhihu, {sql}, "<pre lang=\"sql\">x</pre>"},
        {"Zhihu code without a language", HtmlPlatform::zhihu, {textBlock("code", "a<b")}, "<pre>a&lt;b</pre>"},
        {"Baijiahao code", HtmlPlatform::baijiahao, {sql}, "<pre lang=\"sql\">x</pre>"},
        {"Toutiao code", HtmlPlatform::toutiao, {sql},
         "<pre language=\"javascript\" code_block=\"true\"><code>x</code></pre>"},
        {"Zhihu quote", HtmlPlatform::zhihu, {textBlock("quote", "q", Json{{"italic", true}})},
         "<blockquote><i>q</i></blockquote>"},
        {"Baijiahao quote", HtmlPlatform::baijiahao, {textBlock("quote", "q")}, "<blockquote>q</blockquote>"},
        {"Toutiao quote without marks", HtmlPlatform::toutiao, {textBlock("quote", "q", Json{{"bold", true}})},
         "<blockquote class=\"pgc-blockquote-abstract\"><p>q</p></blockquote>"},
        {"dividers", HtmlPlatform::zhihu, {divider}, "<hr />"},
        {"Toutiao divider", HtmlPlatform::toutiao, {divider}, "<hr>"},
        {"Baijiahao divider", HtmlPlatform::baijiahao, {divider}, "<hr>"},
        {"to-do, toggle and other blocks give nothing", HtmlPlatform::zhihu,
         {textBlock("todo_list", "t"), textBlock("toggle_list", "g"), textBlock("callout", "c")}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty expected string means that the conversion succeeded and wrote nothing; the
        // block types without output do not throw.
        EXPECT_EQ(htmlOfBlocks(c.platform, c.blocks), QString::fromUtf8(c.html));
    }
}

TEST(HtmlTextBlocks, BaijiahaoHeadingsCarryAnIdentifierEach)
{
    const QString html = htmlOfBlocks(HtmlPlatform::baijiahao,
                                      {textBlock("heading", "T", Json{{"bold", true}}), textBlock("heading", "U")});
    // The identifiers are not known beforehand, so a pattern takes the place of an exact
    // comparison: each is 32 lowercase hex digits without hyphens, caught in a group of its own.
    // The anchors at both ends rule out any further output around the two headings.
    static const QRegularExpression shape(
        QStringLiteral("^<h3 data-diagnose-id=\"([0-9a-f]{32})\" ><strong>T</strong></h3>"
                       "<h3 data-diagnose-id=\"([0-9a-f]{32})\" >U</h3>$"));
    const QRegularExpressionMatch match = shape.match(html);
    // Without a match both captures would be empty and the comparison below would fail for a
    // misleading reason, so the test stops here and prints the HTML.
    ASSERT_TRUE(match.hasMatch()) << html.toStdString();
    EXPECT_NE(match.captured(1), match.captured(2));
}

TEST(HtmlTextBlocks, BaijiahaoHtmlOfAStoredDocument)
{
    // The function takes the stored JSON alone, without a converter or headers, as Baijiahao's
    // images need no upload. The address stays as it is but for the &, which is escaped for the
    // attribute.
    const QString content = pageContent({textBlock("paragraph", "a"), test::imageBlock("https://a.b/i.png?x=1&y=2")});
    EXPECT_EQ(test::runTask(bjhHtmlFromDocument(content)),
              QStringLiteral("<p>a</p><p class=\"bjh-image-container cant-justify\"><img "
                             "src=\"https://a.b/i.png?x=1&amp;y=2\" data-bjh-type=\"IMG\"></p>"));
    // Content that is not JSON gives an empty string and no exception, whereas a table that does
    // not fit throws DocumentConversionError, so a caller has to reckon with both.
    EXPECT_EQ(test::runTask(bjhHtmlFromDocument(QStringLiteral("not json"))), QString());
}
