// Telling whether two documents are written as the same JSON text without
// writing them: the answer must always be the one the written texts give.
#include "platform/editor/model/stored_form.h"

#include "platform/editor/model/document.h"
#include "platform/editor/model/node.h"
#include "records/json.h"
#include "records/json_read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace mofan;

namespace {

// Wraps the children, already JSON and separated by commas, in a page. Empty pageData leaves the
// "data" member out altogether instead of writing an empty object, which the case about the page's
// own data relies on.
std::string storedFormPage(const std::string& children, const std::string& pageData = {})
{
    return R"({"document":{"type":"page")" + (pageData.empty() ? std::string() : R"(,"data":)" + pageData)
           + R"(,"children":[)" + children + "]}}";
}

// The text goes in unescaped, so it must not hold quotes or backslashes. The extra members land
// after "delta" inside "data" and must bring their own leading comma, as in ,"level":1.
std::string storedFormParagraph(const std::string& text, const std::string& more = {})
{
    return R"({"type":"paragraph","data":{"delta":[{"insert":")" + text + R"("}])" + more + "}}";
}

// The slow but certain answer: writes both documents in full and compares the texts.
bool writtenAlike(const Document& a, const Document& b)
{
    return jsonToText(a.toJson()) == jsonToText(b.toJson());
}

} // namespace

// The cases name no expected result. It is worked out from the written texts, so a case such as "a
// null attribute and none" follows whatever the writer does with nulls.
TEST(StoredFormTest, DocumentsCompareAsTheirWrittenTexts)
{
    struct Case {
        const char* what;
        std::string a;
        std::string b;
    };
    const std::string one = storedFormParagraph("一");
    const Case cases[] = {
        {"the same", storedFormPage(one), storedFormPage(one)},
        {"another text", storedFormPage(one), storedFormPage(storedFormParagraph("二"))},
        {"one block more", storedFormPage(one), storedFormPage(one + "," + one)},
        {"another type", storedFormPage(one), storedFormPage(R"({"type":"quote","data":{"delta":[{"insert":"一"}]}})")},
        {"members in another order", storedFormPage(storedFormParagraph("一", R"(,"align":"left","level":1)")),
         storedFormPage(R"({"type":"paragraph","data":{"level":1,"delta":[{"insert":"一"}],"align":"left"}})")},
        {"1 and 1.0", storedFormPage(storedFormParagraph("一", R"(,"level":1)")),
         storedFormPage(storedFormParagraph("一", R"(,"level":1.0)"))},
        {"0.0 and -0.0", storedFormPage(storedFormParagraph("一", R"(,"w":0.0)")),
         storedFormPage(storedFormParagraph("一", R"(,"w":-0.0)"))},
        {"a null attribute and none", storedFormPage(storedFormParagraph("一", R"(,"align":null)")),
         storedFormPage(one)},
        {"a null inside a value is written", storedFormPage(storedFormParagraph("一", R"(,"x":{"a":null})")),
         storedFormPage(storedFormParagraph("一", R"(,"x":{})"))},
        {"nested children differ", storedFormPage(R"({"type":"bulleted_list","data":{"delta":[]},"children":[)" + one + "]}"),
         storedFormPage(R"({"type":"bulleted_list","data":{"delta":[]},"children":[)" + storedFormParagraph("二") + "]}")},
        {"the page's own data", storedFormPage(one, R"({"cover":"a"})"), storedFormPage(one)},
        {"an attribute of the text", storedFormPage(R"({"type":"paragraph","data":{"delta":[{"insert":"一","attributes":{"bold":true}}]}})"),
         storedFormPage(one)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Document a = Document::fromJsonText(c.a);
        const Document b = Document::fromJsonText(c.b);
        // Asked in both orders, since a comparison that walks only the members or children of its
        // first argument could miss what the second has in addition.
        EXPECT_EQ(writesSameJson(a, b), writtenAlike(a, b));
        EXPECT_EQ(writesSameJson(b, a), writtenAlike(a, b));
        // A copy must compare equal for every input in the table, including those whose two sides
        // differ.
        EXPECT_TRUE(writesSameJson(a, a.copy()));
    }
}

// Compares single values, where equality of numbers and equality of text part ways. 5 and 5.0 are
// equal as numbers but are written differently, while NaN and infinity, which JSON cannot express,
// are both dumped as null by the library. Signed -1 and the unsigned maximum share the same 64
// bits, so a comparison of raw bits would wrongly match them.
TEST(StoredFormTest, NumbersCompareAsTheyAreWritten)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Json a;
        Json b;
    };
    const Case cases[] = {
        {"signed and unsigned 5", Json(std::int64_t(5)), Json(std::uint64_t(5))},
        {"signed -1 and unsigned max", Json(std::int64_t(-1)), Json(std::numeric_limits<std::uint64_t>::max())},
        {"5 and 5.0", Json(std::int64_t(5)), Json(5.0)},
        {"NaN and null", Json(nan), Json(nullptr)},
        {"infinity and NaN", Json(inf), Json(nan)},
        {"0.1 and 0.1", Json(0.1), Json(0.1)},
        {"true and 1", Json(true), Json(std::int64_t(1))},
        {"text and text", Json("a"), Json("b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(writesSameJsonText(c.a, c.b), jsonToText(c.a) == jsonToText(c.b));
    }
}
