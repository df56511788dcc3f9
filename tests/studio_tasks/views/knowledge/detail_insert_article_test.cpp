// "插入爆文" in the analysis report's and the web page's dialogs: the text
// becomes one new article in the frame's view list, the dialog closes and
// the documents page opens; without text, or on a failure, the dialog stays.
#include "studio_tasks/views/knowledge/analysis_report_view.h"
#include "studio_tasks/views/knowledge/artifact_detail_views.h"
#include "studio_tasks/views/knowledge/artifact_version_viewer.h"

#include "instant_creation/actions/output_actions_env.h"

#include "core/state/run_detached.h"
#include "support/kit_test_util.h"

#include <QPointer>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Drives the insert button of the knowledge dialogs from the click to its visible results. SetUp
// puts a window on screen, ties insertHost_ to the frame's services and answers the create
// request. A test then opens a dialog, clicks and pumps events until the listing, a toast or the
// dialog's visibility changes. insertHost_ is handed over when a dialog is built, so a test that
// wants a failure changes it before opening. The viewer tests further down reuse all this and
// differ in how they open and click.
class DetailInsertArticleTest : public OutputActionsEnv {
protected:
    void SetUp() override
    {
        OutputActionsEnv::SetUp();
        // The starting route lets a test tell a page that stayed put from one that moved on to
        // /creationII.
        RouteHistory::instance().pushRoute(QStringLiteral("/ai_studio_v2/task_knowledge_detail"));
        showActive(&window_);
        insertHost_.listingContext = view_;
        insertHost_.services = host_->services.newArticle;
        // The reply hands the posted title and content back under the id 99, the id the listing
        // checks wait for.
        server_.handle("POST", kCreateViewPath, [](const RecordedRequest& request) {
            const Json sent = request.json();
            return Reply::json(ok(serverView("99", sent["title"].get<std::string>(), sent["content"])));
        });
    }

    // The artifact goes through fromJson, so the test data is parsed like any other record. A
    // method that returns a value can't use ASSERT_TRUE, hence the EXPECT_TRUE on the wait.
    template <class View> View* open(const char* type, Json data, const char* name)
    {
        const KnowledgeArtifact artifact = KnowledgeArtifact::fromJson(
            Json{{"id", "a1"}, {"type", type}, {"name", name}, {"data", std::move(data)}});
        auto* view = new View(artifact, StudioTaskPalette::of(view_), insertHost_, window_.width());
        dialog_ = view;
        // The showing task isn't awaited here, so the dialog appears while the pump below runs the
        // event loop.
        runDetached(showArtifactDetail(view, view_));
        EXPECT_TRUE(pumpUntil([&] { return dialog_ && dialog_->isVisible(); }));
        return view;
    }
    void insert()
    {
        auto* button = dialog_->findChild<InsertArticleButton*>();
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Hidden and already destroyed both count as closed: dialog_ turns null by itself once the
    // widget is deleted.
    bool dialogOpen() const { return dialog_ && dialog_->isVisible(); }

    ArtifactInsertHost insertHost_;
    QPointer<QWidget> dialog_;
};

TEST_F(DetailInsertArticleTest, AReportsSynthesisBecomesANewArticleUnderTheArtifactsName)
{
    open<AnalysisReportView>("analysis_report", Json{{"synthesis", "综述正文"}}, "分析报告");
    insert();
    // Stops the test if the article never arrives, before the recorded request is read with at(0).
    ASSERT_TRUE(pumpUntil([&] { return listing() == QStringLiteral("99* 7"); })) << listing().toStdString();
    settleViewList();
    // One click must send exactly one creation.
    ASSERT_EQ(server_.requestCount(kCreateViewPath), 1u);
    const Json sent = server_.requestsTo(kCreateViewPath).at(0).json();
    EXPECT_EQ(sent["title"], "分析报告");
    // The content travels as a string holding JSON inside the JSON body, so it is parsed a second
    // time.
    EXPECT_TRUE(parseJsonText(QByteArray::fromStdString(sent["content"].get<std::string>())).contains("document"));
    // Waited for rather than checked at once, as the dialog may close some events after the
    // listing changes.
    EXPECT_TRUE(pumpUntil([&] { return !dialogOpen(); }));
    EXPECT_EQ(currentRoute(), QStringLiteral("/creationII"));
    EXPECT_FALSE(appearance_->state().isGridView);
}

TEST_F(DetailInsertArticleTest, AnEmptySynthesisSaysSoAndAddsNothing)
{
    open<AnalysisReportView>("analysis_report", Json{{"synthesis", ""}}, "分析报告");
    insert();
    ASSERT_TRUE(pumpUntil([&] { return !toastTexts().isEmpty(); }));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("没有可用的内容进行创建")});
    // No request at all shows that the empty text is caught before the server is asked.
    EXPECT_EQ(server_.requestCount(kCreateViewPath), 0u);
    EXPECT_TRUE(dialogOpen());
}

