// The publish work area over the loopback server, the user's real database
// and a fake clock: the hint, the article layout (toolbar, title, editor,
// settings, coordinator), a place to type kept after every change, the video
// area with its placeholder, picked file and field reports, and when the
// coordinator stands at the right.
#include "publishing/views/publish_work_area.h"

#include "core/clock/fake_clock.h"
#include "editor/page/document_editor_page.h"
#include "editor/toolbar/editor_toolbar.h"
#include "kit/feedback/toast.h"
#include "kit/i18n/localization.h"
#include "kit/text/general_text.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/files/file_picker_service.h"
#include "publishing/models/view_toutiao_entity.h"
#include "publishing/services/publish_job_api.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/document_title_field.h"
#include "publishing/views/general_publish_settings.h"
#include "publishing/views/publish_coordinator.h"
#include "publishing/views/publish_panel_controls.h"
#include "publishing/views/publish_video_area.h"
#include "kit/feedback/loading_spinner.h"
#include "support/kit_test_util.h"
#include "support/reply_gate.h"
#include "support/typed_keys.h"
#include "workspace/services/document_service.h"
#include "workspace/services/view_media_service.h"
#include "platform/editor/view/editor_style.h"
#include "media/views/publish_video_picker.h"
#include "workspace/state/view_list_bloc.h"
#include "workspace/workspace_test_env.h"

#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace mofan {
namespace {

// The system's file dialog, answered by the test.
class AnsweringFilePicker : public FilePickerService {
public:
    // Without a co_await the coroutine runs straight to its end, and the request is noted before
    // the answer goes back, so a test can check both what was asked and what came of it.
    QCoro::Task<QStringList> pickFiles(QStringList extensions, bool multiple) override
    {
        asked.append(extensions);
        lastMultiple = multiple;
        co_return answer;
    }
    // Stays empty until a test fills it; the empty list is what a cancelled dialog gives back.
    QStringList answer;
    QList<QStringList> asked;
    // Starts as true so that a later check for false passes only if pickFiles was really called
    // with false.
    bool lastMultiple = true;
};

// The fixture keeps what a work area is given (list, documents, bloc, picker, clock) for the
// length of a test. Tests prepare their server replies first, then call open(), then pump events
// until the area has got where they want it, since documents and records arrive through the event
// loop.
class PublishWorkAreaTest : public test::WorkspaceTestEnv {
protected:
    // Without a second argument the media list is an empty array, which is a video document whose
    // file has not been picked yet.
    static Json videoView(const std::string& id, Json media = Json::array())
    {
        Json view = viewJson(id, "1", Json(documentJson("视频说明")));
        view["view_type"] = "video";
        view["view_media"] = std::move(media);
        return view;
    }

    // The item belongs to view "51" whatever its own id is, so it fits a test that opens that
    // view. The uuid follows from the id: "m1" gives "u-m1".
    static Json videoMedia(const std::string& id, const std::string& url)
    {
        return Json{{"id", id},         {"user_workspace_id", "ws-1"}, {"uuid", "u-" + id}, {"view_id", "51"},
                    {"media_type", "video"}, {"media_url", url},     {"description", ""},   {"sort_order", 0}};
    }

    void SetUp() override
    {
        // The base goes first because the lines below use its manager_ and server_.
        WorkspaceTestEnv::SetUp();
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        // Installed before the service and the bloc are made, so that any time they read through
        // Clock is already the fake one.
        Clock::setInstance(clock_);
        documents_ = std::make_shared<DocumentService>(manager_);
        bloc_ = initPublishIIBloc(manager_);
        replyServerCopiesOfViews();
        // An empty object means a document without publish records. A test that needs records
        // replaces this reply before it opens the area, because the records are asked for once a
        // document is chosen.
        server_.replyJson("POST", PublishIIBloc::kViewDataPath, ok(Json::object()));
        window_.resize(1400, 1080);
    }
    void TearDown() override
    {
        // The area is a child of window_, which would otherwise delete it only when the fixture
        // goes. Deleting it here takes it out of the window and lets it go while the bloc still
        // runs; after a test that never opened one, the pointer is null and nothing happens.
        delete area_;
        // Runs what the deletion left in the event queue while the bloc and the fake clock are
        // still in place.
        test::processPendingEvents();
        bloc_->close();
        Clock::setInstance(nullptr);
    }

