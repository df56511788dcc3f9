// AIArticleTemplateBloc against the loopback server: paging of the user's
// templates, the system list, saving, copying, deleting and choosing, the
// guards of the two loading flags, and the printed forms.
#include "article_templates/state/ai_article_template_bloc.h"

#include "article_templates/templates_test_env.h"

#include "records/value.h"
#include "support/reply_gate.h"

#include <future>
#include <optional>

using namespace mofan;
using namespace mofan::test;

namespace {

// Sends events to the bloc and checks the state it reaches, the requests the server recorded and
// sometimes the states passed on the way. Plain steps use add, which returns once the handlers
// have finished. Tests of overlapping work call bloc_->add directly, wait until the held request
// has reached the server, send the competing events, then release the reply and call settle.
class AIArticleTemplateBlocTest : public TemplatesTestEnv {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the bloc and its repository are made with the test
        // environment in place.
        TemplatesTestEnv::SetUp();
        bloc_ = std::make_shared<AIArticleTemplateBloc>(ArticleTemplateRepository());
        // The subscription belongs to this bloc. A test that puts another bloc into bloc_ gets
        // none of the new one's states in seen_.
        sub_ = bloc_->listen([this](const AIArticleTemplateState& s) { seen_.push_back(s); });
    }

    // A running handler keeps the bloc alive: back to our one owner, every
    // handler has finished.
    void settle() { ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() == 1; })); }
    // Not for use while a reply is held back: the handler would still own the bloc, and settle
    // would wait in vain.
    void add(AIArticleTemplateEvent event)
    {
        bloc_->add(std::move(event));
        settle();
    }
    const AIArticleTemplateState& state() const { return bloc_->state(); }

    // The empty members are sub-domain, track and keyword. The event names no page, since the bloc
    // keeps count of that itself.
    static AIArticleTemplateEventLoadUserTemplates loadUser(bool refresh = false)
    {
        return {QStringLiteral("d1"), {}, {}, {}, refresh};
    }
    static AIArticleTemplateEventLoadSystemTemplates loadSystem()
    {
        return {QStringLiteral("d1"), QStringLiteral("s1"), QStringLiteral("t1")};
    }

    // The user's `total` templates "u1" ... in pages of the size asked for.
    void serveUserTemplates(int total)
    {
        server_.handle("GET", kUserTemplatesPath, [total](const RecordedRequest& r) {
            const int size = std::stoi(r.param("page_size"));
            // With a total of 230 and size 100, page 3 starts at 201 and holds min(100, 30) = 30
            // templates. Page 4 would start at 301, where the count of -70 is raised to 0 and
            // gives an empty page.
            const int first = (std::stoi(r.param("page")) - 1) * size + 1;
            const int count = std::max(0, std::min(size, total - first + 1));
            return Reply::json(ok(templatePage(templateList("u", first, count), total)));
        });
    }

    // Replies to `path` wait until the returned promise is set.
    std::promise<void> holdReplies(const std::string& method, const std::string& path, Json reply)
    {
        std::promise<void> release;
        // A shared_future can be copied into the handler, and one set_value lets through every
        // request waiting on it. If a test returns early, destroying the promise also ends the
        // wait, so the server is not left blocked.
        std::shared_future<void> released = release.get_future().share();
        server_.handle(method, path, [released, reply](const RecordedRequest&) {
            released.wait();
            return Reply::json(reply);
        });
        return release;
    }

    static QStringList idsOf(const QList<Ref<ArticleTemplate>>& templates)
    {
        QStringList ids;
        for (const Ref<ArticleTemplate>& t : templates)
            ids << t->id;
        return ids;
    }
    QStringList userIds() const { return idsOf(state().userTemplates); }

    // The first `count` of the user's templates loaded through the bloc.
    void loadUserTemplatesFirst(int count)
    {
        // The total equals the count, so the list is complete after one load. The load is not a
        // refresh and would append, so this expects a bloc that has loaded no user templates yet.
        server_.replyJson("GET", kUserTemplatesPath, ok(templatePage(templateList("u", 1, count), count)));
        add(loadUser());
        // Dropping the reply and the recorded requests lets the test that follows count its own
        // requests from zero.
        server_.forget("GET", kUserTemplatesPath);
        server_.clearRequests();
        ASSERT_EQ(state().userTemplates.size(), count);
    }

    // Must stay the only lasting owner: settle takes a use count of 1 as the sign that no handler
    // is running, so a test may not keep a second copy.
    std::shared_ptr<AIArticleTemplateBloc> bloc_;
    Subscription sub_;
    // The states in the order they were emitted, for checks on steps that are over by the time
    // settle returns.
    std::vector<AIArticleTemplateState> seen_;
};

