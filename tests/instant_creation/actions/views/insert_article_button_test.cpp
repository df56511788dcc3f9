// "插入爆文" of a studio task's artifact cards: the artifact's text as a new
// article through the view list (first and selected), the dialog that shows
// the card closed and the documents page opened; an artifact without text
// stops at once.
#include "instant_creation/actions/views/insert_article_button.h"

#include "instant_creation/actions/output_actions_env.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/svg_icon.h"
#include "core/state/run_detached.h"
#include "support/kit_test_util.h"

#include <QLabel>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Puts a card inside a modal dialog over the listing view and lets inserts run from it. The
// stubbed create request answers from what was sent, so a test can follow an artifact from the
// click through the request to the list, the database and the route.
class InsertArticleButtonTest : public OutputActionsEnv {
protected:
    void SetUp() override
    {
        // Comes first, because the window, the view and the services used below are made there.
        OutputActionsEnv::SetUp();
        // A known starting route, so that a test can tell whether an insert moved away from it.
        RouteHistory::instance().pushRoute(QStringLiteral("/task_knowledge"));
        showActive(&window_);
        // The artifact's detail dialog over the listing view, holding the card.
        dialog_ = new QWidget;
        dialog_->resize(400, 300);
        // A child of the dialog, so it is destroyed along with it; both are held by QPointer for
        // that reason.
        card_ = new QWidget(dialog_);
        card_->resize(400, 300);
        // Started without waiting for its end, since the dialog has to stay open while the test
        // runs. The next line waits until it is visible.
        runDetached(showModalDialog(dialog_, view_));
        ASSERT_TRUE(pumpUntil([&] { return dialog_ && dialog_->isVisible(); }));
        insertHost_.listingContext = view_;
        insertHost_.services = host_->services.newArticle;
        // Echoes the sent title and content under the id "99", so the new view carries what the
        // insert really sent.
        server_.handle("POST", kCreateViewPath, [](const RecordedRequest& request) {
            const Json sent = request.json();
            return Reply::json(ok(serverView("99", sent["title"].get<std::string>(), sent["content"])));
        });
    }

    // The QPointer turns null when the dialog is deleted, so a deleted dialog counts as closed
    // just like a hidden one.
    bool dialogOpen() const { return dialog_ && dialog_->isVisible(); }

    ArtifactInsertHost insertHost_;
    QPointer<QWidget> dialog_;
    QPointer<QWidget> card_;
};

} // namespace

TEST_F(InsertArticleButtonTest, AWebPageBecomesANewArticleAndTheCardsDialogCloses)
{
    // The purified text is null here, so the cleaned one is expected in the article and the raw
    // one must not appear.
    const WebPageArticle page{QStringLiteral("新闻页"), QStringLiteral("原始文字"), QStringLiteral("清洗后的文字"),
                              QString()};
    auto* button = new InsertArticleButton(insertHost_, page, 1.0, card_);
    button->move(10, 10);
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return listing() == QStringLiteral("99* 7"); })) << listing().toStdString();
    // The list can show the new view before its handler has finished, so this waits for the
    // handler before the results are read.
    settleViewList();

    const Json sent = server_.requestsTo(kCreateViewPath).at(0).json();
    EXPECT_EQ(sent["title"], "新闻页");
    // The content travels as a string inside the JSON, so it is parsed back into a document before
    // its single block is compared.
    const EditorDocument document = readEditorDocumentText(sent["content"].get<std::string>());
    ASSERT_EQ(document.root().childCount(), 1);
    EXPECT_EQ(document.root().childAt(0)->plainText(), QStringLiteral("清洗后的文字"));
    ASSERT_TRUE(pumpUntil([&] { return !dialogOpen(); })) << "the view that showed the card is closed";
    EXPECT_EQ(currentRoute(), QStringLiteral("/creationII"));
    // The set-up had turned grid view on, so the insert must have switched it off.
    EXPECT_FALSE(appearance_->state().isGridView);
    EXPECT_TRUE(documentRow(QStringLiteral("99")).has_value());
    EXPECT_FALSE(loadingDialogOpen());
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(InsertArticleButtonTest, ASynthesisWithoutTextStopsAtOnce)
{
    bool loadingShown = false;
    const auto watch = std::make_shared<QTimer>();
    // Looks every millisecond while events run and keeps a true once seen, so a loading dialog
    // that opened and closed again would still be noticed.
    QObject::connect(watch.get(), &QTimer::timeout, [&] { loadingShown = loadingShown || loadingDialogOpen(); });
    watch->start(1);
    runTask(insertArticleFromSynthesis(insertHost_, card_, SourceSynthesisArticle{QStringLiteral("报告"), QString()}));
    processPendingEvents();

    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("没有可用的内容进行创建")});
    EXPECT_EQ(toastTypes(), QList<ToastType>{ToastType::error});
    EXPECT_FALSE(loadingShown);
    EXPECT_TRUE(window_.findChildren<LoadingDialog*>().isEmpty()) << "no loading dialog at all";
    EXPECT_EQ(server_.requestCount(kCreateViewPath), 0u);
    EXPECT_TRUE(dialogOpen());
}

TEST_F(InsertArticleButtonTest, ASynthesisTakesTheArtifactsName)
{
    runTask(insertArticleFromSynthesis(insertHost_, card_,
                                       SourceSynthesisArticle{QStringLiteral("分析报告"), QStringLiteral("综述正文")}));
    ASSERT_TRUE(pumpUntil([&] { return listing() == QStringLiteral("99* 7"); }));
    settleViewList();
    EXPECT_EQ(server_.requestsTo(kCreateViewPath).at(0).json()["title"], "分析报告");
    EXPECT_FALSE(dialogOpen());
}

TEST_F(InsertArticleButtonTest, AFailedInsertSaysSoAndKeepsTheCard)
{
    // The list callback now yields null, which makes the insert fail although the article has
    // text.
    insertHost_.services.viewList = [] { return std::shared_ptr<ViewListBloc>(); };
    runTask(insertArticleFromWebPage(insertHost_, card_, WebPageArticle{{}, {}, {}, QStringLiteral("净化文字")}));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("创建新爆文失败，请稍后重试！")});
    EXPECT_FALSE(loadingDialogOpen());
    EXPECT_TRUE(dialogOpen());
    // Still the route pushed in SetUp: a failed insert does not navigate.
    EXPECT_EQ(currentRoute(), QStringLiteral("/task_knowledge"));
}

TEST_F(InsertArticleButtonTest, SizesFollowTheCardsFontScale)
{
    // Scaled sizes are rounded to the nearest pixel. At 0.9, 32, 14 and 12 become 28.8, 12.6 and
    // 10.8, so 29, 13 and 11; at 1.1 they become 35.2, 15.4 and 13.2, so 35, 15 and 13. Truncating
    // would miss all three values at 0.9.
    for (const auto& [scale, height, iconSize, textSize] :
         std::vector<std::tuple<double, int, int, int>>{{1.0, 32, 14, 12}, {0.9, 29, 13, 11}, {1.1, 35, 15, 13}}) {
        InsertArticleButton button(insertHost_, SourceSynthesisArticle{}, scale);
        EXPECT_EQ(button.height(), height) << scale;
        EXPECT_EQ(button.icon()->width(), iconSize) << scale;
        EXPECT_EQ(button.label()->font().pixelSize(), textSize) << scale;
        EXPECT_EQ(button.label()->text(), QStringLiteral("插入爆文"));
    }
}
