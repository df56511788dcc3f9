// Importing a generated article over the real view list and the loopback
// server: the new view, its images and cover, the 10-second wait, and a
// sign-out or another sign-in while the view is on its way.
#include "workspace/state/article_import.h"

#include "core/clock/fake_clock.h"
#include "core/state/run_detached.h"
#include "support/reply_gate.h"
#include "workspace/state/view_list_bloc.h"
#include "workspace/workspace_test_env.h"

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

const std::string kArticleImportTestAddMedia = WorkspaceViewApi::kAddMediaPath;

using Outcome = std::shared_ptr<std::optional<ArticleImportResult>>;

// Both arguments are taken by value, so the coroutine keeps the shared result alive even if the
// test has let go of it. An empty optional means that the import is still running.
QCoro::Task<> collect(Outcome out, QCoro::Task<ArticleImportResult> import)
{
    *out = co_await import;
}

class ArticleImportTest : public mofan::test::WorkspaceTestEnv {
protected:
    void SetUp() override
    {
        // The base class goes first: listing the views and clearing the requests both use what it
        // sets up.
        WorkspaceTestEnv::SetUp();
        bloc_ = listViews({viewJson("1")});
        ASSERT_FALSE(bloc_->state().views.isEmpty());
        // Forgets the requests made for listing, so the counts in the tests belong to the import
        // alone.
        server_.clearRequests();
    }

    // Returns without waiting for the import, so a test can change the server, the clock or the
    // stored user meanwhile. The title is the same for every import.
    Outcome start(QString markdown, QStringList images)
    {
        auto out = std::make_shared<std::optional<ArticleImportResult>>();
        runDetached(collect(out, ArticleImport::run(bloc_, markdown, QStringLiteral("春日随笔"), images,
                                                     [this](QString text) { progress_ << text; }, clock_)));
        return out;
    }

    // The server gives every new view an id of its own.
    static Json createdView(const std::string& id = "77")
    {
        Json view = viewJson(id, "1", documentJson("x"));
        // The same name as the title that start() imports under.
        view["name"] = "春日随笔";
        return view;
    }

    // Time moves only when a test advances it, so the import's timeout cannot run out on a slow
    // machine.
    FakeClock clock_;
    std::shared_ptr<ViewListBloc> bloc_;
    QStringList progress_;
};

} // namespace

TEST_F(ArticleImportTest, TheCoverFollowsTheNumberOfImages)
{
    // The cases sit on both sides of each change: none, then one and two images with type 1, then
    // three and more with type 3.
    const struct {
        int images;
        int coverType; // 0: no media or cover request
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {5, 3}};
    for (const auto& c : cases) {
        server_.clearRequests();
        // Ids 77, 78, 79, 80 and 82. The list keeps the views of earlier cases, so a repeated id
        // could hide that the wrong one was handed back.
        const std::string id = std::to_string(77 + c.images);
        server_.replyJson("POST", kCreate, ok(createdView(id)));
        server_.replyJson("POST", kArticleImportTestAddMedia, ok(Json::array({Json{{"id", "m1"}}})));
        server_.replyJson("POST", kUpdate, ok(nullptr));
        QStringList images;
        for (int i = 0; i < c.images; ++i)
            images << QStringLiteral("https://cdn.example.com/%1.png").arg(i);
        Outcome out = start(QStringLiteral("# 标题\n\n正文"), images);
        ASSERT_TRUE(pumpUntil([&] { return out->has_value(); })) << c.images;
        EXPECT_TRUE((*out)->success);
        EXPECT_EQ((*out)->message, ArticleImport::kCreated);

        const Json create = server_.requestsTo(kCreate).front().json();
        EXPECT_EQ(create["view_type"], "article");
        EXPECT_EQ(create["title"], "春日随笔");
        // The content is a document serialised as a string. Its first block reads without the "#
        // ", so the Markdown was parsed before sending.
        EXPECT_EQ(readEditorDocumentText(create["content"].get<std::string>()).root().children().front()->plainText(),
                  "标题");
        EXPECT_EQ(bloc_->state().views.first().id, QString::fromStdString(id));
        ASSERT_TRUE((*out)->view.has_value());
        EXPECT_EQ((*out)->view->id, QString::fromStdString(id));
        EXPECT_EQ((*out)->view->name, "春日随笔");
        if (c.coverType == 0) {
            EXPECT_EQ(server_.requestCount(kArticleImportTestAddMedia), 0u);
            EXPECT_EQ(server_.requestCount(kUpdate), 0u);
            continue;
        }
        Json urls = Json::array();
        for (const QString& url : images)
            urls.push_back(url.toStdString());
        const Json media = server_.requestsTo(kArticleImportTestAddMedia).front().json();
        // Comparing the whole body as text also catches a field too many. The addresses must
        // arrive in the order in which they were given.
        EXPECT_EQ(media.dump(), (Json{{"view_id", id}, {"user_workspace_id", "ws-1"}, {"media_url", urls},
                                      {"sort_order", 0}})
                                    .dump());
        ASSERT_EQ(server_.requestCount(kUpdate), 1u) << c.images;
        EXPECT_EQ(server_.requestsTo(kUpdate).front().json().dump(),
                  (Json{{"view_id", id}, {"cover_type", c.coverType}}).dump());
    }
    // The list has grown over all the cases, so this is the very first message of the first
    // import.
    EXPECT_EQ(progress_.first(), ArticleImport::kImporting);
}

