// A template page is read straight from the reply's text: for every page,
// readable or not, that reading gives what reading the parsed Json value
// gives, the same records or the same error.
#include "article_templates/models/template_list_page.h"
#include "article_templates/services/article_template_repository.h"

#include "article_templates/templates_test_env.h"

#include "core/api/http_reply.h"
#include "core/api/service_error.h"
#include "records/json_read.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

class TemplatePageReadingTest : public ::testing::Test {
protected:
    TemplatePageReadingTest() { Clock::setInstance(clock_); }
    ~TemplatePageReadingTest() override { Clock::setInstance(nullptr); }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
};

HttpReply templatePageReply(const std::string& body)
{
    HttpReply reply;
    reply.status = 200;
    reply.contentType = "application/json";
    reply.body = QByteArray::fromStdString(body);
    return reply;
}

// A page as one text to compare: every template in its full written form,
// or the error the reading threw.
template <class Read>
std::string templatePageOutcome(Read read)
{
    try {
        const TemplateListPage page = read();
        Json templates = Json::array();
        for (const ArticleTemplate& item : page.templates)
            templates.push_back(item.toJson());
        return std::to_string(page.total) + " " + templates.dump();
    } catch (const JsonReadError& error) {
        return std::string("throws: ") + error.what();
    }
}

// A template of the helper's shape with one member of its first key point,
// its section or itself set to the given JSON text.
std::string templateWith(const std::string& where, const char* key, const char* value)
{
    Json item = templateJson("t1");
    Json& target = where == "point"     ? item["sections"][0]["points"][0]
                   : where == "section" ? item["sections"][0]
                                        : item;
    target[key] = parseJsonText(std::string_view(value));
    return item.dump();
}

} // namespace

TEST_F(TemplatePageReadingTest, ReadingStraightFromTheTextGivesWhatTheJsonValueGives)
{
    const std::string full = templateWith("template", "domain", R"({"id":"d1","name":"科技"})");
    const std::vector<std::string> pages = {
        R"({})",
        R"({"templates":null,"total":null})",
        R"({"total":2,"templates":[)" + templateJson("t1").dump() + "," + full + "]}",
        // Numbers and ids in their other forms, absent ids, repeated keys.
        R"({"total":1,"templates":[{"id":12,"domain_id":3.5,"user_id":null,"name":"a","name":"b",
            "sections":[{"title":"s","description":"d","points":[{"title":"p","description":"q",
            "keywords":["x",1,null],"metadata":"{\"w\":2}"}]}]}]})",
        "{\"templates\":[" + templateWith("point", "keywords", R"("[\"a\",{\"k\":[1]},2.5]")") + "]}",
        "{\"templates\":[" + templateWith("point", "keywords", R"([])") + "]}",
        "{\"templates\":[" + templateWith("section", "metadata", R"({"big":99999999999999999999})") + "]}",
        // Unreadable parts.
        "{\"templates\":[" + templateWith("point", "keywords", R"("科技")") + "]}",
        "{\"templates\":[" + templateWith("point", "title", R"(null)") + "]}",
        "{\"templates\":[" + templateWith("point", "is_required", R"("yes")") + "]}",
        "{\"templates\":[" + templateWith("section", "points", R"({})") + "]}",
        "{\"templates\":[" + templateWith("section", "metadata", R"("[1]")") + "]}",
        "{\"templates\":[" + templateWith("section", "metadata", R"(4)") + "]}",
        "{\"templates\":[" + templateWith("template", "created_at", R"("yesterday")") + "]}",
        "{\"templates\":[" + templateWith("template", "sort_order", R"(1.5)") + "]}",
        "{\"templates\":[" + templateWith("template", "creation_count", R"(99999999999999999999)") + "]}",
        "{\"templates\":[" + templateWith("template", "domain", R"("科技")") + "]}",
        R"({"templates":[1]})",
        R"({"templates":{}})",
        R"({"total":"3"})",
        R"([])",
    };
    // The pages before the unreadable parts.
    constexpr std::ptrdiff_t kReadablePages = 7;
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        const std::string fromJson = templatePageOutcome([&] { return templateListPageFromJson(parseJsonText(page)); });
        const std::string fromText = templatePageOutcome([&] {
            return templateListPageFromReply(templatePageReply(R"({"code":0,"msg":"ok","data":)" + page + "}"));
        });
        EXPECT_EQ(fromText, fromJson);
        const bool readable = &page - pages.data() < kReadablePages;
        EXPECT_EQ(fromText.starts_with("throws: "), !readable) << fromText;
    }
}

TEST_F(TemplatePageReadingTest, AReplyWithoutDataOrARefusalIsNoPage)
{
    EXPECT_THROW(templateListPageFromReply(templatePageReply(R"({"code":0,"msg":"ok"})")), JsonReadError);
    EXPECT_THROW(templateListPageFromReply(templatePageReply(R"({"code":0,"msg":"ok","data":null})")), JsonReadError);
    try {
        templateListPageFromReply(templatePageReply(R"({"code":7,"msg":"没有权限","data":{"templates":[]}})"));
        FAIL() << "a refused reply must raise";
    } catch (const ServiceError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("没有权限"));
    }
}