    // Builds the list, hands over the services and shows the window. Account ids stand for a
    // task's article or video, and nullopt for a document opened without a task. The old area_ is
    // overwritten and not deleted, so a test that opens several in a loop has to delete the last
    // one first.
    PublishWorkArea* open(std::vector<Json> views, AppearanceSettingsState appearance = {},
                          std::optional<QStringList> accountIds = std::nullopt)
    {
        list_ = listViews(std::move(views));
        PublishWorkAreaServices services;
        services.viewList = list_;
        services.documents = documents_;
        services.bloc = bloc_;
        services.videoFiles = picker_;
        services.clock = clock_.get();
        area_ = new PublishWorkArea(appearance, std::move(services), std::move(accountIds), {}, &window_);
        area_->setGeometry(0, 0, 1400, 1080);
        // Qt shows the children a window has when it is first shown. An area made for a window
        // that is already visible stays hidden until its own show(), which matters to tests that
        // open more than one.
        test::showActive(&window_);
        return area_;
    }
    // An editor state alone is not enough: the area must also name its document. Wait for this
    // before calling shown(), which dereferences the editor state.
    bool opened() const { return area_->editorState() && !area_->viewId().isEmpty(); }
    // Lists the top-level nodes as "type:text", so one comparison covers kind, text, number and
    // order. A paragraph reading 服务器63 becomes "paragraph:服务器63", and an image without text
    // becomes "image:".
    std::vector<std::string> shown() const
    {
        std::vector<std::string> texts;
        for (const auto& child : area_->editorState()->document().root().children())
            texts.push_back(child->type().toStdString() + ":" + child->plainText().toStdString());
        return texts;
    }
    // The condition never holds, so events are pumped until the limit of 50 runs out, and the
    // false result is expected. Tests use it before checking that something did not happen, for
    // which there is no condition to wait on.
    void settle() { (void)test::pumpUntil([] { return false; }, 50); }
    // The error toast of a refused job request, while it shows.
    Toast* refusalToast()
    {
        // The text alone does not decide: a toast that has been closed can still be a child of the
        // window for a while, so it must be visible too.
        for (Toast* toast : window_.findChildren<Toast*>())
            if (toast->isVisible() && toast->message() == QString::fromUtf8(kGoPublishJobFailedMessage))
                return toast;
        return nullptr;
    }

    // Members are destroyed in reverse order, so window_ goes before the picker, list, bloc,
    // documents and clock that its contents may still refer to.
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::shared_ptr<DocumentService> documents_;
    std::shared_ptr<PublishIIBloc> bloc_;
    std::shared_ptr<ViewListBloc> list_;
    std::shared_ptr<AnsweringFilePicker> picker_ = std::make_shared<AnsweringFilePicker>();
    QWidget window_;
    // Owned by window_ through Qt's parent link. Null before the first open(), which makes the
    // delete in TearDown and in the looping tests harmless.
    PublishWorkArea* area_ = nullptr;
};

using Texts = std::vector<std::string>;

TEST_F(PublishWorkAreaTest, WithoutDocumentsTheHintShows)
{
    open({});
    ASSERT_TRUE(test::pumpUntil([&] { return area_->hint() != nullptr; }));
    // hint() also returns the loading hint while a document is on its way, so the cast is what
    // proves that this one says no document is chosen.
    auto* hint = qobject_cast<NoViewChosenHint*>(area_->hint());
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text()->text(), i18n("creation.noChooseView"));
    EXPECT_FALSE(area_->articleArea());
    EXPECT_FALSE(area_->coordinator());
}

