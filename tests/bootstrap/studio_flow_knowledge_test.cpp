// A task's knowledge as a signed-in user opens it in the composed app: the
// knowledge button of a task card in the studio home's "tasks" segment, the
// overview and the sections by type, a draft's versions viewer with its
// history and pager, "对比" and "版本对比" into file compare, the download
// into the downloads folder, back to the task list outside the history, and
// "插入爆文" into a new article on "/creationII".
#include "studio_flow_env.h"

#include "file_compare/views/diff_comparison_page.h"
#include "file_compare/views/file_list_section.h"
#include "file_compare/views/file_selection_panel.h"
#include "kit/text/general_text.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/state/editor_state.h"
#include "publishing/views/creation_document_area.h"
#include "publishing/views/publish_page.h"
#include "publishing/views/publish_work_area.h"
#include "publishing/views/works_panel.h"
#include "studio/views/home/studio_home_page.h"
#include "studio_tasks/state/global_task_selection_state.h"
#include "studio_tasks/views/global_task_card.h"
#include "studio_tasks/views/global_task_list_pane.h"
#include "studio_tasks/views/global_task_manager.h"
#include "studio_tasks/views/knowledge/artifact_card.h"
#include "studio_tasks/views/knowledge/artifact_version_viewer.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"
#include "studio_tasks/views/knowledge/task_knowledge_page.h"
#include "studio_tasks/views/knowledge/version_pager.h"
#include "workspace/views/view_list_item.h"
#include "workspace/views/view_list_panel.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <mutex>

using namespace mofan;
using namespace mofan::test;