TEST_F(ArticleImportTest, AViewThatDoesNotComeWithinTenSecondsTimesOut)
{
    // The refusal does not end the import; it goes on waiting for a view until the clock runs out.
    server_.replyJson("POST", kCreate, refused("busy"));
    Outcome out = start(QStringLiteral("正文"), {QStringLiteral("https://cdn.example.com/a.png")});
    ASSERT_TRUE(server_.waitForRequestsTo(kCreate, 1));
    // Lets the client side work through what is pending before the clock is moved.
    mofan::test::processPendingEvents();
    // One millisecond short of the limit must not finish it, and the next one must.
    clock_.advance(ArticleImport::kViewWaitMs - 1);
    EXPECT_FALSE(out->has_value());
    clock_.advance(1);
    ASSERT_TRUE(pumpUntil([&] { return out->has_value(); }));
    EXPECT_FALSE((*out)->success);
    EXPECT_EQ((*out)->message, "爆文创建超时，请手动检查");
    // An image was given, yet without a view there is nothing to attach it to.
    EXPECT_EQ(server_.requestCount(kArticleImportTestAddMedia), 0u);
}

// An older article of the same title at the head of the list is not the new
// one: a list emitted while the create is refused must not hand it over (it
// would be published in the new one's place).
TEST_F(ArticleImportTest, AnOlderArticleOfTheSameTitleIsNeverTaken)
{
    Json older = viewJson("5");
    older["name"] = "春日随笔";
    // Replaces the list from SetUp with one headed by the older article, which has the same title
    // as the import. Requests are cleared again because listing made new ones.
    bloc_ = listViews({older, viewJson("1")});
    server_.clearRequests();
    server_.replyJson("POST", kCreate, refused("busy"));
    server_.replyJson("POST", kUpdate, ok(nullptr));
    Outcome out = start(QStringLiteral("正文"), {});
    ASSERT_TRUE(server_.waitForRequestsTo(kCreate, 1));
    mofan::test::processPendingEvents();
    // Selecting the older article emits a list it still heads.
    const QList<ViewEntity> before = bloc_->state().views;
    bloc_->add(selectViewEvent(before.first()));
    // Waits until the selection is visible in the state: by then a list with the older article at
    // its head has been emitted while the import was waiting.
    ASSERT_TRUE(pumpUntil([&] { return bloc_->state().views.first().isSelected == Nullable<bool>(true); }));
    EXPECT_FALSE(out->has_value());
    clock_.advance(ArticleImport::kViewWaitMs);
    ASSERT_TRUE(pumpUntil([&] { return out->has_value(); }));
    EXPECT_FALSE((*out)->success);
    EXPECT_EQ((*out)->message, ArticleImport::kTimedOut);
    EXPECT_FALSE((*out)->view.has_value());
}