// Each call makes a new object. Refs compare by identity, so two results with the same id and name
// are still unequal.
Ref<ArticleTemplate> blocTemplate(const std::string& id, const std::string& name = "模版")
{
    return makeRef<ArticleTemplate>(articleTemplateFromJson(templateJson(id, name)));
}

} // namespace

TEST_F(AIArticleTemplateBlocTest, TwoHundredThirtyTemplatesLoadInThreePagesOfAHundred)
{
    serveUserTemplates(230);
    struct Step {
        qsizetype loaded;
        bool hasMore;
    };
    // More pages remain while fewer templates are loaded than the total: 100 and 200 are below
    // 230, and the third page of 30 reaches it.
    const std::vector<Step> steps = {{100, true}, {200, true}, {230, false}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        add(loadUser());
        EXPECT_EQ(state().userTemplates.size(), steps[i].loaded) << "load " << i + 1;
        EXPECT_EQ(state().hasMore, steps[i].hasMore) << "load " << i + 1;
        EXPECT_EQ(state().totalCount, 230);
        EXPECT_FALSE(state().isLoadingUser);
    }
    // hasMore is false by now, which stops a load that is not a refresh before it sends anything.
    add(loadUser());
    EXPECT_EQ(server_.requestCount(kUserTemplatesPath), 3u) << "a fourth load sends nothing";
    // currentPage is the page to ask for next, not the last one loaded: 4 after three pages.
    EXPECT_EQ(state().currentPage, 4);
    EXPECT_EQ(userIds().first(), "u1");
    EXPECT_EQ(userIds().last(), "u230");
    EXPECT_EQ(state().selectedDomainId, Nullable<QString>(QStringLiteral("d1")));

    const auto requests = server_.requestsTo(kUserTemplatesPath);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].param("domain_id"), "d1");
        // An empty member of the event leaves its parameter out altogether instead of sending it
        // blank.
        EXPECT_FALSE(requests[i].hasParam("sub_domain_id"));
        EXPECT_FALSE(requests[i].hasParam("track_id"));
        EXPECT_EQ(requests[i].param("page"), std::to_string(i + 1));
        EXPECT_EQ(requests[i].param("page_size"), "100");
    }

    // A refresh goes out although hasMore is false, and its page replaces the list: 100 templates
    // afterwards, not 330.
    add(loadUser(true));
    EXPECT_EQ(server_.requestsTo(kUserTemplatesPath).back().param("page"), "1") << "a refresh starts over";
    EXPECT_EQ(state().userTemplates.size(), 100);
    EXPECT_EQ(state().currentPage, 2);
    EXPECT_TRUE(state().hasMore);
}

TEST_F(AIArticleTemplateBlocTest, LoadsSentWhileAUserLoadRunsAreDropped)
{
    std::promise<void> release = holdReplies("GET", kUserTemplatesPath, ok(templatePage(templateList("u", 1, 2), 2)));
    bloc_->add(loadUser());
    // The first load must be under way before the others are sent, or the test would not show them
    // meeting a running load.
    ASSERT_TRUE(server_.waitForRequestsTo(kUserTemplatesPath, 1));
    EXPECT_TRUE(state().isLoadingUser);
    bloc_->add(loadUser());
    // Even a refresh is dropped, not queued: the count below stays at one request after everything
    // has settled.
    bloc_->add(loadUser(true));
    release.set_value();
    settle();

    EXPECT_EQ(server_.requestCount(kUserTemplatesPath), 1u);
    EXPECT_EQ(userIds(), (QStringList{"u1", "u2"}));
    EXPECT_FALSE(state().hasMore);
}