// While the chosen document's reply is held (the page builds its area anew
// as a panel is turned on), the area says that it loads, not that none is
// chosen; the document shows once it is there.
TEST_F(PublishWorkAreaTest, WhileTheChosenDocumentIsOnItsWayTheAreaShowsThatItLoads)
{
    // Shared because the handler keeps its own copy, so the gate lives as long as the server can
    // still be waiting on it.
    auto gate = std::make_shared<test::ReplyGate>();
    server_.handle("POST", kView, [gate](const test::RecordedRequest& request) {
        // The reply is built for whichever document was asked for: "31" gets the text 服务器31.
        const std::string id = request.json()["view_id"].get<std::string>();
        gate->wait();
        return test::Reply::json(ok(viewJson(id, "1", documentJson("服务器" + id))));
    });
    open({viewJson("31"), viewJson("32")});
    // Makes sure the request has reached the server and is held there. Without this the hint could
    // be looked at before anything was being loaded.
    ASSERT_TRUE(server_.waitForRequestsTo(kView, 1));
    ASSERT_TRUE(test::pumpUntil([&] { return area_->hint() != nullptr; }));
    auto* loading = qobject_cast<DocumentLoadingHint*>(area_->hint());
    ASSERT_TRUE(loading) << "the area says that no document is chosen";
    EXPECT_EQ(loading->text()->text(), QStringLiteral("加载中..."));
    // isVisibleTo asks whether the spinner would show if the area did, so the answer does not
    // depend on the state of the window itself.
    EXPECT_TRUE(loading->spinner()->isVisibleTo(area_));
    EXPECT_FALSE(area_->articleArea());
    gate->open();
    // The page is waited for as well, since the checks are about a document that really shows and
    // not just an area with an id.
    ASSERT_TRUE(test::pumpUntil([&] { return opened() && area_->articleArea() && area_->articleArea()->page(); }));
    EXPECT_EQ(area_->viewId(), "31");
    EXPECT_FALSE(area_->hint());
}

TEST_F(PublishWorkAreaTest, AnArticleShowsToolbarTitleEditorSettingsAndTheCoordinator)
{
    open({viewJson("31"), viewJson("32")});
    ASSERT_TRUE(test::pumpUntil([&] { return opened() && area_->articleArea() && area_->articleArea()->page(); }));
    EXPECT_EQ(area_->viewId(), "31") << "the first is selected when none is";
    CreationDocumentArea* article = area_->articleArea();
    ASSERT_TRUE(article->toolbar());
    auto* title = qobject_cast<DocumentTitleField*>(article->underToolbar());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->maxLength(), 30);
    EXPECT_EQ(title->work().id, "31");
    // Toolbar, title, page and settings are checked from top to bottom by their y positions, here
    // and at the end of this block.
    EXPECT_LT(article->toolbar()->y(), title->y());
    EXPECT_LT(title->y(), article->page()->y());
    EXPECT_EQ(article->editor()->style().padding.left(), 48);
    EXPECT_EQ(article->editor()->style().padding.right(), 30);
    ASSERT_TRUE(qobject_cast<GeneralPublishSettings*>(article->underEditor())) << "the bottom panel is open";
    EXPECT_GT(article->underEditor()->y(), article->page()->y());

    ASSERT_TRUE(area_->coordinator());
    EXPECT_EQ(area_->coordinator()->view().id, "31");
    // The size aimed at is 16 + 366 = 382 wide and 1080 - 41 = 1039 high. The target is checked
    // and not the current size, because the coordinator can still be resizing at this moment.
    EXPECT_EQ(area_->coordinator()->targetSize(), QSize(16 + 366, 1080 - 41));
    // The selection reaches the publish bloc through an event, so it is waited for and not read at
    // once.
    ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().selectView && bloc_->state().selectView->id == "31"; }));

    // A rename is no other document, selection or media: the coordinator and
    // the editor stay.
    QPointer<PublishCoordinator> first = area_->coordinator();
    // Kept for comparing addresses and never dereferenced, so it does no harm if the editor were
    // replaced.
    EditorState* editor = area_->editorState();
    // The reply has to be in place before the event goes out, or the rename would have no prepared
    // answer.
    server_.replyJson("POST", kUpdate, ok(nullptr));
    list_->add(ViewsEventUpdateView{list_->state().views[0], ViewUpdateData{{QStringLiteral("name"), "新名字"}}});
    ASSERT_TRUE(test::pumpUntil([&] { return list_->state().views[0].name == "新名字"; }));
    settle();
    // The QPointer turns null when its coordinator is destroyed, so a new coordinator cannot pass
    // for the first one even if it got the same address.
    EXPECT_EQ(area_->coordinator(), first.data());
    EXPECT_EQ(area_->editorState(), editor);
}

