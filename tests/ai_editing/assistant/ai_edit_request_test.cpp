// The request of a run, from the block's attributes and the document.
#include "ai_editing/assistant/ai_edit_request.h"

#include "ai_editing/assistant/ai_node_service.h"
#include "records/json_read.h"
#include "support/editor_fixtures.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::paragraphBlockJson;
using mofan::test::insertJson;

namespace {

// Builds a document from the blocks in around followed by the AI block, which is why the node is
// the root's last child. The argument around holds complete JSON blocks without a trailing comma.
// The request comes back as text, so a caller that compares it whole also fixes the order of the
// keys.
std::string aiRequestBody(const std::string& aiData, const std::string& around = paragraphBlockJson(insertJson("正文")))
{
    const auto editor = test::editorWith(around + R"(,{"type":"ai_assistant","data":)" + aiData + "}");
    const Node& node = *editor->document().root().lastChild();
    return AiNodeService::requestFor(*editor, node).toJson().dump();
}

} // namespace

TEST(AiEditRequest, TheTypeDefaultsByScenario)
{
    // A missing or unknown scenario counts as emptyDocument and gives writeFree, while the other
    // two give customEdit. A named operation wins over both, but an empty name counts as none.
    const struct {
        const char* data;
        const char* type;
    } cases[] = {
        {R"({"nodeScenario":"emptyDocument"})", "writeFree"},
        {R"({})", "writeFree"},
        {R"({"nodeScenario":"bogus"})", "writeFree"},
        {R"({"nodeScenario":"selectedText"})", "customEdit"},
        {R"({"nodeScenario":"documentWithoutSelection"})", "customEdit"},
        {R"({"nodeScenario":"emptyDocument","operationType":"writePoetry"})", "writePoetry"},
        {R"({"nodeScenario":"selectedText","operationType":""})", "customEdit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseJsonText(aiRequestBody(c.data))["type"], c.type) << c.data;
}

TEST(AiEditRequest, EmptyOptionalTextsAreNeverSent)
{
    // An empty optional text leaves its key out, and so does a value that is no text, like the 7
    // in the last row. Only content is kept when it is empty.
    const struct {
        const char* data;
        const char* body;
    } cases[] = {
        {R"({"operationType":"translate","inputText":"","selectedText":"","languageType":"","styleType":""})",
         R"({"content":"","type":"translate","original_content":"正文"})"},
        {R"({"operationType":"translate","inputText":"请译","selectedText":"春","languageType":"英文"})",
         R"({"content":"请译","type":"translate","selected_text":"春","original_content":"正文","language_type":"英文"})"},
        {R"({"operationType":"switchStyle","styleType":"更专业","selectedText":7})",
         R"({"content":"","type":"switchStyle","original_content":"正文","style_type":"更专业"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(aiRequestBody(c.data), c.body) << c.data;

    // A document without text sends no original_content, but content always.
    EXPECT_EQ(aiRequestBody(R"({"nodeScenario":"emptyDocument"})", paragraphBlockJson("")),
              R"({"content":"","type":"writeFree"})");
}

TEST(AiEditRequest, OnlyTopLevelBlocksWithTextMakeTheOriginalContent)
{
    const Document document = test::documentWith(
        paragraphBlockJson(insertJson(" Hello")) + "," + paragraphBlockJson("") + R"(,{"type":"image","data":{"url":"a.png"}},)"
        + paragraphBlockJson(insertJson("World"), paragraphBlockJson(insertJson("nested"))) + ","
        + R"({"type":"ai_assistant","data":{"resultText":"x"}},)" + test::blockJson("heading", insertJson("End "), R"(,"level":2)"));
    // The empty paragraph leaves no blank line, and the image, the nested paragraph and the AI
    // block's own result add nothing. The space before Hello and the one after End are trimmed.
    EXPECT_EQ(documentTopLevelText(document), "Hello\nWorld\nEnd");
}