TEST_F(AIArticleTemplateBlocTest, AFailedPageIsAskedForAgainAndAppendedToWhatWasLoaded)
{
    serveUserTemplates(230);
    add(loadUser());
    // Takes the place of the paging handler, so the request for page 2 is refused.
    server_.replyJson("GET", kUserTemplatesPath, refused("服务繁忙"));
    add(loadUser());

    EXPECT_EQ(state().userTemplates.size(), 100) << "a failed page keeps what was loaded";
    EXPECT_TRUE(state().hasErrorUser);
    EXPECT_EQ(state().errorMessageUser,
              Nullable<QString>(QStringLiteral("Exception: 获取模版列表失败: Exception: 服务繁忙")));
    EXPECT_FALSE(state().isLoadingUser);
    EXPECT_TRUE(state().hasMore);
    // The page moves on only after a success, so the next load asks for page 2 again and no
    // templates are skipped.
    EXPECT_EQ(state().currentPage, 2);

    serveUserTemplates(230);
    add(loadUser());
    EXPECT_EQ(server_.requestsTo(kUserTemplatesPath).back().param("page"), "2");
    EXPECT_EQ(state().userTemplates.size(), 200);
    // Index 100 is the first template of the second page, which shows that the page was appended
    // without a gap or a repeat.
    EXPECT_EQ(userIds()[100], "u101");
    EXPECT_FALSE(state().hasErrorUser);
    EXPECT_FALSE(state().errorMessageUser.hasValue());
    EXPECT_EQ(state().currentPage, 3);
}

TEST_F(AIArticleTemplateBlocTest, SystemTemplatesAreTheFirstTwentyAndLeaveTheUserPaging)
{
    // The total of 45 differs from the three templates sent, so it would be noticed if it found
    // its way into totalCount.
    server_.replyJson("GET", kSystemTemplatesPath, ok(templatePage(templateList("s", 1, 3), 45)));
    add(loadSystem());

    const RecordedRequest request = server_.lastRequest();
    EXPECT_EQ(request.target, kSystemTemplatesPath + "?domain_id=d1&sub_domain_id=s1&track_id=t1&page=1&page_size=20");
    EXPECT_EQ(idsOf(state().systemTemplates), (QStringList{"s1", "s2", "s3"}));
    EXPECT_FALSE(state().isLoadingSystem);
    EXPECT_EQ(state().selectedDomainId, Nullable<QString>(QStringLiteral("d1")));
    EXPECT_EQ(state().totalCount, 0) << "the count, hasMore and the page belong to the user list";
    EXPECT_TRUE(state().hasMore);
    EXPECT_EQ(state().currentPage, 1);
    // At least two states are expected, the loading one first and then the result.
    ASSERT_GE(seen_.size(), 2u);
    EXPECT_TRUE(seen_.front().isLoadingSystem);

    server_.replyJson("GET", kSystemTemplatesPath, refused("M"));
    add(loadSystem());
    EXPECT_FALSE(state().isLoadingSystem);
    EXPECT_TRUE(state().hasErrorSystem);
    EXPECT_EQ(state().errorMessageSystem, Nullable<QString>(QStringLiteral("Exception: 获取模版列表失败: Exception: M")));
    EXPECT_EQ(state().systemTemplates.size(), 3) << "a failed load keeps the list";

    // Holding the reply lets the test look at the state while the load runs: the old error must be
    // gone before the answer comes.
    std::promise<void> release = holdReplies("GET", kSystemTemplatesPath, ok(templatePage(templateList("s", 1, 1), 1)));
    server_.clearRequests();
    bloc_->add(loadSystem());
    ASSERT_TRUE(server_.waitForRequestsTo(kSystemTemplatesPath, 1));
    EXPECT_FALSE(state().hasErrorSystem) << "a new load clears the error";
    bloc_->add(loadSystem());
    release.set_value();
    settle();
    EXPECT_EQ(server_.requestCount(kSystemTemplatesPath), 1u) << "a system load is dropped while one runs";
}