namespace {

// The task id in this path ties the data together: knowledgeFlowTask() gives the task the same
// "t-spring", openKnowledgeFromTheTaskList() looks its card up by it, and the stubbed artifact
// list answers here. Change one without the others and either the card is not found or the load
// has no reply.
const std::string kKnowledgeFlowArtifacts = "/api/v1/ai/knowledge/tasks/t-spring/artifacts";
const std::string kKnowledgeFlowCreate = "/api/v1/create-workspace-view";
// Part of an exact expected call, query included: pages count from 0, and the first one asks for
// 50 tasks.
const QString kKnowledgeFlowListTasks = QString::fromStdString("GET " + kGlobalTasks + "?page=0&page_size=50");
// Built from kKnowledgeFlowArtifacts, so it has to stay below it: objects at namespace scope in
// one file are initialised in the order they are written.
const QString kKnowledgeFlowLoad = QString::fromStdString("GET " + kKnowledgeFlowArtifacts);

// `created` fills both created_at and updated_at, so ordering by either field gives the same
// sequence. `points` lands in final_deduction_power, which the overview line of the knowledge page
// adds up.
Json knowledgeFlowArtifact(const std::string& id, const std::string& type, const std::string& name,
                       const std::string& created, int points, Json data)
{
    return Json{{"id", id},
                {"core_id", "k-spring"},
                {"type", type},
                {"name", name},
                {"data", std::move(data)},
                {"author_nickname", "林写手"},
                {"final_deduction_power", points},
                {"created_at", created},
                {"updated_at", created}};
}

// The drafts' texts, oldest first.
const QString kKnowledgeFlowDrafts[] = {QStringLiteral("# 春日\n\n初稿：柳条刚绿。"),
                               QStringLiteral("# 春日\n\n二稿：柳条刚绿，燕子归来。"),
                               QStringLiteral("# 春日\n\n终稿：柳条刚绿，燕子归来，人间四月。")};

// As the server lists them: oldest first, a report before the three drafts.
Json knowledgeFlowArtifacts()
{
    // The page shows newest first while this list runs oldest first, so the order checked in the
    // test has to come from the page and not from the reply.
    Json list = Json::array();
    // The report has a summary and no "draft". It counts as a piece of content and for its 30
    // points, but not among the draft versions or in the character count.
    list.push_back(knowledgeFlowArtifact("r1", "analysis_report", "资料综述", "2026-12-01T08:00:00Z", 30,
                                     Json{{"summary", "春季选题的资料"}}));
    const char* names[] = {"春日随笔 初稿", "春日随笔 二稿", "春日随笔 终稿"};
    const char* times[] = {"2026-12-01T09:00:00Z", "2026-12-01T10:00:00Z", "2026-12-01T11:00:00Z"};
    // Gives d1 40, d2 50 and d3 60 points. With the report's 30 that makes the 180 the overview is
    // expected to show.
    for (int i = 0; i < 3; ++i)
        list.push_back(knowledgeFlowArtifact(
            "d" + std::to_string(i + 1), "article_draft", names[i], times[i], 40 + 10 * i,
            Json{{"draft", kKnowledgeFlowDrafts[i].toStdString()}, {"member_name", "林写手"}}));
    return list;
}

// The task as the list request returns it. Its core names just the newest draft, with empty data,
// so the four artifacts and the draft texts seen later can come only from the separate artifact
// request.
Json knowledgeFlowTask()
{
    Json core{{"id", "k-spring"}, {"task_id", "t-spring"},
              {"artifacts", Json::array({knowledgeFlowArtifact("d3", "article_draft", "春日随笔 终稿",
                                                           "2026-12-01T11:00:00Z", 60, Json::object())})}};
    return Json{{"id", "t-spring"},
                {"title", "春日随笔"},
                {"description", "写一篇春天的随笔"},
                {"status", "completed"},
                {"priority", "medium"},
                {"type", "content_creation"},
                {"created_at", "2026-12-01T07:00:00Z"},
                {"updated_at", "2026-12-01T11:00:00Z"},
                {"knowledge_core", core}};
}

// The downloads folder of the platform, in a folder of the test's: the
// desktop's user-dirs file names it (and is read again at each look-up).
class KnowledgeFlowDownloads {
public:
    // Keeps the variable's value and whether it was set apart, because qgetenv gives an empty
    // array for an unset variable as well as for an empty one, and the destructor has to restore
    // the right one of the two.
    KnowledgeFlowDownloads()
        : saved_(qgetenv("XDG_CONFIG_HOME")), hadSaved_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        // The folder is made here, so that the path named in the user-dirs file exists when the
        // download is written into it.
        QDir(dir_.path()).mkpath(QStringLiteral("下载"));
        QFile dirs(dir_.filePath(QStringLiteral("user-dirs.dirs")));
        // The line may sit in the QFile's buffer until `dirs` is destroyed at the end of the
        // constructor, which is still before a caller can start a download.
        if (dirs.open(QIODevice::WriteOnly))
            dirs.write("XDG_DOWNLOAD_DIR=\"" + QFile::encodeName(folder()) + "\"\n");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path()));
    }
    ~KnowledgeFlowDownloads()
    {
        // Runs before dir_ is destroyed, so the environment has stopped naming the temporary
        // folder by the time that folder is deleted.
        if (hadSaved_)
            qputenv("XDG_CONFIG_HOME", saved_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    QString folder() const { return dir_.filePath(QStringLiteral("下载")); }

private:
    // Deletes the folder and the saved file with it, so a test has to read the download while this
    // object is still in scope.
    QTemporaryDir dir_;
    QByteArray saved_;
    bool hadSaved_;
};

// The helpers return nullptr or false when a step does not come about, so a test can wrap each in
// an ASSERT and stop there. Pages are looked up again at each call instead of being kept, since
// going from one route to another brings new page objects into the window and takes old ones out.
class StudioFlowKnowledgeTest : public StudioFlowEnv {
protected:
    void SetUp() override
    {
        // The selection sits in a process-wide instance and outlives a test. It is cleared before
        // the environment starts, and again in TearDown() once the environment is gone, so neither
        // an earlier test nor this one leaves a selected task behind.
        GlobalTaskSelectionState::instance().resetForTests();
        StudioFlowEnv::SetUp();
        // The guide was seen on an earlier visit.
        PreferencesKeyValueStore store;
        // Stored here, before the test launches the app, so that the setting is in place when the
        // home is first built.
        runTask(store.write(StudioHomePage::kTutorialKey, QStringLiteral("true")));
    }
    void TearDown() override
    {
        StudioFlowEnv::TearDown();
        GlobalTaskSelectionState::instance().resetForTests();
    }

    // The task list, the knowledge and the new article, in order; the studio
    // list the segments load beside them is left out (two requests at once).
    QStringList flowCalls() const { return calls({kGlobalTasks, "/api/v1/ai/knowledge", kKnowledgeFlowCreate}); }

    // Gives nullptr while the window holds no such page, which is what the waits in the test use
    // to tell whether a route has been built.
    StudioHomePage* home() const { return MainWindow::instance()->findChild<StudioHomePage*>(); }
    TaskKnowledgePage* knowledgePage() const { return MainWindow::instance()->findChild<TaskKnowledgePage*>(); }
    DiffComparisonPage* comparePage() const { return MainWindow::instance()->findChild<DiffComparisonPage*>(); }
    // nullptr both without a page and with a page that has not built its content yet. The test
    // relies on that to tell a loaded page from one that is merely open.
    QWidget* knowledgeContent() const
    {
        TaskKnowledgePage* page = knowledgePage();
        return page ? page->findChild<QWidget*>(QStringLiteral("knowledgeContentView")) : nullptr;
    }
    // Searches below each top-level widget, because the viewer is a dialog and need not be a child
    // of the main window. Hidden viewers are passed over, so one that has closed but is not yet
    // deleted does not count as shown.
    static ArtifactVersionViewer* shownViewer()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            for (ArtifactVersionViewer* viewer : top->findChildren<ArtifactVersionViewer*>())
                if (viewer->isVisible())
                    return viewer;
        return nullptr;
    }
    // Clicks the widget in its middle once it is shown and laid out.
    static bool clickShown(QWidget* widget)
    {
        // A null widget fails at once, so a findChild() result can be passed in unchecked. A
        // hidden widget or one of empty size is waited for, since a click in its middle would mean
        // nothing before layout.
        if (!widget || !pumpUntil([widget] { return widget->isVisible() && !widget->size().isEmpty(); }))
            return false;
        // The event goes straight to the widget, whatever may be drawn over it. Waiting for a
        // dialog's fade is therefore left to the caller.
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        processPendingEvents();
        return true;
    }
    // Collects the texts in the order findChildren gives them. The checks ask whether a text is
    // contained, so they do not depend on the layout.
    static QStringList fullTexts(const QWidget* under)
    {
        QStringList texts;
        for (const KnowledgeText* text : under->findChildren<KnowledgeText*>())
            texts << text->fullText();
        return texts;
    }
    // Needs the loaded content: call it after openKnowledgeFromTheTaskList() has succeeded or
    // after a wait on knowledgeContent(). An unknown id gives nullptr, which clickShown() turns
    // into false.
    ArtifactCard* draftCard(const QString& id) const
    {
        for (ArtifactCard* card : knowledgeContent()->findChildren<ArtifactCard*>())
            if (card->artifact().id == id)
                return card;
        return nullptr;
    }
    // The files the compare page lists, in their order.
    static QStringList fileNames(const DiffComparisonPage* page)
    {
        QStringList out;
        for (const FileListRow* row : page->panel()->fileList()->rows())
            out << row->file()->name;
        return out;
    }

    // From the studio home's task list, its knowledge button; the page once loaded.
    TaskKnowledgePage* openKnowledgeFromTheTaskList()
    {
        auto* manager = home() ? home()->findChild<GlobalTaskManager*>() : nullptr;
        // The card appears once the task list has been answered, so this wait also covers the
        // request. That lets the helper be used for the first visit and again after coming back to
        // the home.
        if (!manager || !pumpUntil([&] { return manager->listPane()->card("t-spring") != nullptr; }))
            return nullptr;
        GlobalTaskCard* card = manager->listPane()->card("t-spring");
        auto* button = card->findChild<QWidget*>(QStringLiteral("taskKnowledgeButton"));
        if (!clickShown(button))
            return nullptr;
        // Waits for the content and not just for the page, so that callers can use the cards
        // straight away.
        if (!pumpUntil([&] { return knowledgeContent() != nullptr; }))
            return nullptr;
        return knowledgePage();
    }
    // A draft's card opens the versions viewer on it.
    ArtifactVersionViewer* openDraft(const QString& id)
    {
        if (!clickShown(draftCard(id)))
            return nullptr;
        ArtifactVersionViewer* viewer = nullptr;
        // The predicate stores what it finds at each poll, so `viewer` holds the shown dialog when
        // the wait succeeds.
        if (!pumpUntil([&] { return (viewer = shownViewer()) != nullptr; }))
            return nullptr;
        pass(400); // the dialog's fade
        return viewer;
    }
};

} // namespace

