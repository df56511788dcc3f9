// The action bar's side of a finished AI text: copying it without pictures,
// "创建新爆文" with the creation's pictures and attachments through the one
// hand-off (the real document table behind the view list, the stored grid
// flag, the route), and the like and dislike buttons of the call record.
#include "instant_creation/actions/views/output_actions.h"

#include "instant_creation/actions/output_actions_env.h"
#include "instant_creation/actions/services/output_action_api.h"
#include "support/console_capture.h"
#include "support/images.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace mofan;
using namespace mofan::test;

namespace {

// Checks what can be done with a finished AI text, from the host's creation to the clipboard, the
// server and the document table. The fixture gives the creation two finished pictures, and the
// shared text points to them with markers. Copying drops those markers, while a new article turns
// them into image blocks and adds the attachments at the end. The new-article tests let the server
// echo the view, wait for the list to settle, and only then look at route and dialog. The like
// tests follow the button's value to the request body and back into the host.
TDWIMAiRagCreationImage resultActionsImage(const QString& id, const QString& url)
{
    TDWIMAiRagCreationImage image;
    // The row's own id differs from `imageId`. The marker `id:1` in the text must find the picture
    // by `imageId`, not by "row-1".
    image.id = QStringLiteral("row-") + id;
    image.imageId = id;
    image.prompt = QStringLiteral("p");
    image.status = QStringLiteral("success");
    image.url = url;
    return image;
}

TDWIMAiRagCreationAttachment resultActionsAttachment(const QString& id, const QString& url)
{
    TDWIMAiRagCreationAttachment attachment;
    attachment.id = id;
    attachment.resourceType = QStringLiteral("image");
    attachment.resourceURL = url;
    return attachment;
}

class ResultActionsTest : public OutputActionsEnv {
protected:
    void SetUp() override
    {
        OutputActionsEnv::SetUp();
        // Starts on a known page, so a test can tell whether an action changed the route.
        RouteHistory::instance().pushRoute(QStringLiteral("/ai_agent"));
        TDWIMAiRagCreation creation;
        creation.id = QStringLiteral("42");
        creation.images = QList<TDWIMAiRagCreationImage>{resultActionsImage("1", QStringLiteral("p/1.png")),
                                                         resultActionsImage("2", QStringLiteral("p/2.png"))};
        host_->creation = creation;
    }

    // The server makes view "99" of what it was sent.
    void createViewsAs99()
    {
        server_.handle("POST", kCreateViewPath, [](const RecordedRequest& request) {
            const Json sent = request.json();
            return Reply::json(ok(serverView("99", sent["title"].get<std::string>(), sent["content"])));
        });
    }

    // The list changes some time after the action has ended, so the new entry is waited for before
    // anything else is checked. A failed ASSERT leaves only this helper, not the calling test.
    void settleNewArticle()
    {
        ASSERT_TRUE(pumpUntil([&] { return listing() == QStringLiteral("99* 7"); })) << listing().toStdString();
        settleViewList();
    }
};

// Two paragraphs, each ended by a picture marker, with extra line breaks and a space before the
// second marker. This lets the tests check that leftover spacing goes away together with the
// markers.
const QString kTextWithPictures =
    QStringLiteral("第一段[type:image,id:1,prompt:山]\n\n\n\n第二段 [type:image,id:2,prompt:水]\n");

} // namespace

TEST_F(ResultActionsTest, CopyPutsThePlainTextWithoutAnyPictureOnTheClipboard)
{
    // Known old content, so a copy that did nothing could not pass on what an earlier test left
    // behind.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    runTask(copyCreationResult(host_, kTextWithPictures));

    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    // Removing the markers leaves four line breaks between the paragraphs, which shrink to two,
    // and the trailing space and line break go as well.
    EXPECT_EQ(copied->text(), QStringLiteral("第一段\n\n第二段"));
    EXPECT_FALSE(copied->hasHtml());
    EXPECT_FALSE(copied->hasImage());
    EXPECT_EQ(server_.requestCount(), 0u) << "no picture is looked up for a copy";
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("复制成功")});
    EXPECT_EQ(toastTypes(), QList<ToastType>{ToastType::success});
}