TEST_F(PublishWorkAreaTest, TypingWithPausesKeepsTheCoordinatorAndAsksForNoRecords)
{
    open({viewJson("31")});
    ASSERT_TRUE(test::pumpUntil([&] { return opened() && area_->articleArea() && area_->coordinator(); }));
    ASSERT_TRUE(test::pumpUntil([&] { return bloc_->state().selectView.hasValue(); }));
    // The chosen document's records are read once; only later asks would count.
    ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kViewDataPath, 1));
    // Lets late requests come in first, so that they count towards the starting number below and
    // not against the typing.
    settle();
    QPointer<PublishCoordinator> coordinator = area_->coordinator();
    const std::size_t asked = server_.requestCount(PublishIIBloc::kViewDataPath);
    EditorState& editor = *area_->editorState();
    for (int i = 0; i < 10; ++i) {
        const QString sentence = QStringLiteral("第%1句话。").arg(i);
        // Looked up again in each round, so that no node pointer is kept across an applied
        // transaction.
        const Node* paragraph = editor.document().root().children().front().get();
        Transaction typing = editor.transaction();
        // Inserting at the length of the text appends. The paragraph starts as 服务器31, five
        // characters, so the first sentence goes in at 5; 第0句话。 is five more, so the second goes
        // in at 10.
        typing.insertText(*paragraph, int(paragraph->plainText().size()), sentence);
        editor.apply(std::move(typing));
        // The pause after a sentence saves it locally and changes the record.
        clock_->advance(1000);
        // Waiting in each round gives every sentence its own change of the record, ten in all, and
        // each one is a chance for the area to rebuild by mistake. Content can be null, which
        // valueOr turns into an empty text.
        ASSERT_TRUE(test::pumpUntil([&] { return list_->state().views[0].content.valueOr({}).contains(sentence); }))
            << "sentence " << i;
    }
    settle();
    EXPECT_EQ(area_->coordinator(), coordinator.data());
    EXPECT_EQ(server_.requestCount(PublishIIBloc::kViewDataPath), asked);
}

TEST_F(PublishWorkAreaTest, ChoosingAnotherDocumentReplacesTheContentAndItsEditor)
{
    open({viewJson("61"), videoView("62"), viewJson("63")});
    ASSERT_TRUE(test::pumpUntil([&] { return area_->viewId() == "61" && area_->articleArea(); }));
    QPointer<CreationDocumentArea> article = area_->articleArea();
    // Takes the view from the list's state at the moment of the call, so the event carries the
    // record as it is then and not as it was at opening.
    const auto choose = [&](int index) {
        list_->add(selectViewEvent(QList(list_->state().views)[index]));
    };
    choose(1);
    // Both conditions are needed: the id tells which document shows, and videoArea() that the
    // content changed kind with it.
    ASSERT_TRUE(test::pumpUntil([&] { return area_->viewId() == "62" && area_->videoArea(); }));
    EXPECT_FALSE(area_->articleArea());
    // Waited for because a widget may be deleted by a later turn of the event loop. The QPointer
    // turns null once that has happened.
    ASSERT_TRUE(test::pumpUntil([&] { return article.isNull(); })) << "the article's editor has gone";
    EXPECT_EQ(area_->coordinator()->view().id, "62");
    choose(2);
    ASSERT_TRUE(test::pumpUntil([&] { return area_->viewId() == "63" && area_->articleArea(); }));
    EXPECT_FALSE(area_->videoArea());
    EXPECT_EQ(shown(), Texts{"paragraph:服务器63"});
    // The work area and its article must speak of the same editor state. Had the one from document
    // 61 been kept, typing would go to a document that no longer shows.
    EXPECT_EQ(area_->articleArea()->editorState(), area_->editorState());
}