TEST_F(StudioFlowKnowledgeTest, ATaskCardOpensItsKnowledgeTheDraftsVersionsCompareDownloadAndANewArticle)
{
    // The home loads its studios beside the tasks, so that request needs an answer too. An empty
    // list will do, as this flow opens no studio.
    server_.replyJson("GET", kStudios,
                      studioFlowOk(Json{{"studios", Json::array()}, {"total_count", 0}, {"current_page", 1},
                                        {"has_more", false}}));
    server_.replyJson("GET", kGlobalTasks,
                      studioFlowOk(Json{{"tasks", Json::array({knowledgeFlowTask()})}, {"total_count", 1}, {"page", 0},
                                        {"page_size", 50}, {"has_more", false}}));
    // A fixed reply, since the flow loads the knowledge several times and expects the same
    // artifacts at each visit.
    server_.replyJson("GET", kKnowledgeFlowArtifacts, studioFlowOk(knowledgeFlowArtifacts()));
    // The workspace keeps what it was sent and lists the article once it exists.
    auto article = std::make_shared<Json>();
    // The handlers run on the server's thread, so the article they share is guarded. They hold the
    // pointers by value, which keeps both alive as long as the handlers are registered. A null
    // Json stands for "no article yet".
    auto articleLock = std::make_shared<std::mutex>();
    // Title and content are taken over from the request, so what the editor shows at the end has
    // made the whole way from the draft through the request and back.
    server_.handle("POST", kKnowledgeFlowCreate, [article, articleLock](const RecordedRequest& request) {
        const Json sent = request.json();
        const std::lock_guard lock(*articleLock);
        *article = Json{{"id", "101"}, {"user_workspace_id", sent["user_workspace_id"]}, {"version", "1"},
                        {"name", sent["title"]}, {"content", sent["content"]},
                        {"created_at_format", "2026/12/01 12:00"}, {"view_type", "article"}, {"cover_type", 1},
                        {"status", "draft"}};
        return Reply::json(studioFlowOk(*article));
    });
    server_.handle("POST", "/api/v1/user-workspace-views-paginate", [article, articleLock](const RecordedRequest&) {
        const std::lock_guard lock(*articleLock);
        return Reply::json(studioFlowOk(Json{{"data", article->is_null() ? Json::array() : Json::array({*article})},
                                             {"has_more", false}}));
    });
    // The page asks for it when its list got it before the local copy was written.
    server_.handle("POST", "/api/v1/user-workspace-view", [article, articleLock](const RecordedRequest& request) {
        const std::lock_guard lock(*articleLock);
        // Refuses before the article exists and for another id. The comparison is between Json
        // values, so the string "101" is what has to be sent, not the number.
        if (article->is_null() || request.json()["view_id"] != (*article)["id"])
            return Reply::json(Json{{"code", 404}, {"data", nullptr}, {"msg", "文章不存在"}});
        return Reply::json(studioFlowOk(*article));
    });
    // Launched after the handlers are in place, so that the app's first requests already find
    // their replies.
    ASSERT_TRUE(launchSignedIn(QSize(1400, 900)));

    // The studio home, its "任务" segment and the task's knowledge button.
    ASSERT_TRUE(tapSidebar(routes::aiStudio));
    ASSERT_TRUE(pumpUntil([&] { return home() != nullptr && !home()->isInitialising(); }));
    auto* tasksTab = findByText<GeneralText>(QStringLiteral("任务"), home()->header());
    ASSERT_TRUE(tasksTab);
    // The text found is a label inside the segment, so the click goes to its parent.
    ASSERT_TRUE(clickShown(tasksTab->parentWidget()));
    EXPECT_EQ(home()->segment(), "tasks");
    const auto historyBefore = RouteHistory::instance().backEntries().size();
    TaskKnowledgePage* page = openKnowledgeFromTheTaskList();
    ASSERT_TRUE(page);
    EXPECT_EQ(location(), routes::taskKnowledgeDetail);
    const QVariantMap extra = root_->router()->extra().toMap();
    EXPECT_EQ(extra.value("taskId").toString(), "t-spring");
    EXPECT_EQ(extra.value("taskTitle").toString(), "春日随笔");
    // The size before was read after the segment was chosen, so the one new entry is due to
    // opening the knowledge alone.
    EXPECT_EQ(RouteHistory::instance().backEntries().size(), historyBefore + 1);
    // Exact on purpose: one load of the list and one of the knowledge, with no repeats.
    EXPECT_EQ(flowCalls(), (QStringList{kKnowledgeFlowListTasks, kKnowledgeFlowLoad}));

    // The overview and the sections by type, newest first.
    const QStringList shown = fullTexts(knowledgeContent());
    // QString::size() counts UTF-16 units, one for each character used here, and the heading mark
    // and line breaks count as well. The drafts have 14, 19 and 24, so the overview should say 57.
    qint64 characters = 0;
    for (const QString& text : kKnowledgeFlowDrafts)
        characters += text.size();
    EXPECT_TRUE(shown.contains(QStringLiteral("已累计创作 4 个内容，其中包含 3 个稿件版本，消耗 180 积分，%1 字符的丰富内容")
                                   .arg(characters)))
        << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("创作详情")));
    auto* count = knowledgeContent()->findChild<KnowledgeChip*>(QStringLiteral("sectionListCount"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text(), "4 个内容");
    QStringList sections;
    // Turns each section into one string of ids, such as "d3,d2,d1", so that a single comparison
    // checks the grouping, the order of the sections and the order inside them.
    for (QWidget* section : knowledgeContent()->findChildren<QWidget*>(QStringLiteral("artifactSection"))) {
        QStringList ids;
        for (ArtifactCard* card : section->findChildren<ArtifactCard*>())
            ids << card->artifact().id;
        sections << ids.join(',');
    }
    EXPECT_EQ(sections, (QStringList{"d3,d2,d1", "r1"}));

    // The second draft's versions: "版本 v2", its chip selected, the pager on it.
    ArtifactVersionViewer* viewer = openDraft("d2");
    ASSERT_TRUE(viewer);
    // Versions are numbered by age, while the chips and the pager run newest first. Of three
    // drafts d2 is v2 at index 1, and d3 is v3 at index 0.
    EXPECT_EQ(viewer->versionLabel(), "v2");
    ASSERT_TRUE(viewer->findChild<KnowledgeText*>(QStringLiteral("versionLabel")));
    EXPECT_EQ(viewer->findChild<KnowledgeText*>(QStringLiteral("versionLabel"))->fullText(), "版本 v2");
    EXPECT_TRUE(fullTexts(viewer).contains(QStringLiteral("版本历史")));
    QList<QWidget*> chips = viewer->findChildren<QWidget*>(QStringLiteral("versionChip"));
    ASSERT_EQ(chips.size(), 3);
    QStringList chipIds;
    // A star marks the selected chip, so the comparison below covers both the order and that
    // exactly one chip, d2, is selected.
    for (QWidget* chip : chips)
        chipIds << chip->property("versionId").toString() + (chip->property("selected").toBool() ? "*" : "");
    EXPECT_EQ(chipIds, (QStringList{"d3", "d2*", "d1"}));
    ASSERT_TRUE(viewer->pager());
    EXPECT_EQ(viewer->pager()->currentPage(), 1);
    EXPECT_EQ(viewer->dots()->current(), 1);

    // The newest chip: the pager slides there and everything names v3.
    ASSERT_TRUE(clickShown(chips[0]));
    // Gives the slide time to end, as the pager's page and the labels are read directly afterwards
    // without a wait.
    pass(400, 16);
    EXPECT_EQ(viewer->pager()->currentPage(), 0);
    EXPECT_EQ(viewer->findChild<KnowledgeText*>(QStringLiteral("versionLabel"))->fullText(), "版本 v3");
    EXPECT_EQ(viewer->findChild<KnowledgeText*>(QStringLiteral("versionViewerTitle"))->fullText(), "春日随笔 终稿");

    // "对比": the viewer closes, file compare holds the drafts with the shown one left.
    QPointer<ArtifactVersionViewer> closing = viewer;
    ASSERT_TRUE(clickShown(viewer->findChild<QWidget*>(QStringLiteral("versionCompare"))));
    ASSERT_TRUE(pumpUntil([&] { return comparePage() != nullptr; }));
    EXPECT_EQ(location(), routes::diffComparison);
    pass(400);
    // The QPointer becomes null if the dialog was deleted meanwhile. Deleted or merely hidden both
    // count as closed, and the raw `viewer` must not be used from here on.
    EXPECT_TRUE(!closing || !closing->isVisible());
    DiffComparisonPage* compare = comparePage();
    EXPECT_EQ(compare->titleText(), "文件对比");
    // Oldest first, the reverse of the knowledge page.
    EXPECT_EQ(fileNames(compare), (QStringList{"春日随笔 初稿", "春日随笔 二稿", "春日随笔 终稿"}));
    ASSERT_TRUE(compare->panel()->leftFile());
    // The draft that was on show, d3, is taken as the left file although it stands last in the
    // list. The right side stays empty for the user to choose.
    EXPECT_EQ(compare->panel()->leftFile()->name, "春日随笔 终稿");
    EXPECT_EQ(compare->panel()->leftFile()->content, kKnowledgeFlowDrafts[2]);
    EXPECT_EQ(compare->panel()->leftFile()->language, "markdown");
    EXPECT_FALSE(compare->panel()->rightFile());

    // Back to the knowledge, loaded again; "版本对比" compares the oldest with the newest.
    ASSERT_TRUE(clickShown(compare->backButton()));
    // Both conditions matter: the location tells that the route has changed, the content that the
    // page there has loaded.
    ASSERT_TRUE(pumpUntil([&] { return location() == routes::taskKnowledgeDetail && knowledgeContent() != nullptr; }));
    ASSERT_TRUE(clickShown(knowledgeContent()->findChild<QWidget*>(QStringLiteral("compareVersions"))));
    ASSERT_TRUE(pumpUntil([&] { return comparePage() != nullptr; }));
    compare = comparePage();
    EXPECT_EQ(compare->titleText(), "文本对比");
    EXPECT_EQ(fileNames(compare), (QStringList{"春日随笔 初稿", "春日随笔 二稿", "春日随笔 终稿"}));
    ASSERT_TRUE(compare->panel()->leftFile() && compare->panel()->rightFile());
    EXPECT_EQ(compare->panel()->leftFile()->name, "春日随笔 初稿");
    EXPECT_EQ(compare->panel()->rightFile()->name, "春日随笔 终稿");
    // The comparison's result arrives later than the two files, so it is awaited before the page
    // is left.
    ASSERT_TRUE(pumpWithClock([&] { return compare->controller().state().result != nullptr; }));
    ASSERT_TRUE(clickShown(compare->backButton()));
    ASSERT_TRUE(pumpUntil([&] { return location() == routes::taskKnowledgeDetail && knowledgeContent() != nullptr; }));
    // One task list and three loads: the first opening, the return from "对比" and the return from
    // "版本对比".
    EXPECT_EQ(flowCalls(),
              (QStringList{kKnowledgeFlowListTasks, kKnowledgeFlowLoad, kKnowledgeFlowLoad, kKnowledgeFlowLoad}))
        << "each visit of the page loads the knowledge again";

    // The download: no save dialog offscreen, so into the downloads folder.
    {
        // The block limits the changed environment to the download. Its end restores the variable
        // and deletes the folder.
        KnowledgeFlowDownloads downloads;
        // Read before the click, because the file name carries the time down to the second. The
        // expected path holds as long as the test's clock still shows the same second when the
        // page makes the name.
        const QDateTime at = clock->now();
        ASSERT_TRUE(clickShown(knowledgePage()->findChild<QWidget*>(QStringLiteral("knowledgeDownload"))));
        const QString path = downloads.folder() + QStringLiteral("/知识库数据_")
                           + at.toLocalTime().toString(QStringLiteral("yyyy年MM月dd日 HH时mm分ss秒")) + ".md";
        // The last toast names the full path, so seeing it also proves that the file went into the
        // folder set up above.
        ASSERT_TRUE(pumpUntil([&] { return toasts().contains(QStringLiteral("文件已成功保存到: ") + path); }))
            << toasts().join('|').toStdString();
        // The whole sequence in order: the notice about the missing picker, then the saving, then
        // the result.
        EXPECT_EQ(toasts(), (QStringList{"文件选择器不可用，使用默认下载目录", "正在保存文件...",
                                         QStringLiteral("文件已成功保存到: ") + path}));
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        // The title opens the export, and the second draft's full text shows that the drafts'
        // contents are written out and not just their names.
        EXPECT_TRUE(text.startsWith(QStringLiteral("# 知识库数据导出"))) << text.left(80).toStdString();
        EXPECT_TRUE(text.contains(kKnowledgeFlowDrafts[1]));
        pass(3500);
    }

    // Back: the studio home on "tasks", and no entry added to the history.
    const auto historyAtKnowledge = RouteHistory::instance().backEntries().size();
    ASSERT_TRUE(clickShown(knowledgePage()->findChild<QWidget*>(QStringLiteral("knowledgeBack"))));
    ASSERT_TRUE(pumpUntil([&] { return location() == routes::aiStudio && home() != nullptr; }));
    EXPECT_EQ(home()->segment(), "tasks");
    // Opening the knowledge added an entry, but its back button takes the same step without adding
    // one, so the size equals that on the knowledge page.
    EXPECT_EQ(RouteHistory::instance().backEntries().size(), historyAtKnowledge);

    // "插入爆文" on the second draft: a new article of its converted text, shown selected.
    ASSERT_TRUE(openKnowledgeFromTheTaskList());
    viewer = openDraft("d2");
    ASSERT_TRUE(viewer);
    ASSERT_TRUE(clickShown(viewer->findChild<QWidget*>(QStringLiteral("versionInsert"))));
    // The request is recorded on the server's thread, so front() below may be used only once one
    // has arrived.
    ASSERT_TRUE(server_.waitForRequestsTo(kKnowledgeFlowCreate, 1));
    const Json created = server_.requestsTo(kKnowledgeFlowCreate).front().json();
    EXPECT_EQ(created["user_workspace_id"], "1");
    EXPECT_EQ(created["title"], "春日随笔 二稿");
    EXPECT_EQ(created["view_type"], nullptr);
    ASSERT_TRUE(created["content"].is_string());
    const QString content = QString::fromStdString(created["content"].get<std::string>());
    // The draft is markdown and the article's content is a converted form of it: the paragraph is
    // still there word for word, while "# " no longer stands before the title.
    EXPECT_TRUE(content.contains(QStringLiteral("二稿：柳条刚绿，燕子归来。"))) << content.toStdString();
    EXPECT_FALSE(content.contains(QStringLiteral("# 春日"))) << "the heading mark became a heading block";
    ASSERT_TRUE(pumpUntil([&] { return location() == routes::creationII; }));
    PublishPage* publish = nullptr;
    // Waits for the page, its works panel and the list in one predicate, because they come into
    // being one after another. An unset isSelected reads as false, so the first card has to be
    // marked expressly.
    ASSERT_TRUE(pumpUntil([&] {
        publish = MainWindow::instance()->findChild<PublishPage*>();
        auto* works = publish ? qobject_cast<WorksPanel*>(publish->worksPanel()) : nullptr;
        if (!works)
            return false;
        const QList<ViewListItem*> cards = works->list()->cards();
        return !cards.isEmpty() && cards.front()->view().id == "101" && cards.front()->view().isSelected.valueOr(false);
    }));
    EXPECT_FALSE(shownViewer());
    // The new article's text in the editor, from what the server kept.
    QString editorShows;
    ASSERT_TRUE(pumpUntil([&] {
        // The area and its editor state may still be missing in the first polls, and each gap just
        // means polling on.
        auto* work = qobject_cast<PublishWorkArea*>(publish->documentArea());
        CreationDocumentArea* area = work ? work->articleArea() : nullptr;
        if (!area || !area->editorState())
            return false;
        QStringList texts;
        // One text for each top-level block, joined by "|". The heading and the paragraph give
        // "春日|二稿：…", and the view's id in front makes sure that the text belongs to article 101.
        for (const auto& child : area->editorState()->document().root().children())
            texts << child->plainText();
        // Kept outside the predicate so that a failed wait can print what the editor showed last.
        editorShows = area->viewId() + ": " + texts.join('|');
        return editorShows == QStringLiteral("101: 春日|二稿：柳条刚绿，燕子归来。");
    })) << editorShows.toStdString();
    // The second visit to the home loads the task list again, and opening the knowledge loads the
    // artifacts a fourth time. One POST follows, so the insertion made one article.
    EXPECT_EQ(flowCalls(), (QStringList{kKnowledgeFlowListTasks, kKnowledgeFlowLoad, kKnowledgeFlowLoad,
                                        kKnowledgeFlowLoad, kKnowledgeFlowListTasks, kKnowledgeFlowLoad,
                                        QString::fromStdString("POST " + kKnowledgeFlowCreate)}));
}