TEST_F(AIArticleTemplateBlocTest, ClearingSystemTemplatesDuringAUserLoadKeepsTheUserSide)
{
    // A good load followed by a refused one leaves both a list and an error on the system side, so
    // the clear has something to remove from each.
    server_.replyJson("GET", kSystemTemplatesPath, ok(templatePage(templateList("s", 1, 2), 2)));
    add(loadSystem());
    server_.replyJson("GET", kSystemTemplatesPath, refused("M"));
    add(loadSystem());
    ASSERT_EQ(state().systemTemplates.size(), 2);
    ASSERT_TRUE(state().hasErrorSystem);
    serveUserTemplates(150);
    add(loadUser());

    // This is the second page of 150, u101 to u150; the first hundred are already loaded.
    std::promise<void> release = holdReplies("GET", kUserTemplatesPath, ok(templatePage(templateList("u", 101, 50), 150)));
    bloc_->add(loadUser());
    ASSERT_TRUE(server_.waitForRequestsTo(kUserTemplatesPath, 2));
    // Taken while the user load is running. Changing just the three system fields in this copy
    // lets one comparison cover the rest of the state.
    AIArticleTemplateState expected = state();
    bloc_->add(AIArticleTemplateEventClearSystemTemplates{});
    expected.systemTemplates.clear();
    expected.hasErrorSystem = false;
    expected.errorMessageSystem = {};
    // Compared without pumping the event loop first, so the clear must have taken effect by the
    // time add returns.
    EXPECT_EQ(state(), expected) << "nothing else changes";
    EXPECT_TRUE(state().isLoadingUser);
    EXPECT_EQ(state().userTemplates.size(), 100);

    release.set_value();
    settle();
    EXPECT_EQ(state().userTemplates.size(), 150);
}

TEST_F(AIArticleTemplateBlocTest, ALoadSentDuringASaveIsIgnoredWhileTheSavePutsItsTemplateIn)
{
    loadUserTemplatesFirst(2);
    std::promise<void> release = holdReplies("POST", kCreateTemplatePath, ok(templateJson("srv-9", "新模版")));
    // Saving raises the same flag as loading the user's templates, and that flag is what turns
    // away the refresh sent below.
    bloc_->add(AIArticleTemplateEventSaveTemplate{blocTemplate("new")});
    ASSERT_TRUE(server_.waitForRequestsTo(kCreateTemplatePath, 1));
    EXPECT_TRUE(state().isLoadingUser);
    bloc_->add(loadUser(true));
    release.set_value();
    settle();

    EXPECT_EQ(server_.requestCount(kUserTemplatesPath), 0u) << "the load was dropped";
    // Had the refresh run, its page would have replaced the list and could have lost the template
    // just saved.
    EXPECT_EQ(userIds(), (QStringList{"u1", "u2", "srv-9"}));
    EXPECT_FALSE(state().isLoadingUser);
}