TEST_F(ResultActionsTest, CopyOfAViewThatWentShowsNoToast)
{
    // The view's absence holds back only the toast. The text still reaches the clipboard.
    host_->shown = [] { return false; };
    runTask(copyCreationResult(host_, QStringLiteral("正文")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("正文"));
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(ResultActionsTest, ANewArticleEndsWithTheCreationsTwoAttachmentsAndOpensFirstAndSelected)
{
    storage_.acceptUploads();
    server_.reply("GET", "/att/a.png", Reply::text(pngOf(Qt::red).toStdString(), 200, "image/png"));
    server_.reply("GET", "/att/b.png", Reply::text(pngOf(Qt::blue).toStdString(), 200, "image/png"));
    // Attachments have full addresses on the test server, because their bytes are fetched from
    // there and uploaded again, unlike the creation's pictures.
    host_->creation->attachments = QList<TDWIMAiRagCreationAttachment>{
        resultActionsAttachment("a1", server_.baseUrl() + QStringLiteral("/att/a.png")),
        resultActionsAttachment("a2", server_.baseUrl() + QStringLiteral("/att/b.png"))};
    createViewsAs99();

    runTask(createArticleFromResult(host_, kTextWithPictures));
    settleNewArticle();

    const auto created = server_.requestsTo(kCreateViewPath);
    ASSERT_EQ(created.size(), 1u);
    const Json sent = created.front().json();
    EXPECT_EQ(sent["user_workspace_id"], "ws-1");
    EXPECT_TRUE(sent["view_type"].is_null());
    EXPECT_EQ(sent["title"], "春天的主题");
    std::vector<std::string> uploaded;
    // Gathers the upload paths in the order of the PUT requests. The names are not known
    // beforehand, so the expected blocks are built from these.
    for (const auto& request : server_.requests())
        if (request.method == "PUT")
            uploaded.push_back("https://d" + request.path);
    ASSERT_EQ(uploaded.size(), 2u);

    // The text with its two finished pictures, then the two attachments.
    const EditorDocument document = readEditorDocumentText(sent["content"].get<std::string>());
    std::vector<std::string> blocks;
    // Flattens each block to one string, with the url for a picture and the plain text for the
    // rest, so order and content are compared in one step.
    for (const auto& child : document.root().children()) {
        if (child->type() == "image")
            blocks.push_back("image:" + child->attribute("url").get<std::string>());
        else
            blocks.push_back(child->type().toStdString() + ":" + child->plainText().toStdString());
    }
    // Each picture follows the paragraph its marker stood in, and the run of empty lines makes no
    // empty paragraph. The attachments come last, in upload order.
    const std::vector<std::string> expected = {"paragraph:第一段",
                                               "image:https://d/p/1.png",
                                               "paragraph:第二段",
                                               "image:https://d/p/2.png",
                                               "image:" + uploaded[0],
                                               "image:" + uploaded[1]};
    EXPECT_EQ(blocks, expected);

    // First and selected, in the user's document table, the grid left and stored, the documents page open.
    EXPECT_EQ(listing(), QStringLiteral("99* 7"));
    const std::optional<DocumentEntity> row = documentRow(QStringLiteral("99"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, QStringLiteral("春天的主题"));
    EXPECT_FALSE(appearance_->state().isGridView);
    // The stored flag is written later than the one in memory, so it is waited for.
    ASSERT_TRUE(pumpUntil([&] { return storedAppearance()["isGridView"] == false; }));
    EXPECT_EQ(currentRoute(), QStringLiteral("/creationII"));
    EXPECT_FALSE(loadingDialogOpen());
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(ResultActionsTest, AFailedNewArticleClosesTheLoadingDialogAndSaysSo)
{
    // A null view list makes the action fail before it asks the server for a view, hence zero
    // requests and an unchanged route below.
    host_->services.newArticle.viewList = [] { return std::shared_ptr<ViewListBloc>(); };
    runTask(createArticleFromResult(host_, QStringLiteral("正文")));

    EXPECT_FALSE(loadingDialogOpen());
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("创建新爆文失败，请稍后重试！")});
    EXPECT_EQ(toastTypes(), QList<ToastType>{ToastType::error});
    EXPECT_EQ(currentRoute(), QStringLiteral("/ai_agent"));
    EXPECT_EQ(server_.requestCount(kCreateViewPath), 0u);
}

TEST_F(ResultActionsTest, AViewThatWentStillGetsItsArticleButNoPageChangeAndNoDialogLeftOpen)
{
    createViewsAs99();
    // The view counts as gone from the start. The article must still be made, but moving the user
    // to another page would be wrong by then.
    host_->shown = [] { return false; };
    runTask(createArticleFromResult(host_, QStringLiteral("正文")));
    settleNewArticle();

    EXPECT_FALSE(loadingDialogOpen()) << "a loading dialog left open would block the window for good";
    EXPECT_EQ(currentRoute(), QStringLiteral("/ai_agent"));
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(ResultActionsTest, LikeAndDislikeSendTheAppsOneTable)
{
    // `on` is the button's state before the click, `sent` the value in the request, `returned` the
    // button's state afterwards, and `likeState` what the host must hold in the end.
    struct Case {
        const char* name;
        LikeButton button;
        bool on;
        bool accepted;
        qint64 sent;
        bool returned;
        qint64 likeState;
    };
    // Pressing a lit button sends 0 to take the vote back. For example, dislike while on sends 0,
    // returns false and leaves 0. If that is refused, it returns true and the host keeps its 7.
    const Case cases[] = {
        {"like while off", LikeButton::like, false, true, 1, true, 1},
        {"like while on", LikeButton::like, true, true, 0, false, 0},
        {"dislike while off", LikeButton::dislike, false, true, 2, true, 2},
        {"dislike while on", LikeButton::dislike, true, true, 0, false, 0},
        {"a refused like keeps the button", LikeButton::like, false, false, 1, false, 7},
        {"a refused dislike keeps the button", LikeButton::dislike, true, false, 0, true, 7},
    };
    for (const Case& c : cases) {
        // Forgets the earlier cases' requests, so the count of 1 below belongs to this case alone.
        server_.clearRequests();
        // No accepted case ends in 7, so finding it afterwards proves that the state was not
        // touched.
        host_->likeState = 7;
        const int rebuildsBefore = rebuilds_;
        server_.replyJson("POST", kCallRecordLikePath.toStdString(), c.accepted ? ok(nullptr) : refused("不行"));
        EXPECT_EQ(runTask(setRecordLike(host_, c.button, c.on)), c.returned) << c.name;
        ASSERT_EQ(server_.requestCount(kCallRecordLikePath.toStdString()), 1u) << c.name;
        EXPECT_EQ(server_.lastRequest().body, R"({"id":"rec-1","like":)" + std::to_string(c.sent) + "}") << c.name;
        EXPECT_EQ(host_->likeState, c.likeState) << c.name;
        // Only an accepted change rebuilds the view, and just once.
        EXPECT_EQ(rebuilds_, rebuildsBefore + (c.accepted ? 1 : 0)) << c.name;
    }
    EXPECT_EQ(likeValueToSend(LikeButton::like, false), kCallRecordLiked);
    EXPECT_EQ(likeValueToSend(LikeButton::dislike, false), kCallRecordDisliked);
    EXPECT_TRUE(toastTexts().isEmpty()) << "likes show nothing";
}

TEST_F(ResultActionsTest, WithoutASignedInUserALikeRaisesAndSendsNothing)
{
    storage_.storeUser(QString());
    // The error reaches the caller instead of becoming a toast, and the host's state stays at
    // "none".
    EXPECT_ANY_THROW(runTask(setRecordLike(host_, LikeButton::like, false)));
    EXPECT_EQ(server_.requestCount(kCallRecordLikePath.toStdString()), 0u);
    EXPECT_EQ(host_->likeState, kCallRecordLikeNone);
}
