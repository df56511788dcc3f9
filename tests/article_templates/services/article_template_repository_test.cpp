// ArticleTemplateRepository against the loopback server: the requests of each
// operation, what each gives back, and the errors it raises and logs.
#include "article_templates/services/article_template_repository.h"

#include "article_templates/templates_test_env.h"

#include "core/api/service_error.h"
#include "records/json_read.h"
#include "support/console_capture.h"
#include "support/strip_ansi.h"

#include <functional>

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs the repository's coroutines through runTask against replies a test sets on server_, then
// compares the returned value, the recorded request or the raised text. raisedBy turns a
// ServiceError into a string, so a failing call can be checked in one comparison and listed in a
// table of cases.
class ArticleTemplateRepositoryTest : public TemplatesTestEnv {
protected:
    // The error the task raised, printed; "" when it raised none.
    template <typename T>
    static QString raisedBy(QCoro::Task<T> task)
    {
        // ServiceError is the type the repository is expected to raise; an exception of an
        // unrelated type passes through and fails the test.
        try {
            runTask(std::move(task));
        } catch (const ServiceError& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    ArticleTemplateRepository repository_;
};

// Sets no track or keyword. The list test compares the whole request target, so an unset member
// must add no parameter of its own.
TemplateListQuery repositoryQuery(std::int64_t page, std::int64_t pageSize)
{
    TemplateListQuery query;
    query.domainId = QStringLiteral("d1");
    query.subDomainId = QStringLiteral("s1");
    query.page = page;
    query.pageSize = pageSize;
    return query;
}

// The fixed name marks the caller's copy: the save test tells it from the names in the server's
// replies.
ArticleTemplate repositoryTemplate(const std::string& id)
{
    return articleTemplateFromJson(templateJson(id, "我的模版"));
}

} // namespace

TEST_F(ArticleTemplateRepositoryTest, ListsAskWithTheQueryAndReadThePage)
{
    server_.replyJson("GET", kSystemTemplatesPath, ok(templatePage(templateList("s", 1, 2), 2)));
    // One template with a total of 7: the total must come from the reply, not from counting the
    // list.
    server_.replyJson("GET", kUserTemplatesPath, ok(templatePage(templateList("u", 1, 1), 7)));

    const TemplateListPage system = runTask(repository_.fetchSystemTemplates(repositoryQuery(1, 20)));
    const TemplateListPage user = runTask(repository_.fetchUserTemplates(repositoryQuery(3, 100)));

    ASSERT_EQ(system.templates.size(), 2);
    EXPECT_EQ(system.templates[1].id, "s2");
    EXPECT_EQ(user.total, 7);
    ASSERT_EQ(user.templates.size(), 1);

    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    // Comparing the whole target fixes the order of the parameters as well as their values.
    EXPECT_EQ(requests[0].target,
              kSystemTemplatesPath + "?domain_id=d1&sub_domain_id=s1&page=1&page_size=20");
    EXPECT_EQ(requests[0].header("Authorization"), kToken);
    EXPECT_EQ(requests[1].path, kUserTemplatesPath);
    EXPECT_EQ(requests[1].param("page"), "3");
    EXPECT_EQ(requests[1].param("page_size"), "100");
}

TEST_F(ArticleTemplateRepositoryTest, ANewTemplateIsCreatedAndAnyOtherUpdated)
{
    Json stored = templateJson("srv-1", "服务器的模版");
    server_.replyJson("POST", kCreateTemplatePath, ok(stored));
    // The update reply carries another id and name on purpose. The cases expect "t7" and "我的模版"
    // back, so a reply that was read into the result would show.
    server_.replyJson("POST", kUpdateTemplatePath, ok(templateJson("ignored", "服务器另存")));

    struct Case {
        std::string id;
        std::string path;
        QString savedId;
        QString savedName;
    };
    // Id "new" and the empty id both mean not yet stored, so they go to the create path and give
    // back the server's copy. Any other id is an update that gives back what was sent, and "0"
    // counts as an ordinary id.
    const std::vector<Case> cases = {
        {"new", kCreateTemplatePath, "srv-1", "服务器的模版"},
        {"", kCreateTemplatePath, "srv-1", "服务器的模版"},
        {"t7", kUpdateTemplatePath, "t7", "我的模版"},
        {"0", kUpdateTemplatePath, "0", "我的模版"},
    };
    for (const Case& c : cases) {
        // Without this, a save that sent nothing would be checked against the request of the case
        // before.
        server_.clearRequests();
        const ArticleTemplate sent = repositoryTemplate(c.id);
        const ArticleTemplate saved = runTask(repository_.saveTemplateToServer(sent));
        EXPECT_EQ(saved.id, c.savedId) << c.id;
        EXPECT_EQ(saved.name, c.savedName) << c.id;

        const RecordedRequest request = server_.lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, c.path) << c.id;
        // The expected body comes from the body functions themselves, so this checks that path and
        // body form belong together, not the single fields.
        const Json expected = c.path == kCreateTemplatePath ? templateCreateBody(sent) : templateUpdateBody(sent);
        EXPECT_EQ(request.json(), expected) << c.id;
    }
}