TEST_F(PublishWorkAreaTest, TheEditorAlwaysKeepsAPlaceToType)
{
    open({viewJson("31")});
    ASSERT_TRUE(test::pumpUntil([&] { return opened() && area_->articleArea(); }));
    EditorState& editor = *area_->editorState();

    Transaction image = editor.transaction();
    // Path 1 is right behind the only paragraph, so the image becomes the last node and nothing
    // below it could be typed in. The area has to add an empty paragraph itself, which makes three
    // nodes out of two.
    image.insertNode(Path{1}, Node::create(QStringLiteral("image"), Json{{"url", "https://cdn.example.com/1.png"}}));
    editor.apply(std::move(image));
    ASSERT_TRUE(test::pumpUntil([&] { return shown().size() == 3; }));
    EXPECT_EQ(shown(), (Texts{"paragraph:服务器31", "image:", "paragraph:"}));

    Transaction clear = editor.transaction();
    // Starts at the first node and takes as many as there are, three at this point, so the
    // document is left with nothing at all.
    clear.deleteNodesAtPath(Path{0}, int(editor.document().root().children().size()));
    editor.apply(std::move(clear));
    ASSERT_TRUE(test::pumpUntil([&] { return shown().size() == 1; }));
    // One paragraph has been seen already; the pause shows that no second one follows it.
    settle();
    EXPECT_EQ(shown(), Texts{"paragraph:"});
    ASSERT_TRUE(editor.selection());
    // The old caret pointed into a deleted node, so it must now stand at the start of the new
    // paragraph, ready for typing.
    EXPECT_EQ(*editor.selection(), Selection::collapsed(Position{Path{0}, 0}));
}