TEST_F(DetailInsertArticleTest, AFailureSaysSoAndKeepsTheDialog)
{
    // With a null view list there is nothing to add the article to, which brings about the
    // failure. It is set before open() because the dialog receives insertHost_ in its constructor.
    insertHost_.services.viewList = [] { return std::shared_ptr<ViewListBloc>(); };
    open<AnalysisReportView>("analysis_report", Json{{"synthesis", "正文"}}, "分析报告");
    insert();
    ASSERT_TRUE(pumpUntil([&] { return !toastTexts().isEmpty(); }));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("创建新爆文失败，请稍后重试！")});
    EXPECT_TRUE(dialogOpen());
    EXPECT_EQ(currentRoute(), QStringLiteral("/ai_studio_v2/task_knowledge_detail"));
}

TEST_F(DetailInsertArticleTest, AWebPageWithoutANameTakesItsBestTextUnderTheDefaultTitle)
{
    // The empty purified text is passed over and the cleaned one wins over the raw one. The
    // artifact is named 网页, yet the title expected below is 网页内容.
    open<WebPageDetailView>("web_page_content", Json{{"purified", ""}, {"cleaned", "清洗后的文字"}, {"raw", "原文"}},
                            "网页");
    insert();
    ASSERT_TRUE(pumpUntil([&] { return listing() == QStringLiteral("99* 7"); })) << listing().toStdString();
    settleViewList();
    const Json sent = server_.requestsTo(kCreateViewPath).at(0).json();
    EXPECT_EQ(sent["title"], "网页内容");
    const EditorDocument document = readEditorDocumentText(sent["content"].get<std::string>());
    // The plain line of cleaned text becomes a single block in the editor document.
    ASSERT_EQ(document.root().childCount(), 1);
    EXPECT_EQ(document.root().childAt(0)->plainText(), QStringLiteral("清洗后的文字"));
    EXPECT_TRUE(pumpUntil([&] { return !dialogOpen(); }));
}

// D3, D2, D1 newest first, the viewer opened on D2.
class ViewerInsertArticleTest : public DetailInsertArticleTest {
protected:
    void openOnSecondDraft()
    {
        QList<KnowledgeArtifact> drafts;
        for (const char* id : {"d3", "d2", "d1"})
            drafts.append(KnowledgeArtifact::fromJson(
                Json{{"id", id}, {"type", "article_draft"}, {"name", std::string("稿件 ") + id},
                     {"data", Json{{"draft", std::string("# 标题 ") + id + "\n\n正文"}}}}));
        // Opening on the middle of three drafts tells the shown draft from the first and the last
        // one: an insert that took either end would send d3 or d1 as the title.
        auto* viewer = new ArtifactVersionViewer(drafts[1], drafts, true, StudioTaskPalette::of(view_), insertHost_,
                                                 window_.width());
        dialog_ = viewer;
        runDetached(showVersionViewer(viewer, view_));
        ASSERT_TRUE(pumpUntil([&] { return dialog_ && dialog_->isVisible(); }));
    }
    void insertShown()
    {
        QTest::mouseClick(dialog_->findChild<QWidget*>(QStringLiteral("versionInsert")), Qt::LeftButton);
    }
};

TEST_F(ViewerInsertArticleTest, TheShownDraftBecomesANewArticleAndTheViewerCloses)
{
    openOnSecondDraft();
    insertShown();
    ASSERT_TRUE(pumpUntil([&] { return listing() == QStringLiteral("99* 7"); })) << listing().toStdString();
    settleViewList();
    ASSERT_EQ(server_.requestCount(kCreateViewPath), 1u);
    const Json sent = server_.requestsTo(kCreateViewPath).at(0).json();
    EXPECT_EQ(sent["title"], "稿件 d2");
    const EditorDocument document = readEditorDocumentText(sent["content"].get<std::string>());
    // The Markdown "# 标题 d2", blank line, "正文" gives two blocks. The first one's plain text no
    // longer has the "# " mark.
    ASSERT_EQ(document.root().childCount(), 2);
    EXPECT_EQ(document.root().childAt(0)->plainText(), QStringLiteral("标题 d2"));
    EXPECT_TRUE(pumpUntil([&] { return !dialogOpen(); }));
    EXPECT_EQ(currentRoute(), QStringLiteral("/creationII"));
    EXPECT_FALSE(appearance_->state().isGridView);
}

TEST_F(ViewerInsertArticleTest, AFailureSaysSoAndKeepsTheViewer)
{
    // As with the report's dialog, the null list must be in place before the viewer is built.
    insertHost_.services.viewList = [] { return std::shared_ptr<ViewListBloc>(); };
    openOnSecondDraft();
    insertShown();
    ASSERT_TRUE(pumpUntil([&] { return !toastTexts().isEmpty(); }));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("创建新爆文失败，请稍后重试！")});
    EXPECT_TRUE(dialogOpen());
    // The failure comes before a creation request is sent.
    EXPECT_EQ(server_.requestCount(kCreateViewPath), 0u);
}

} // namespace