TEST_F(AIArticleTemplateBlocTest, ASystemListAnsweredAfterItWasClearedOrAskedAgainShowsNothing)
{
    // The user chooses sub-domain s1, goes back to the domain alone (the picker
    // clears the system list), and perhaps on to sub-domain s2, while s1's list
    // is on its way.
    struct Case {
        const char* name;
        bool thenLoadsS2;
        QStringList shown;
    };
    const std::vector<Case> cases = {
        {"cleared", false, {}},
        {"cleared, then another sub-domain", true, {"b1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new gate for each case, shared with the handler so that it lives as long as the
        // handler may wait on it.
        auto gate = std::make_shared<ReplyGate>();
        server_.handle("GET", kSystemTemplatesPath, [gate](const RecordedRequest& r) {
            // Only the request for s1 waits. The one for s2 is answered at once, so the answers
            // arrive in the opposite order to the requests.
            if (r.param("sub_domain_id") == "s1") {
                gate->wait();
                return Reply::json(ok(templatePage(templateList("a", 1, 2), 2)));
            }
            return Reply::json(ok(templatePage(templateList("b", 1, 1), 1)));
        });
        // The request count runs on over the cases, so each waits for one more than it started
        // with.
        const std::size_t asked = server_.requestCount(kSystemTemplatesPath);
        bloc_->add(AIArticleTemplateEventLoadSystemTemplates{QStringLiteral("d1"), QStringLiteral("s1"), {}});
        ASSERT_TRUE(server_.waitForRequestsTo(kSystemTemplatesPath, asked + 1));
        // Clearing must also release the loading guard: without that, the load for s2 would be
        // dropped because the one for s1 is still running.
        bloc_->add(AIArticleTemplateEventClearSystemTemplates{});
        if (c.thenLoadsS2) {
            bloc_->add(AIArticleTemplateEventLoadSystemTemplates{QStringLiteral("d1"), QStringLiteral("s2"), {}});
            // The list of s2 has to be shown before the gate opens, so that the answer for s1 is
            // certain to come last.
            ASSERT_TRUE(pumpUntil([&] { return !state().systemTemplates.isEmpty(); }));
        }
        gate->open();
        settle();
        EXPECT_EQ(idsOf(state().systemTemplates), c.shown);
        EXPECT_FALSE(state().isLoadingSystem);
        // Empties the list again, since the wait for s2 in the next case takes a list that is not
        // empty as its sign.
        add(AIArticleTemplateEventClearSystemTemplates{});
    }
}

TEST_F(AIArticleTemplateBlocTest, AUserPageAnsweredAfterALaterLoadWasSentChangesNothing)
{
    // A save ending lowers the loading flag while domain d1's list loads, so the
    // refresh for domain d2 the user then asks for goes out beside it.
    auto gate = std::make_shared<ReplyGate>();
    // Domain d1 is held back and d2 answered at once. The ids "a1", "a2" and "b1" tell which
    // answer ended up in the list.
    server_.handle("GET", kUserTemplatesPath, [gate](const RecordedRequest& r) {
        if (r.param("domain_id") == "d1") {
            gate->wait();
            return Reply::json(ok(templatePage(templateList("a", 1, 2), 2)));
        }
        return Reply::json(ok(templatePage(templateList("b", 1, 1), 1)));
    });
    server_.replyJson("POST", kCreateTemplatePath, ok(templateJson("srv-9", "新模版")));
    bloc_->add(loadUser());
    ASSERT_TRUE(server_.waitForRequestsTo(kUserTemplatesPath, 1));
    bloc_->add(AIArticleTemplateEventSaveTemplate{blocTemplate("new")});
    // The flag has been up since the first load, whose reply is still held, so seeing it down
    // means that the save has ended.
    ASSERT_TRUE(pumpUntil([&] { return !state().isLoadingUser; }));
    // A refresh, so its page replaces the list, including the template the save put in.
    bloc_->add(AIArticleTemplateEventLoadUserTemplates{QStringLiteral("d2"), {}, {}, {}, true});
    ASSERT_TRUE(pumpUntil([&] { return userIds() == QStringList{"b1"} && !state().isLoadingUser; }));
    gate->open();
    settle();
    // The late page of d1 must neither be appended nor bring its domain back, and must not move
    // the page on from 2.
    EXPECT_EQ(userIds(), QStringList{"b1"});
    EXPECT_EQ(state().selectedDomainId, Nullable<QString>(QStringLiteral("d2")));
    EXPECT_FALSE(state().hasMore);
    EXPECT_EQ(state().currentPage, 2);
}

TEST_F(AIArticleTemplateBlocTest, SavingANewTemplateAppendsTheServersCopyAndAnotherReplacesItInPlace)
{
    loadUserTemplatesFirst(3);
    server_.replyJson("POST", kCreateTemplatePath, ok(templateJson("srv-1", "服务器的模版")));
    // An update needs no template in the reply, because the list takes the one that was sent.
    server_.replyJson("POST", kUpdateTemplatePath, ok(nullptr));
    // The refused copy leaves an error behind, so the cases can show that a successful save does
    // not clear it.
    server_.replyJson("POST", kCopyTemplatePath, refused("M"));
    add(AIArticleTemplateEventCopyTemplate{QStringLiteral("s1"), QStringLiteral("副本"), QString()});
    ASSERT_TRUE(state().hasErrorUser);

    // `ids` is the whole list after the save, and `at` is the index where the saved template must
    // stand.
    struct Case {
        Ref<ArticleTemplate> saved;
        std::string path;
        QStringList ids;
        QString nameAt;
        qsizetype at;
    };
    // The cases build on one another. The first appends "srv-1" at index 3. The second has an
    // empty id and is created too, but the server answers with "srv-1" again, so that entry is
    // replaced and not doubled. "u2" is replaced at index 1, and "x9", which the list does not
    // hold, is appended at index 4.
    const std::vector<Case> cases = {
        {blocTemplate("new"), kCreateTemplatePath, {"u1", "u2", "u3", "srv-1"}, "服务器的模版", 3},
        {blocTemplate("", "无编号"), kCreateTemplatePath, {"u1", "u2", "u3", "srv-1"}, "服务器的模版", 3},
        {blocTemplate("u2", "改名"), kUpdateTemplatePath, {"u1", "u2", "u3", "srv-1"}, "改名", 1},
        {blocTemplate("x9", "别处的"), kUpdateTemplatePath, {"u1", "u2", "u3", "srv-1", "x9"}, "别处的", 4},
    };
    for (const Case& c : cases) {
        add(AIArticleTemplateEventSaveTemplate{c.saved});
        EXPECT_EQ(server_.lastRequest().path, c.path) << c.saved->id.toStdString();
        EXPECT_EQ(userIds(), c.ids) << c.saved->id.toStdString();
        EXPECT_EQ(state().userTemplates[c.at]->name, c.nameAt) << c.saved->id.toStdString();
        EXPECT_FALSE(state().isLoadingUser);
        EXPECT_TRUE(state().hasErrorUser) << "a save leaves the earlier error as it was";
        EXPECT_EQ(state().errorMessageUser, Nullable<QString>(QStringLiteral("Exception: 复制模版失败: Exception: M")));
    }
}

TEST_F(AIArticleTemplateBlocTest, AFailedSaveLeavesItsFixedTextWhateverTheServerSaid)
{
    loadUserTemplatesFirst(2);
    // Two different refusals must give the same text, which shows that the server's words do not
    // reach the state.
    for (const char* message : {"名称重复", "Internal error"}) {
        server_.replyJson("POST", kUpdateTemplatePath, refused(message));
        add(AIArticleTemplateEventSaveTemplate{blocTemplate("u1", "改名")});
        EXPECT_FALSE(state().isLoadingUser) << message;
        EXPECT_TRUE(state().hasErrorUser) << message;
        // The text here lacks the "Exception: " prefix that the repository's own error for a
        // failed save carries.
        EXPECT_EQ(state().errorMessageUser, Nullable<QString>(QStringLiteral("保存模版失败"))) << message;
        EXPECT_EQ(state().userTemplates[0]->name, "模版") << "the list is unchanged";
    }
}

TEST_F(AIArticleTemplateBlocTest, ACopyComesFirstAndARefusedCopyReachesTheStateWithBothCauses)
{
    loadUserTemplatesFirst(2);
    server_.replyJson("POST", kCopyTemplatePath, ok(templateJson("copy-1", "副本")));
    add(AIArticleTemplateEventCopyTemplate{QStringLiteral("s1"), QStringLiteral("副本"), QStringLiteral("说明")});
    // A copy goes to the front, unlike a newly saved template, which goes to the end.
    EXPECT_EQ(userIds(), (QStringList{"copy-1", "u1", "u2"}));
    EXPECT_FALSE(state().isLoadingUser) << "copying sets no loading flag";

    server_.replyJson("POST", kCopyTemplatePath, refused("M"));
    add(AIArticleTemplateEventCopyTemplate{QStringLiteral("s1"), QStringLiteral("副本"), QStringLiteral("说明")});
    EXPECT_TRUE(state().hasErrorUser);
    EXPECT_EQ(state().errorMessageUser, Nullable<QString>(QStringLiteral("Exception: 复制模版失败: Exception: M")));
    // The refused copy adds nothing, and the copy made before it stays in place.
    EXPECT_EQ(userIds(), (QStringList{"copy-1", "u1", "u2"}));
}

TEST_F(AIArticleTemplateBlocTest, DeletingTheSelectedTemplateClearsTheSelectionAndAnotherLeavesIt)
{
    struct Case {
        const char* deleted;
        QStringList left;
        bool selectionKept;
    };
    // "u2" is the selected template in each case. "zz" is not in the list: the server still
    // accepts the delete, and both list and selection stay as they were.
    const std::vector<Case> cases = {
        {"u2", {"u1", "u3"}, false},
        {"u3", {"u1", "u2"}, true},
        {"zz", {"u1", "u2", "u3"}, true},
    };
    server_.replyJson("POST", kDeleteTemplatePath, ok(nullptr));
    for (const Case& c : cases) {
        // A fresh bloc for each case, so that each starts from three templates and no selection.
        bloc_ = std::make_shared<AIArticleTemplateBloc>(ArticleTemplateRepository());
        loadUserTemplatesFirst(3);
        const Ref<ArticleTemplate> selected = state().userTemplates[1];
        add(AIArticleTemplateEventSelectTemplate{selected});
        add(AIArticleTemplateEventDeleteTemplate{QString::fromUtf8(c.deleted)});
        EXPECT_EQ(server_.lastRequest().json(), (Json{{"id", c.deleted}}));
        EXPECT_EQ(userIds(), c.left) << c.deleted;
        // A kept selection must be the very same object, as Refs compare by identity; a cleared
        // one equals an empty Ref.
        EXPECT_EQ(state().selectedTemplate, c.selectionKept ? selected : Ref<ArticleTemplate>()) << c.deleted;
    }

    // Goes on with the bloc of the last case, whose list is still whole because "zz" removed
    // nothing.
    server_.replyJson("POST", kDeleteTemplatePath, refused("模版不存在"));
    add(AIArticleTemplateEventDeleteTemplate{QStringLiteral("u1")});
    EXPECT_EQ(userIds(), (QStringList{"u1", "u2", "u3"}));
    EXPECT_EQ(state().errorMessageUser,
              Nullable<QString>(QStringLiteral("Exception: 删除模版失败: Exception: 模版不存在")));
}

TEST_F(AIArticleTemplateBlocTest, SelectingATemplateChangesOnlyTheSelection)
{
    loadUserTemplatesFirst(2);
    // This template is not in the loaded list, so the selection must take the one given instead of
    // looking it up by id.
    const Ref<ArticleTemplate> chosen = blocTemplate("elsewhere");
    AIArticleTemplateState expected = state();
    expected.selectedTemplate = chosen;
    add(AIArticleTemplateEventSelectTemplate{chosen});
    EXPECT_EQ(state(), expected);
    EXPECT_EQ(server_.requestCount(), 0u);

    // Same id but a new object: the selection must change to it, not be passed over as equal.
    add(AIArticleTemplateEventSelectTemplate{blocTemplate("elsewhere")});
    EXPECT_NE(state().selectedTemplate, chosen) << "templates compare by identity";
}

TEST_F(AIArticleTemplateBlocTest, EventsAndTheStatePrintTheirFields)
{
    const Ref<ArticleTemplate> chosen = blocTemplate("t1");
    struct Case {
        QString printed;
        const char* expected;
    };
    // An absent optional member prints as null, while an empty string prints as nothing, as the
    // description of the copy event shows. Templates print as a fixed phrase without their fields.
    const std::vector<Case> cases = {
        {toString(AIArticleTemplateEventLoadUserTemplates{QStringLiteral("d1"), QStringLiteral("s1"), {},
                                                          QStringLiteral("科技"), true}),
         "AIArticleTemplateEvent.loadUserTemplates(domainId: d1, subDomainID: s1, trackID: null, keyword: 科技, "
         "refresh: true)"},
        {toString(AIArticleTemplateEventLoadSystemTemplates{QStringLiteral("d1"), {}, QStringLiteral("t1")}),
         "AIArticleTemplateEvent.loadSystemTemplates(domainId: d1, subDomainID: null, trackID: t1)"},
        {toString(AIArticleTemplateEventClearSystemTemplates{}), "AIArticleTemplateEvent.clearSystemTemplates()"},
        {toString(AIArticleTemplateEventSelectTemplate{chosen}),
         "AIArticleTemplateEvent.selectTemplate(template: Instance of 'ArticleTemplate')"},
        {toString(AIArticleTemplateEventCopyTemplate{QStringLiteral("t1"), QStringLiteral("副本"), QString()}),
         "AIArticleTemplateEvent.copyTemplate(templateId: t1, name: 副本, description: )"},
        {toString(AIArticleTemplateEventDeleteTemplate{QStringLiteral("t1")}),
         "AIArticleTemplateEvent.deleteTemplate(templateId: t1)"},
        {toString(AIArticleTemplateEventSaveTemplate{chosen}),
         "AIArticleTemplateEvent.saveTemplate(template: Instance of 'ArticleTemplate')"},
        {toString(AIArticleTemplateState{}),
         "AIArticleTemplateState(systemTemplates: [], userTemplates: [], isLoadingSystem: false, hasErrorSystem: "
         "false, isLoadingUser: false, errorMessageSystem: null, hasErrorUser: false, errorMessageUser: null, "
         "hasMore: true, currentPage: 1, totalCount: 0, selectedTemplate: null, selectedDomainId: null)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.printed, QString::fromUtf8(c.expected));

    // Starts from the default state, so members not set here print their defaults, such as hasMore
    // true and currentPage 1.
    AIArticleTemplateState loaded;
    loaded.userTemplates = {chosen, blocTemplate("t2")};
    loaded.selectedTemplate = chosen;
    loaded.selectedDomainId = QStringLiteral("d1");
    EXPECT_EQ(toString(loaded),
              "AIArticleTemplateState(systemTemplates: [], userTemplates: [Instance of 'ArticleTemplate', Instance of "
              "'ArticleTemplate'], isLoadingSystem: false, hasErrorSystem: false, isLoadingUser: false, "
              "errorMessageSystem: null, hasErrorUser: false, errorMessageUser: null, hasMore: true, currentPage: 1, "
              "totalCount: 0, selectedTemplate: Instance of 'ArticleTemplate', selectedDomainId: d1)");

    EXPECT_NE(AIArticleTemplateEventSaveTemplate{chosen}, AIArticleTemplateEventSaveTemplate{blocTemplate("t1")})
        << "equal-looking templates are other templates";
    EXPECT_EQ(AIArticleTemplateEventSaveTemplate{chosen}, AIArticleTemplateEventSaveTemplate{chosen});
    AIArticleTemplateState sameTemplates = loaded;
    // A plain copy of a QList shares its storage. Building one from the iterators gives separate
    // storage, so the comparison has to go through the items.
    sameTemplates.userTemplates = QList<Ref<ArticleTemplate>>(loaded.userTemplates.begin(), loaded.userTemplates.end());
    EXPECT_EQ(sameTemplates, loaded) << "lists compare item by item";
    // Equal states must give equal hashes, also when their lists are stored apart.
    EXPECT_EQ(hashValue(sameTemplates), hashValue(loaded));
}