TEST_F(ArticleImportTest, EmptyContentStopsBeforeAnyRequest)
{
    Outcome out = start(QString(), {});
    // Checked without pumping events, so the import must finish before start() returns.
    ASSERT_TRUE(out->has_value());
    EXPECT_FALSE((*out)->success);
    EXPECT_EQ((*out)->message, "生成的内容为空，无法创建爆文");
    // Stops even before the first progress message.
    EXPECT_TRUE(progress_.isEmpty());
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(ArticleImportTest, FencedCodeArrivesAsACodeBlock)
{
    server_.replyJson("POST", kCreate, ok(createdView()));
    Outcome out = start(QStringLiteral("正文\n\n```python\nprint(1)\n```\n"), {});
    ASSERT_TRUE(pumpUntil([&] { return out->has_value(); }));
    EXPECT_TRUE((*out)->success);
    const Json create = server_.requestsTo(kCreate).front().json();
    const Document document = readEditorDocumentText(create["content"].get<std::string>());
    // The paragraph and the code block; the line feed after the closing fence must not add an
    // empty block.
    ASSERT_EQ(document.root().childCount(), 2);
    const Node& code = *document.root().childAt(1);
    EXPECT_EQ(code.type(), "code");
    // Only the text between the fences: neither the fence lines nor the last line feed belong to
    // it.
    EXPECT_EQ(code.plainText(), "print(1)");
    EXPECT_EQ(code.attribute("language"), "python");
}

TEST_F(ArticleImportTest, NoImagesGoToTheArticleOnceItsSignInNoLongerHolds)
{
    // Two ways for a sign-in to end. Null becomes an empty stored text below, while the second
    // case stores a different user with another token.
    const struct {
        const char* name;
        Json stored;
    } cases[] = {
        {"signed out", nullptr},
        {"someone else signed in", Json{{"uuid", "u-other"}, {"username", "别人"}, {"token", "tok-other"}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.clearRequests();
        PreferencesKeyValueStore store;
        const Json user{{"uuid", "u-workspace"}, {"username", "作者"}, {"token", "tok-workspace"}};
        // Each case starts with the article's author signed in, and the write is complete before
        // the import begins.
        mofan::test::runTask(store.write(QString::fromLatin1(kStoredUserKey), protectStoredUserText(jsonToText(user))));
        // The new article comes while the user signs out.
        auto gate = std::make_shared<mofan::test::ReplyGate>();
        // Gives ids 91 and 92, so the view left in the list by the first case cannot pass for the
        // second one's.
        const Json created = ok(createdView(std::to_string(90 + ++n)));
        // The handler stays registered with the server beyond this round, so it holds its own
        // copies of the gate and the reply. It blocks until the gate opens, which keeps the create
        // unanswered.
        server_.handle("POST", kCreate, [gate, created](const mofan::test::RecordedRequest&) {
            gate->wait();
            return mofan::test::Reply::json(created);
        });
        server_.replyJson("POST", kArticleImportTestAddMedia, ok(Json::array({Json{{"id", "m1"}}})));
        Outcome out = start(QStringLiteral("# 标题\n\n正文"), {QStringLiteral("https://cdn.example.com/0.png")});
        // The request has to be on the server before the stored user changes; otherwise the import
        // might begin under the new state, and the switch halfway would go untested.
        ASSERT_TRUE(server_.waitForRequestsTo(kCreate, 1));
        const QString stored = c.stored.is_null() ? QString() : protectStoredUserText(jsonToText(c.stored));
        mofan::test::runTask(store.write(QString::fromLatin1(kStoredUserKey), stored));
        // Opened only after the new user text is written, so the view arrives when the old sign-in
        // no longer holds.
        gate->open();
        ASSERT_TRUE(pumpUntil([&] { return out->has_value(); }));
        EXPECT_TRUE((*out)->view.has_value()) << "the article is made";
        // One image was given, which with a valid sign-in leads to a media request and a cover
        // update, so both zeros show that the steps were skipped.
        EXPECT_EQ(server_.requestCount(kArticleImportTestAddMedia), 0u);
        EXPECT_EQ(server_.requestCount(kUpdate), 0u);
    }
}