TEST_F(ArticleTemplateRepositoryTest, DeleteAndCopySendTheirBodies)
{
    server_.replyJson("POST", kDeleteTemplatePath, ok(nullptr));
    server_.replyJson("POST", kCopyTemplatePath, ok(templateJson("copy-1", "副本")));

    runTask(repository_.deleteTemplateOnServer(QStringLiteral("t3")));
    EXPECT_EQ(server_.lastRequest().path, kDeleteTemplatePath);
    // The extra parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    EXPECT_EQ(server_.lastRequest().json(), (Json{{"id", "t3"}}));

    const ArticleTemplate copy = runTask(
        repository_.copyTemplateOnServer(QStringLiteral("sys-1"), QStringLiteral("副本"), QStringLiteral("说明")));
    EXPECT_EQ(copy.id, "copy-1");
    EXPECT_EQ(copy.name, "副本");
    EXPECT_EQ(server_.lastRequest().path, kCopyTemplatePath);
    EXPECT_EQ(server_.lastRequest().json(), (Json{{"template_id", "sys-1"}, {"name", "副本"}, {"description", "说明"}}));
}

TEST_F(ArticleTemplateRepositoryTest, FailuresAreRaisedWithTheOperationAndTheCause)
{
    // `raised` must match the whole error text, while `logged` need only occur somewhere in the
    // console output.
    struct Case {
        const char* what;
        std::string method;
        std::string path;
        Json reply;
        std::function<QString(ArticleTemplateRepository&)> run;
        QString raised;
        QString logged;
    };
    const auto fetchUser = [](ArticleTemplateRepository& r) {
        return raisedBy(r.fetchUserTemplates(repositoryQuery(1, 100)));
    };
    const auto save = [](ArticleTemplateRepository& r) {
        return raisedBy(r.saveTemplateToServer(repositoryTemplate("new")));
    };
    // Two patterns show here. Lists, delete and copy put the cause into the raised text, as in
    // "获取模版列表失败: Exception: 域不存在". A save raises the fixed "保存模版失败" whatever went wrong, so its
    // cause can be found in the log alone.
    const std::vector<Case> cases = {
        {"a refused list", "GET", kSystemTemplatesPath, refused("域不存在"),
         [](ArticleTemplateRepository& r) { return raisedBy(r.fetchSystemTemplates(repositoryQuery(1, 20))); },
         "Exception: 获取模版列表失败: Exception: 域不存在", "Exception: 域不存在"},
        {"an unreadable page", "GET", kUserTemplatesPath, ok(Json{{"templates", "none"}}), fetchUser,
         "Exception: 获取模版列表失败: JSON member \"templates\" is not a list", "JSON member \"templates\""},
        {"a refused save", "POST", kCreateTemplatePath, refused("名称重复"), save, "Exception: 保存模版失败",
         "保存模版失败: Exception: 名称重复"},
        {"a created template that cannot be read", "POST", kCreateTemplatePath, ok(nullptr), save,
         "Exception: 保存模版失败", "保存模版失败: JSON member \"template\" is not an object"},
        {"a refused update", "POST", kUpdateTemplatePath, refused("无权修改"),
         [](ArticleTemplateRepository& r) { return raisedBy(r.saveTemplateToServer(repositoryTemplate("t1"))); },
         "Exception: 保存模版失败", "保存模版失败: Exception: 无权修改"},
        {"a refused delete", "POST", kDeleteTemplatePath, refused("模版不存在"),
         [](ArticleTemplateRepository& r) { return raisedBy(r.deleteTemplateOnServer(QStringLiteral("t1"))); },
         "Exception: 删除模版失败: Exception: 模版不存在", "Exception: 模版不存在"},
        {"a refused copy", "POST", kCopyTemplatePath, refused("M"),
         [](ArticleTemplateRepository& r) {
             return raisedBy(r.copyTemplateOnServer(QStringLiteral("s1"), QStringLiteral("n"), QStringLiteral("d")));
         },
         "Exception: 复制模版失败: Exception: M", "Exception: M"},
    };
    for (const Case& c : cases) {
        // Set anew for each case, because some cases share a path and differ in the reply.
        server_.replyJson(c.method, c.path, c.reply);
        // Must exist before the call to catch its output, and is made per case so that an earlier
        // case's log cannot satisfy this one.
        ConsoleCapture console;
        EXPECT_EQ(c.run(repository_), c.raised) << c.what;
        // Colour codes are removed first, since they could split the text searched for.
        const QString printed = stripAnsi(console.texts()).join('\n');
        EXPECT_TRUE(printed.contains(c.logged)) << c.what << ": " << printed.toStdString();
    }
}

TEST_F(ArticleTemplateRepositoryTest, NobodySignedInFailsBeforeAnyRequest)
{
    // A record with a uuid and nothing else does not count as signed in.
    signIn(Json{{"uuid", "u-1"}});
    EXPECT_EQ(raisedBy(repository_.fetchSystemTemplates(repositoryQuery(1, 20))),
              "Exception: 获取模版列表失败: Exception: 用户未登录");
    // Here too a save hides its cause behind the fixed text, whereas the list above names it.
    EXPECT_EQ(raisedBy(repository_.saveTemplateToServer(repositoryTemplate("t1"))), "Exception: 保存模版失败");
    EXPECT_EQ(server_.requestCount(), 0u);
}
