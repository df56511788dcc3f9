// Writing an article end to end in the composed app: the sidebar's control
// creates it, "/creationII" lists and opens it, typing is saved locally and
// uploaded by the article sync, and a new launch over the same data folder
// lists the article and opens the typed text. Also: the header's delete
// button deletes nothing while a run's result stands in for the document,
// and a user without workspaces gets the failure page and no view list.
#include "publish_flow_env.h"

#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/views/publish_result_view.h"
#include "shell/header/app_header.h"
#include "workspace/services/workspace_view_api.h"

using namespace mofan;
using namespace mofan::test;

namespace {

class PublishFlowTest : public PublishFlowEnv {};

} // namespace

TEST_F(PublishFlowTest, ANewArticleIsTypedSyncedAndFoundAgainAfterARestart)
{
    replyProfile(Json::array({Json{{"id", "1"}, {"name", "默认"}, {"uuid", "w-1"}}}));
    server_.replyJson("POST", kPaginate, ok(Json{{"data", Json::array()}, {"has_more", false}}));
    server_.replyJson("POST", kCreate, ok(serverView("101", "1")));
    MainFrame* frame = launch();
    ASSERT_TRUE(frame);

    auto* control = frame->findChild<NewDocumentButtons*>();
    ASSERT_TRUE(control);
    ASSERT_TRUE(control->isWide());
    QTest::mouseClick(control->newButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return editorOpenOn("101"); }));
    EXPECT_EQ(root_->router()->location(), routes::creationII);
    EXPECT_EQ(cards(), "101*");
    EXPECT_EQ(server_.requestsTo(kCreate).front().json()["view_type"], nullptr);
    EditorState* state = area()->editorState();
    ASSERT_TRUE(state->selection());
    EXPECT_EQ(*state->selection(), Selection::collapsed(Position{{0}, 0}));
    EXPECT_TRUE(area()->editor()->hasFocus());

    QTest::keyClicks(area()->editor(), "Day one");
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("，写作"));
    QApplication::sendEvent(area()->editor(), &commit);
    processPendingEvents();
    EXPECT_EQ(shownText(), "Day one，写作");

    server_.clearRequests();
    advance(ArticleSyncTask::kIntervalMs);
    ASSERT_TRUE(server_.waitForRequestsTo(kUpdate, 1));
    const Json upload = server_.requestsTo(kUpdate).front().json();
    EXPECT_EQ(upload["view_id"], "101");
    const EditorDocument sent = readEditorDocumentText(upload["content"].get<std::string>());
    EXPECT_EQ(sent.root().children().front()->plainText(), "Day one，写作");

    // More typing, and the window closes before the saver's delay is over.
    QInputMethodEvent more;
    more.setCommitString(QStringLiteral("！"));
    QApplication::sendEvent(area()->editor(), &more);
    root_->close();
    auto database = runTask(manager_->openForCurrentUser());
    const auto row = runTask(DocumentEntityDao(*database).selectDocumentRowById("101"));
    ASSERT_TRUE(row);
    EXPECT_EQ(readEditorDocumentText(row->doc.toStdString()).root().children().front()->plainText(),
              "Day one，写作！");
    EXPECT_EQ(row->syncRemote, 1);

    // A new launch over the same data folder: the server lists the article
    // at its old version without content; the text comes from the local copy.
    root_.reset();
    manager_ = openDataFolder();
    processPendingEvents();
    server_.replyJson("POST", kPaginate, ok(Json{{"data", Json::array({serverView("101", "1")})}, {"has_more", false}}));
    server_.handle("POST", kView, [](const test::RecordedRequest&) { return test::Reply::json(ok(serverView("101", "1"))); });
    frame = launch();
    ASSERT_TRUE(frame);
    RouteHistory::instance().pushRoute(routes::creationII);
    ASSERT_TRUE(pumpUntil([&] { return editorOpenOn("101"); }));
    EXPECT_EQ(cards(), "101*");
    EXPECT_EQ(shownText(), "Day one，写作！");
}

TEST_F(PublishFlowTest, WhileARunsResultShowsTheHeadersDeleteButtonDeletesNothing)
{
    replyProfile(Json::array({Json{{"id", "1"}, {"name", "默认"}, {"uuid", "w-1"}}}));
    server_.replyJson("POST", kPaginate,
                      ok(Json{{"data", Json::array({serverView("401", "1", "春日骑行"), serverView("402", "1", "探店")})},
                              {"has_more", false}}));
    server_.handle("POST", kView, [](const test::RecordedRequest& request) {
        return test::Reply::json(ok(serverView(request.json()["view_id"].get<std::string>(), "1")));
    });
    const std::string deletePath = WorkspaceViewApi::kDeletePath;
    server_.replyJson("POST", deletePath, ok(nullptr));
    MainFrame* frame = launch();
    ASSERT_TRUE(frame);
    RouteHistory::instance().pushRoute(routes::creationII);
    ASSERT_TRUE(pumpUntil([&] { return editorOpenOn("401"); }));
    const std::shared_ptr<ViewListBloc> list = frame->holders().read<ViewListBloc>();
    ASSERT_EQ(list->state().views.size(), 2);
    const ViewEntity shown = list->state().views[0];
    const ViewEntity other = list->state().views[1];
    AppHeader* header = frame->header();
    auto deleteButton = [header] { return header->creationTools()->findChild<QWidget*>("deleteViewButton"); };
    const QColor grey = themeOf(header).fixedColors.arrowDisabled;

    // A run of 401 publishes: its result stands in for the list and the
    // document, while 401 stays selected in the hidden list.
    std::shared_ptr<PublishIIBloc> bloc = page()->publishBloc();
    PublishIIState publishing = bloc->state();
    publishing.isPublishing = true;
    publishing.selectView = shown;
    bloc->emit(publishing);
    processPendingEvents();
    ASSERT_TRUE(qobject_cast<PublishResultView*>(page()->shownView()));
    EXPECT_FALSE(header->isDeleteEnabled());
    EXPECT_EQ(deleteButton()->findChild<SvgIcon*>()->tint(), grey);
    QTest::mouseClick(deleteButton(), Qt::LeftButton);
    processPendingEvents();

    // Back on the document, the user chooses 402 and deletes it.
    publishing = bloc->state();
    publishing.isPublishing = false;
    bloc->emit(publishing);
    processPendingEvents();
    list->add(selectViewEvent(other));
    ASSERT_TRUE(pumpUntil([&] { return editorOpenOn("402"); }));
    EXPECT_TRUE(header->isDeleteEnabled());
    EXPECT_NE(deleteButton()->findChild<SvgIcon*>()->tint(), grey);
    QTest::mouseClick(deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !cards().contains(QStringLiteral("402")); }));

    QStringList deleted;
    for (const test::RecordedRequest& request : server_.requestsTo(deletePath))
        deleted << QString::fromStdString(request.json()["view_id"].get<std::string>());
    EXPECT_EQ(deleted, QStringList{QStringLiteral("402")}) << "the document shown only";
    EXPECT_TRUE(cards().contains(QStringLiteral("401")));
}

TEST_F(PublishFlowTest, AUserWithoutWorkspacesGetsTheFailurePageAndNoViewList)
{
    replyProfile(Json::array());
    MainFrame* frame = launch();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->showsWorkspaceFailure());
    EXPECT_FALSE(frame->holders().read<ViewListBloc>());
    EXPECT_EQ(viewListsMade_, 0);
    EXPECT_EQ(server_.requestCount(kPaginate), 0u);
}