TEST_F(PublishWorkAreaTest, TheCoordinatorStandsAtTheRightForTheRightPanelOrATasksArticle)
{
    AppearanceSettingsState closed;
    closed.isRightPanelExpanded = false;
    closed.isBottomPanelExpanded = false;
    // The right panel is closed in all three cases, so what differs is the kind of document and
    // the account ids. Ids bring the coordinator back for an article but not for a video.
    const struct {
        const char* name;
        Json view;
        std::optional<QStringList> ids;
        bool coordinator;
    } cases[] = {
        {"an article", viewJson("41"), std::nullopt, false},
        {"a task's article", viewJson("42"), QStringList{QStringLiteral("acc")}, true},
        {"a task's video", videoView("43"), QStringList{QStringLiteral("acc")}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the first round this deletes null; later it removes the area of the case before. The
        // last one is left to TearDown.
        delete area_;
        open({c.view}, closed, c.ids);
        ASSERT_TRUE(test::pumpUntil([&] { return opened() && !area_->hint(); }));
        // Two of the cases expect no coordinator. That cannot be waited for, so the area gets time
        // in which one could wrongly appear.
        settle();
        EXPECT_EQ(area_->coordinator() != nullptr, c.coordinator);
        EXPECT_FALSE(area_->generalSettings()) << "the bottom panel is closed";
    }
}

TEST_F(PublishWorkAreaTest, InANarrowWindowThePanelKeepsItsWidthAndTheDocumentTakesTheRest)
{
    // The least window (960) less the sidebar and the document list.
    constexpr int kNarrow = 960 - 210 - 200;
    const struct {
        const char* name;
        Json view;
    } cases[] = {{"an article", viewJson("61")}, {"a video", videoView("62")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        delete area_;
        open({c.view});
        area_->show(); // made after the window was shown
        ASSERT_TRUE(test::pumpUntil([&] { return opened() && area_->coordinator(); }));
        // The width is 960 - 210 - 200 = 550. With the 382 the coordinator aims at in the wide
        // window, 168 are left for the document.
        area_->setGeometry(0, 0, kNarrow, 640);
        settle();
        PublishCoordinator* coordinator = area_->coordinator();
        // The width changes over time, so it is measured only after the resizing has ended.
        ASSERT_TRUE(test::pumpUntil([&] { return !coordinator->isResizing(); }));
        EXPECT_EQ(coordinator->width(), PublishCoordinator::kGap + PublishCoordinator::kPanelWidth);
        // QRect::right() is the last pixel inside, x + width - 1, which is 549 for a panel that
        // ends at 550.
        EXPECT_EQ(coordinator->geometry().right(), kNarrow - 1) << "the panel ends at the area's right edge";
    }
}

TEST_F(PublishWorkAreaTest, AVideoWithoutItsFileShowsThePlaceholderAndAPickedFileBecomesItsVideo)
{
    open({videoView("51")});
    ASSERT_TRUE(test::pumpUntil([&] { return opened() && area_->videoArea(); }));
    PublishVideoArea* video = area_->videoArea();
    ASSERT_TRUE(video->placeholder());
    EXPECT_FALSE(video->card());
    EXPECT_EQ(video->height(), 1080 - 190);
    // The placeholder is 215 by 455, scaled to fill at most 85% of the area in both directions, so
    // the tighter one decides. At a height of 890 that side gives 890 / 455 * 0.85, about 1.663.
    // Where it decides, the placeholder is 357 by 756, as int() cuts the fractions off.
    const double factor = std::min(double(video->width()) / 215 * 0.85, double(video->height()) / 455 * 0.85);
    EXPECT_DOUBLE_EQ(video->scale(), factor);
    EXPECT_EQ(video->placeholder()->size(), QSize(int(215 * factor), int(455 * factor)));
    QStringList labels;
    for (const GeneralText* text : video->placeholder()->findChildren<GeneralText*>())
        labels << text->text();
    EXPECT_TRUE(labels.contains(i18n("platform.publish.general.video")));
    EXPECT_TRUE(area_->generalSettings()) << "the bottom panel is open";

    // A cancelled picker sends nothing.
    server_.clearRequests();
    test::runTask(video->addVideoMedia());
    // The dialog was asked for once, so the missing request below comes from the empty answer and
    // not from a picker that never opened.
    EXPECT_EQ(picker_->asked.size(), 1);
    EXPECT_FALSE(picker_->lastMultiple);
    EXPECT_EQ(server_.requestCount(ViewMediaService::kAddPath), 0u);

    // The server holds the media once it was added.
    server_.replyJson("POST", ViewMediaService::kAddPath, ok(Json::array({Json{{"id", "m1"}}})));
    // The card can show only what the list reads back, so the view's reply has to contain the new
    // item before the picking starts.
    server_.replyJson("POST", kView, ok(videoView("51", Json::array({videoMedia("m1", "/videos/春天.mp4")}))));
    picker_->answer = {QStringLiteral("/videos/春天.mp4")};
    test::runTask(video->addVideoMedia());
    // An ASSERT, because the next check takes the first element of the requests.
    ASSERT_EQ(server_.requestCount(ViewMediaService::kAddPath), 1u);
    // Comparing the whole body as text also catches a field too many or too few. The path is sent
    // as an array even for a single file.
    EXPECT_EQ(server_.requestsTo(ViewMediaService::kAddPath)[0].json().dump(),
              (Json{{"view_id", "51"}, {"user_workspace_id", "ws-1"}, {"media_url", Json::array({"/videos/春天.mp4"})},
                    {"media_type", "video"}})
                  .dump());
    ASSERT_TRUE(test::pumpUntil([&] { return area_->videoArea() && area_->videoArea()->card(); }));
    // Fetched again because the area may have built a new video area when the media arrived.
    video = area_->videoArea();
    ASSERT_TRUE(video->videoField());
    EXPECT_EQ(video->videoField()->initialPath(), "/videos/春天.mp4");

    // The field's report updates that media item.
    server_.replyJson("POST", ViewMediaService::kUpdatePath, ok(nullptr));
    // Empties the record so that the counts below, the view's own request included, start from
    // zero.
    server_.clearRequests();
    const QVariantMap report{{QStringLiteral("path"), QStringLiteral("/videos/春天.mp4")},
                             {QStringLiteral("width"), 1080},
                             {QStringLiteral("height"), 1920},
                             {QStringLiteral("duration"), 12.5}};
    test::runTask(video->updateVideoMedia(report));
    ASSERT_EQ(server_.requestCount(ViewMediaService::kUpdatePath), 1u);
    const Json update = server_.requestsTo(ViewMediaService::kUpdatePath)[0].json();
    EXPECT_EQ(update["id"], "m1");
    EXPECT_EQ(update["media_url"], "/videos/春天.mp4");
    // The extra field holds JSON written as a string inside the JSON body, so it has to be parsed
    // a second time.
    const Json extra = Json::parse(update["extra"].get<std::string>());
    EXPECT_EQ(extra["width"], 1080);
    EXPECT_EQ(extra["duration"], 12.5);
    EXPECT_TRUE(test::pumpUntil([&] { return server_.requestCount(kView) >= 1; })) << "the list reads it again";
}

// The user's Toutiao account and the document's one Toutiao record, bound to it.
PlatformEntity workAreaToutiaoAccount()
{
    PlatformEntity account;
    account.id = QStringLiteral("t-acc");
    account.platform = QStringLiteral("toutiao");
    account.platformUsername = QStringLiteral("头条作者");
    return account;
}

// The bound cookie points at the account twice, by fromCookieID and as a whole entity. Both come
// from the same helper as the account the test puts into the bloc, so the ids agree: "t-acc" on
// each side.
Json workAreaToutiaoRecord()
{
    ViewToutiaoEntity record;
    record.id = QStringLiteral("tt1");
    ViewToutiaoCookieEntity bound;
    bound.id = QStringLiteral("c-tt1");
    bound.fromCookieID = workAreaToutiaoAccount().id;
    bound.platform = QStringLiteral("toutiao");
    bound.platformEntity = workAreaToutiaoAccount();
    record.viewToutiaoCookies = QList<ViewToutiaoCookieEntity>{bound};
    return record.toJson();
}

TEST_F(PublishWorkAreaTest, AJobCarriesTheNameTheTitleShowsWhenGoPublishIsPressed)
{
    // Replaces the empty reply from SetUp. It must come before open(), as the records are read
    // when the document is chosen.
    server_.replyJson("POST", PublishIIBloc::kViewDataPath,
                      ok(Json{{"toutiao_views", Json::array({workAreaToutiaoRecord()})}}));
    // A refused job ends each press in a known way, with an error toast, so the same button can be
    // pressed a second time.
    server_.replyJson("POST", PublishJobApi::kCreatePath, refused("稍后再试"));
    server_.replyJson("POST", kUpdate, ok(nullptr));
    Json fresh = viewJson("71");
    fresh["name"] = ""; // just made: not named yet
    open({fresh});
    ASSERT_TRUE(test::pumpUntil([&] {
        return opened() && area_->articleArea() && area_->coordinator() && area_->coordinator()->panel()
            && bloc_->state().selectView && !bloc_->state().toutiaoViews.isEmpty();
    }));
    // Starts from a copy of the current state so that the selection and the Toutiao record just
    // waited for stay, and only the accounts change.
    PublishIIState withAccount = bloc_->state();
    withAccount.platforms = {workAreaToutiaoAccount()};
    bloc_->emit(withAccount);
    QPointer<PublishCoordinator> coordinator = area_->coordinator();
    auto* goPublish = coordinator->panel()->findChild<GoPublishButton*>();
    ASSERT_TRUE(goPublish);
    auto* title = qobject_cast<DocumentTitleField*>(area_->articleArea()->underToolbar());
    ASSERT_TRUE(title);

    const struct {
        const char* what;
        const char* typed;
    } steps[] = {{"named, published at once", "春日西湖"}, {"renamed, published again", "断桥残雪"}};
    std::size_t sent = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        title->input()->setFocus();
        // Selecting everything makes the typed text replace the old name: the second round leaves
        // 断桥残雪 and not both names in a row.
        title->input()->selectAll();
        test::typeKeysInto(title->input(), QString::fromUtf8(step.typed));
        // The press takes the focus, which saves the name; the list has it
        // only once the server answered the rename.
        QTest::mouseClick(goPublish, Qt::LeftButton);
        // The request log is not cleared between rounds, so the number waited for grows: one for
        // the first press, two for the second.
        ASSERT_TRUE(server_.waitForRequestsTo(PublishJobApi::kCreatePath, ++sent));
        EXPECT_EQ(server_.requestsTo(PublishJobApi::kCreatePath).back().json()["title"], std::string(step.typed));
        // The rename has to be in the list before the next round starts another, or the two could
        // not be told apart.
        ASSERT_TRUE(test::pumpUntil([&] { return list_->state().views[0].name == QString::fromUtf8(step.typed); }));
        // The press ends with the refusal's toast: a press before it would
        // be taken for this one and send nothing.
        Toast* refusal = nullptr;
        ASSERT_TRUE(test::pumpUntil([&] { return (refusal = refusalToast()) != nullptr; }));
        // Closed so that the next round cannot find this toast and take it for its own.
        refusal->close();
    }
    EXPECT_EQ(area_->coordinator(), coordinator.data()) << "the panel stayed while the document was named";
}

} // namespace
} // namespace mofan
