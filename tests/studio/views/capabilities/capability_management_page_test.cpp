// The capability management page against the loopback server: the grid's
// columns and filter, its states and paging footer, the filter row and batch
// mode, the batch and single operations with their questions, and the
// create dialog opened on start.
#include "studio/views/capabilities/capability_management_page.h"
#include "studio/studio_services.h"

#include "studio/models/capability_filters.h"
#include "studio/views/capabilities/capability_card.h"
#include "studio/views/capabilities/capability_dialogs.h"
#include "studio/views/capabilities/capability_grid_view.h"
#include "studio/views/capabilities/capability_view_env.h"
#include "studio/views/entrance_animation.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/inputs/text_controller.h"
#include "kit/scroll/lazy_tile_grid.h"
#include "kit/text/general_text.h"
#include "support/reply_gate.h"

#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs the management page against stubbed HTTP replies and checks what its view, its cubit, the
// toasts and the recorded requests show. All but the pure filter test go through open(), which
// stubs the first list, opens the page and waits for that load. Where a test must look at a moment
// in the middle of a request, the handler blocks on a ReplyGate until the test opens it. The
// page's two callbacks write into steps_, so both their number and their order can be compared.
class CapabilityManagementPageTest : public CapabilityViewEnv {
protected:
    // Opens the page over the window for vh1 with the recorded callbacks.
    void open(Json firstPage, bool openCreate = false, bool withCubit = true)
    {
        // The reply must be in place before the page opens, because opening sends the first list
        // request; tests that count requests to this path count it as number one.
        server_.replyJson("GET", kCapabilitiesVh1Path, std::move(firstPage));
        CapabilityManagementRequest request;
        request.virtualHumanId = QStringLiteral("vh1");
        request.virtualHumanName = QStringLiteral("小编");
        request.onMembersUpdated = [this] { steps_.push_back("members"); };
        request.onCapabilitiesChanged = [this] { steps_.push_back("capabilities"); };
        // With the fixture's cubit a test can read cubit_->state() directly. Without it the page
        // builds its own holder from makeCubit, and the state has to be read through
        // page_->cubit().
        if (withCubit)
            request.cubit = cubit_;
        else
            request.makeCubit = newStudioMakers().capabilityCubit;
        request.openCreateOnStart = openCreate;
        // The page is kept in page_ rather than returned, since the ASSERT macros below need a
        // function that returns void.
        page_ = openCapabilityManagement(window_.get(), std::move(request));
        ASSERT_NE(page_, nullptr);
        // Asks the page's own holder, because cubit_ is not the one that loads when withCubit is
        // false.
        ASSERT_TRUE(pumpUntil([this] { return !page_->cubit()->state().isLoading; }));
        processPendingEvents();
    }
    CapabilityManagementView* view() const { return page_->view(); }
    CapabilityGridView* grid() const { return view()->grid(); }
    // Ids and names run from first to first + count - 1, so items(20, "active", 21) gives c21 to
    // c40, a second page that shares no id with items(20).
    static Json items(int count, const std::string& status = "active", int first = 1)
    {
        Json list = Json::array();
        for (int i = first; i < first + count; ++i)
            list.push_back(capabilityJson("c" + std::to_string(i), "能力" + std::to_string(i), status));
        return list;
    }
    // The ids left after the view's criteria, in grid order, so a comparison checks order as well
    // as membership.
    QStringList visibleIds() const
    {
        QStringList ids;
        for (const SoftCapability& c : grid()->visibleCapabilities())
            ids << c.id;
        return ids;
    }
    // Null while no question is on screen, so callers settle() after the action that asks and
    // check it before using its buttons.
    DecisionDialog* question() const { return shown<DecisionDialog>(); }

    void TearDown() override
    {
        // A test that stops at a failed assertion may leave a handler blocked in wait(), so the
        // gates are released before the base class tears down. Gates the test has already opened
        // are simply opened a second time.
        for (const auto& gate : gates_)
            gate->open();
        CapabilityViewEnv::TearDown();
    }

    // Becomes null by itself once the page is destroyed, which the test of the back control relies
    // on.
    QPointer<CapabilityManagementPage> page_;
    // One entry for each callback run, in call order: a deletion or creation that succeeds leaves
    // "members", then "capabilities".
    std::vector<std::string> steps_;
    // Holds only the gates that TearDown must release. Gates made locally in a test are kept alive
    // by the handler's captured copy, and the test opens them itself.
    std::vector<std::shared_ptr<ReplyGate>> gates_;
};

TEST_F(CapabilityManagementPageTest, ColumnsFollowTheWindowWidth)
{
    // The widths come in pairs around each step: 599 is the last with one column and 600 the first
    // with two, up to 2559 with six and 2560 with seven.
    const std::vector<std::pair<int, int>> cases{{599, 1}, {600, 2},  {899, 2},  {900, 3},  {1199, 3}, {1200, 4},
                                                 {1439, 4}, {1440, 5}, {1599, 5}, {1600, 6}, {2559, 6}, {2560, 7}};
    for (const auto& [width, columns] : cases)
        EXPECT_EQ(capabilityGridColumns(width), columns) << width;

    // 1600 is the first width with six columns, so making the window a single pixel narrower must
    // lay the open grid out again with five.
    window_->resize(1600, 900);
    open(pageJson(items(3), 3));
    EXPECT_EQ(grid()->columns(), 6);
    const QSize cell = grid()->grid()->tileSize();
    // Tiles have whole-pixel sizes and can miss the 0.7 width to height ratio slightly, hence the
    // tolerance.
    EXPECT_NEAR(double(cell.width()) / cell.height(), 0.7, 0.01);
    window_->resize(1599, 900);
    processPendingEvents();
    EXPECT_EQ(grid()->columns(), 5);
}

TEST_F(CapabilityManagementPageTest, FilterVisibleCapabilitiesSearchesStatusAndCategory)
{
    auto make = [](const QString& id, const QString& name, const QString& category, CapabilityStatus status,
                   QStringList tags = {}, QStringList variables = {}) {
        SoftCapability c;
        c.id = id;
        c.name = name;
        c.category = category;
        c.status = status;
        c.tags = std::move(tags);
        c.variables = std::move(variables);
        return c;
    };
    // "s" and "t" tell a kept leading space from a trimmed one. Trimmed, " a" would find both "a
    // b" and "ab"; kept, it finds only the tag "Tag A". In the same way " b" finds only "a b".
    const QList<SoftCapability> all{
        make("w", "write helper", "写作", CapabilityStatus::active),
        make("v", "周报", "通用", CapabilityStatus::inactive, {"日常"}, {"week_topic"}),
        make("s", "a b", "写作", CapabilityStatus::inactive),
        make("t", "ab", "编程", CapabilityStatus::active, {"Tag A"}),
    };
    // The first three members are the criteria and ids is the expected result in input order. A
    // category or status of nullopt does not filter, and neither does an empty category string.
    struct Case {
        std::optional<QString> category;
        QString search;
        std::optional<CapabilityStatus> status;
        QStringList ids;
    };
    // The criteria must all hold at once. "a" is found in both "s" and "t", but only "t" is
    // active; "编程" holds only "t" while "write" finds only "w", so that pair leaves nothing.
    const std::vector<Case> cases{
        {std::nullopt, "", std::nullopt, {"w", "v", "s", "t"}},
        {std::nullopt, "WEEK", std::nullopt, {"v"}},  // only in a variable
        {std::nullopt, "WRITE", std::nullopt, {"w"}}, // capitals find lower case
        {std::nullopt, " a", std::nullopt, {"t"}},    // the leading space kept: "Tag A"
        {std::nullopt, " b", std::nullopt, {"s"}},
        {std::nullopt, "日常", std::nullopt, {"v"}}, // a tag
        {QString(), "", std::nullopt, {"w", "v", "s", "t"}},
        {QStringLiteral("写作"), "", std::nullopt, {"w", "s"}},
        {QStringLiteral("写作"), "", CapabilityStatus::inactive, {"s"}},
        {std::nullopt, "a", CapabilityStatus::active, {"t"}},
        {QStringLiteral("编程"), "write", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        QStringList ids;
        for (const SoftCapability& s : filterVisibleCapabilities(all, c.category, c.search, c.status))
            ids << s.id;
        EXPECT_EQ(ids, c.ids) << "search '" << c.search.toStdString() << "'";
    }
}

TEST_F(CapabilityManagementPageTest, WelcomeNoMatchLoadingAndAReloadThatKeepsTheGrid)
{
    // With nothing held and no criterion set the grid shows the welcome, not the no-match state.
    open(pageJson(Json::array(), 0));
    EXPECT_EQ(grid()->content(), CapabilityGridView::Content::welcome);
    QStringList texts;
    // findChildren also returns the labels of states that are not on show, so only the visible
    // ones are collected.
    for (GeneralText* t : grid()->findChildren<GeneralText*>())
        if (t->isVisibleTo(grid()))
            texts << t->text();
    for (const char* expected : {"欢迎探索能力世界！", "写作风格", "身份设定", "创作规则", "开始创建专属能力吧！"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(grid()->createButton()->isVisibleTo(grid()));

    // Search, status and category are set one at a time and reset in between, to show that each
    // alone turns the empty list from welcome to noMatch.
    view()->setSearchText(QStringLiteral("x"));
    EXPECT_EQ(grid()->content(), CapabilityGridView::Content::noMatch);
    view()->setSearchText(QString());
    view()->setStatusFilter(CapabilityStatus::active);
    EXPECT_EQ(grid()->content(), CapabilityGridView::Content::noMatch);
    view()->setStatusFilter(std::nullopt);
    view()->setCategory(QStringLiteral("写作"));
    EXPECT_EQ(grid()->content(), CapabilityGridView::Content::noMatch);
    // "全部" works as no category at all: the welcome comes back.
    view()->setCategory(QStringLiteral("全部"));
    EXPECT_EQ(grid()->content(), CapabilityGridView::Content::welcome);

    // The closed gate keeps the reply back, so isLoading stays true long enough to be looked at.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kCapabilitiesVh1Path, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(pageJson(items(2), 2));
    });
    // Started detached because the load cannot finish before the gate opens, and the test opens it
    // only further down.
    runDetached(cubit_->loadCapabilities());
    ASSERT_TRUE(pumpUntil([this] { return cubit_->state().isLoading; }));
    EXPECT_EQ(grid()->content(), CapabilityGridView::Content::loading) << "the first page, nothing held";
    gate->open();
    ASSERT_TRUE(pumpUntil([this] { return grid()->content() == CapabilityGridView::Content::grid; }));

    // The same held load once more, this time with two items already in the grid; that is the only
    // difference from the loading case above.
    auto second = std::make_shared<ReplyGate>();
    server_.handle("GET", kCapabilitiesVh1Path, [second](const RecordedRequest&) {
        second->wait();
        return Reply::json(pageJson(items(2), 2));
    });
    runDetached(cubit_->loadCapabilities());
    ASSERT_TRUE(pumpUntil([this] { return cubit_->state().isLoading; }));
    EXPECT_EQ(grid()->content(), CapabilityGridView::Content::grid) << "a reload keeps what is held";
    second->open();
    ASSERT_TRUE(pumpUntil([this] { return !cubit_->state().isLoading; }));
}

TEST_F(CapabilityManagementPageTest, TheFooterCountsAndLoadsTheNextPage)
{
    // The server counts pages from 0 and the footer from 1, so page 0 reads "第 1 页". The total of
    // 45 and the 20 items held are shown separately.
    open(pageJson(items(20), 45, 0, true));
    EXPECT_EQ(grid()->footerTexts(), (QStringList{"第 1 页", "共 45 个能力", "当前显示 20 个"}));

    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kCapabilitiesVh1Path, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(pageJson(items(20, "active", 21), 45, 1, false));
    });
    click(grid()->loadMoreButton());
    // The second request to this path, after the one made by open(). It must arrive before
    // lastRequest() is read.
    ASSERT_TRUE(server_.waitForRequestsTo(kCapabilitiesVh1Path, 2));
    EXPECT_EQ(server_.lastRequest().param("page"), "1");
    ASSERT_TRUE(pumpUntil([this] { return cubit_->state().isLoadingMore; }));
    processPendingEvents();
    EXPECT_TRUE(grid()->footerSpinner()->isVisibleTo(grid()));
    EXPECT_FALSE(grid()->loadMoreButton()->isVisibleTo(grid()));
    gate->open();
    // The new page is appended: 20 held and 20 loaded make 40. That is still below the total of
    // 45, so the footer goes because the reply says no page follows, not because the counts meet.
    ASSERT_TRUE(pumpUntil([this] { return cubit_->state().capabilities.size() == 40; }));
    processPendingEvents();
    EXPECT_FALSE(grid()->showsFooter()) << "no page follows and none loads";
    EXPECT_EQ(grid()->footerTexts(), QStringList());

    // While the holder loads, "加载更多" asks nothing.
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(items(20), 45, 0, true));
    // Puts the list back to a first page with more to come, so that the load-more button is there
    // again. This is the third request to the path.
    runTask(cubit_->loadCapabilities());
    processPendingEvents();
    auto slow = std::make_shared<ReplyGate>();
    server_.handle("GET", kCapabilitiesVh1Path, [slow](const RecordedRequest&) {
        slow->wait();
        return Reply::json(pageJson(items(20), 45, 0, true));
    });
    runDetached(cubit_->loadCapabilities());
    // The fourth request is now held at the server. A click that got through would make a fifth,
    // so the count staying at four shows it was ignored.
    ASSERT_TRUE(server_.waitForRequestsTo(kCapabilitiesVh1Path, 4));
    click(grid()->loadMoreButton());
    processPendingEvents();
    EXPECT_EQ(server_.requestsTo(kCapabilitiesVh1Path).size(), 4u);
    slow->open();
    ASSERT_TRUE(pumpUntil([this] { return !cubit_->state().isLoading; }));
}

TEST_F(CapabilityManagementPageTest, FiltersAndBatchMode)
{
    // c2 is the only inactive one and the only one named "周报", so the status and search filters
    // give different, known results.
    open(pageJson(Json::array({capabilityJson("c1", "写作", "active"), capabilityJson("c2", "周报", "inactive"),
                               capabilityJson("c3", "翻译", "active")}),
                  3));
    EXPECT_EQ(view()->subtitle()->text(), "小编 • 专业能力配置与管理");
    view()->setStatusFilter(CapabilityStatus::active);
    EXPECT_EQ(visibleIds(), (QStringList{"c1", "c3"}));
    view()->setStatusFilter(std::nullopt);
    EXPECT_EQ(visibleIds().size(), 3);

    // The search field's clear control empties field and criterion and goes.
    EXPECT_FALSE(view()->searchClear()->isVisibleTo(view()));
    // Typed into the field itself, so the path from the field to the view's criterion is covered,
    // unlike with setSearchText().
    type(view()->searchField(), QStringLiteral("周报"));
    EXPECT_EQ(view()->searchText(), "周报");
    EXPECT_EQ(visibleIds(), QStringList{"c2"});
    EXPECT_TRUE(view()->searchClear()->isVisibleTo(view()));
    click(view()->searchClear());
    EXPECT_EQ(view()->searchField()->text(), "");
    EXPECT_EQ(view()->searchText(), "");
    EXPECT_FALSE(view()->searchClear()->isVisibleTo(view()));

    // Batch mode hides the choices and keeps their criteria.
    view()->setStatusFilter(CapabilityStatus::active);
    click(grid()->cardOf("c1"));
    EXPECT_EQ(steps_.size(), 0u);
    ASSERT_EQ(shown<EditCapabilityDialog>() != nullptr, true) << "outside batch mode a tap edits";
    // The dialog has to be gone before batch mode is tried, or the later check that no editor is
    // shown would find this one.
    closeModalDialog(shown<EditCapabilityDialog>());
    settle();
    view()->toggleCapabilitySelection("c1");
    EXPECT_TRUE(view()->isSelectionMode()) << "selecting enters batch mode";
    EXPECT_FALSE(view()->statusChoice()->isVisibleTo(view()));
    EXPECT_FALSE(view()->categoryChoice()->isVisibleTo(view()));
    EXPECT_TRUE(view()->searchField()->isVisibleTo(view()));
    EXPECT_EQ(visibleIds(), (QStringList{"c1", "c3"})) << "the status criterion still holds";
    click(grid()->cardOf("c3"));
    EXPECT_EQ(view()->selectedIds(), (QStringList{"c1", "c3"})) << "in batch mode a tap selects";
    EXPECT_EQ(shown<EditCapabilityDialog>(), nullptr);
    EXPECT_EQ(view()->batchCounter()->text(), "已选择 2 个能力");
    EXPECT_FALSE(view()->createButton()->isVisibleTo(view()));
    // The tap removes c3 and the toggle then removes c1, so the selection goes from two to none in
    // two different ways.
    click(grid()->cardOf("c3"));
    view()->toggleCapabilitySelection("c1");
    EXPECT_FALSE(view()->isSelectionMode()) << "the last one deselected leaves batch mode";

    view()->setStatusFilter(std::nullopt);
    // The status criterion was lifted first, so c2 is visible again when it is selected.
    for (const char* id : {"c1", "c2", "c3"})
        view()->toggleCapabilitySelection(id);
    EXPECT_EQ(view()->batchCounter()->text(), "已选择 3 个能力");
    click(view()->clearSelectionButton());
    EXPECT_TRUE(view()->selectedIds().isEmpty());
    EXPECT_FALSE(view()->isSelectionMode());
    EXPECT_TRUE(view()->createButton()->isVisibleTo(view()));
    EXPECT_FALSE(view()->batchBar()->isVisibleTo(view()));
}

TEST_F(CapabilityManagementPageTest, ABatchStatusStopsAtTheFirstFailureAndKeepsTheSelection)
{
    open(pageJson(items(3, "inactive"), 3));
    // The batch goes through these in order, so the refusal for c2 falls in the middle, with one
    // item before it and one after.
    for (const char* id : {"c1", "c2", "c3"})
        view()->toggleCapabilitySelection(id);
    server_.replyJson("PUT", kSoftCapabilityPath + "/c1", ok(capabilityJson("c1", "能力1", "active")));
    server_.replyJson("PUT", kSoftCapabilityPath + "/c2", refused("服务繁忙"));
    // c3 is given a good reply too, so its count of zero requests can only mean that the batch
    // stopped at c2.
    server_.replyJson("PUT", kSoftCapabilityPath + "/c3", ok(capabilityJson("c3", "能力3", "active")));
    // Taken before the batch, so that the one reload is measured against it whatever was loaded
    // earlier.
    const std::size_t loads = server_.requestsTo(kCapabilitiesVh1Path).size();
    view()->chooseBatchAction("enable");
    ASSERT_TRUE(pumpUntil([this] { return toasts_->errors.contains("批量状态更新失败"); }));
    EXPECT_EQ(server_.requestsTo(kSoftCapabilityPath + "/c1").size(), 1u);
    EXPECT_EQ(server_.requestsTo(kSoftCapabilityPath + "/c1").back().body, R"({"status":"active"})");
    EXPECT_EQ(server_.requestsTo(kSoftCapabilityPath + "/c2").size(), 1u);
    EXPECT_EQ(server_.requestsTo(kSoftCapabilityPath + "/c3").size(), 0u);
    EXPECT_EQ(server_.requestsTo(kCapabilitiesVh1Path).size(), loads + 1) << "reloaded once";
    EXPECT_EQ(view()->selectedIds(), (QStringList{"c1", "c2", "c3"}));
    EXPECT_TRUE(view()->isSelectionMode());

    // The selection was kept, so the same batch can be run again without selecting anew once c2 is
    // accepted. Only full success clears it and leaves batch mode.
    server_.replyJson("PUT", kSoftCapabilityPath + "/c2", ok(capabilityJson("c2", "能力2", "active")));
    view()->chooseBatchAction("enable");
    ASSERT_TRUE(pumpUntil([this] { return toasts_->successes.contains("批量状态更新成功"); }));
    EXPECT_TRUE(view()->selectedIds().isEmpty());
    EXPECT_FALSE(view()->isSelectionMode());
}

// The first item's update is held while the user acts: a second batch on
// the same selection walks alongside the first; a batch whose selection
// changed stops before its next item.
TEST_F(CapabilityManagementPageTest, ABatchWalksOnlyTheSelectionItStartedFrom)
{
    open(pageJson(items(3, "inactive"), 3));
    // Holds each update of one id until its gate opens, then answers "active" whatever status was
    // asked for. The gate also goes into gates_, so an early end of the test still releases the
    // handler.
    const auto holdUpdates = [this](const std::string& id) {
        auto gate = std::make_shared<ReplyGate>();
        gates_.push_back(gate);
        server_.handle("PUT", kSoftCapabilityPath + "/" + id, [gate, id](const RecordedRequest&) {
            gate->wait();
            return Reply::json(ok(capabilityJson(id, "能力", "active")));
        });
        return gate;
    };
    view()->toggleCapabilitySelection("c1");
    view()->toggleCapabilitySelection("c2");
    auto first = holdUpdates("c1");
    auto second = holdUpdates("c2");
    view()->chooseBatchAction("enable");
    // The first batch must have its request at the server before the second starts, or the two
    // would not overlap.
    ASSERT_TRUE(server_.waitForRequestsTo(kSoftCapabilityPath + "/c1", 1));
    // Starting another batch does not alter the selection, so neither one has a reason to stop: c1
    // and then c2 are each asked twice.
    view()->chooseBatchAction("disable");
    ASSERT_TRUE(server_.waitForRequestsTo(kSoftCapabilityPath + "/c1", 2));
    first->open();
    ASSERT_TRUE(server_.waitForRequestsTo(kSoftCapabilityPath + "/c2", 2)) << "both batches go on";
    second->open();
    // One success toast for each batch; waiting for a single one would let the second run on into
    // the next part.
    ASSERT_TRUE(pumpUntil([this] { return toasts_->successes.count("批量状态更新成功") == 2; }));
    EXPECT_TRUE(toasts_->errors.isEmpty());

    // The finished batches left nothing selected, so these toggles select. With a selection left
    // over they would deselect.
    for (const char* id : {"c1", "c2", "c3"})
        view()->toggleCapabilitySelection(id);
    auto held = holdUpdates("c1");
    server_.replyJson("PUT", kSoftCapabilityPath + "/c2", ok(capabilityJson("c2", "能力2", "active")));
    // c2 has already been asked by the earlier batches, so only the change from this count
    // matters.
    const std::size_t toC2 = server_.requestsTo(kSoftCapabilityPath + "/c2").size();
    view()->chooseBatchAction("enable");
    // The third request for c1: two came from the overlapping batches and this one from the new
    // batch.
    ASSERT_TRUE(server_.waitForRequestsTo(kSoftCapabilityPath + "/c1", 3));
    // Dropping c3 while c1 is held makes the selection differ from the one the batch started with.
    // The batch ends before c2, although c2 is still selected, and reports failure.
    view()->toggleCapabilitySelection("c3");
    held->open();
    ASSERT_TRUE(pumpUntil([this] { return toasts_->errors.contains("批量状态更新失败"); }));
    EXPECT_EQ(server_.requestsTo(kSoftCapabilityPath + "/c2").size(), toC2) << "stopped before its next item";
    EXPECT_EQ(view()->selectedIds(), (QStringList{"c1", "c2"}));
}

TEST_F(CapabilityManagementPageTest, BatchDeleteAsksThenDeletesAndTellsBoth)
{
    open(pageJson(items(3), 3));
    view()->toggleCapabilitySelection("c1");
    view()->toggleCapabilitySelection("c2");
    view()->chooseBatchAction("delete");
    settle();
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->titleLabel()->text(), "确认批量删除");
    EXPECT_EQ(question()->messageLabel()->text(),
              "确定要删除选中的 2 个能力吗？\n此操作不可撤销，删除后将无法恢复。");
    // Both ways of declining are tried, the cancel button here and closing the dialog without an
    // answer below. Neither may send a DELETE or drop the selection, which the next attempt uses
    // again.
    click(question()->cancelButton());
    settle();
    view()->chooseBatchAction("delete");
    settle();
    closeModalDialog(question());
    settle();
    // Looks through every recorded request rather than one path, so a deletion sent anywhere would
    // show.
    for (const RecordedRequest& r : server_.requests())
        EXPECT_NE(r.method, "DELETE");

    // c1 is accepted and c2 refused. A partly done batch counts as failed: neither callback runs
    // and both ids stay selected.
    server_.replyJson("DELETE", kSoftCapabilityPath + "/c1", ok(nullptr));
    server_.replyJson("DELETE", kSoftCapabilityPath + "/c2", refused("被占用"));
    view()->chooseBatchAction("delete");
    settle();
    click(question()->confirmButton());
    ASSERT_TRUE(pumpUntil([this] { return toasts_->errors.contains("批量删除失败"); }));
    EXPECT_TRUE(steps_.empty());
    EXPECT_EQ(view()->selectedIds(), (QStringList{"c1", "c2"}));

    server_.replyJson("DELETE", kSoftCapabilityPath + "/c2", ok(nullptr));
    // The stubbed list now holds only c3, so a reload would agree with the two deletions.
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(items(1, "active", 3), 1));
    view()->chooseBatchAction("delete");
    settle();
    click(question()->confirmButton());
    ASSERT_TRUE(pumpUntil([this] { return steps_.size() == 2; }));
    EXPECT_EQ(steps_, (std::vector<std::string>{"members", "capabilities"}));
    EXPECT_FALSE(view()->isSelectionMode());
}

TEST_F(CapabilityManagementPageTest, ASingleDeleteAsksFirstAndAStatusChangeShowsOnlyTheHoldersToast)
{
    open(pageJson(items(2), 2));
    // Run detached because the task waits for an answer that the test gives only afterwards,
    // through the dialog.
    runDetached(view()->confirmDeleteCapability("c1"));
    settle();
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->titleLabel()->text(), "确认删除");
    EXPECT_EQ(question()->messageLabel()->text(), "确定要删除这个能力吗？\n此操作不可撤销，删除后将无法恢复。");
    click(question()->cancelButton());
    settle();
    EXPECT_EQ(server_.requestsTo(kSoftCapabilityPath + "/c1").size(), 0u);

    server_.replyJson("DELETE", kSoftCapabilityPath + "/c1", ok(nullptr));
    runDetached(view()->confirmDeleteCapability("c1"));
    settle();
    click(question()->confirmButton());
    ASSERT_TRUE(pumpUntil([this] { return steps_.size() == 2; }));
    EXPECT_EQ(steps_, (std::vector<std::string>{"members", "capabilities"}));
    // Compared as a whole list, so a second toast for the same deletion would fail here.
    EXPECT_EQ(toasts_->successes, QStringList{"删除能力成功"});

    server_.replyJson("PUT", kSoftCapabilityPath + "/c2", refused("不允许"));
    processPendingEvents();
    CapabilityCard* card = grid()->cardOf("c2");
    ASSERT_NE(card, nullptr);
    // The card is active, so its button asks for "inactive". The refused update must leave it
    // active, as the second press below sends the change again.
    card->pressStatusButton();
    ASSERT_TRUE(pumpUntil([this] { return !toasts_->errors.isEmpty(); }));
    EXPECT_EQ(server_.requestsTo(kSoftCapabilityPath + "/c2").back().body, R"({"status":"inactive"})");
    EXPECT_EQ(toasts_->errors.size(), 1);
    EXPECT_FALSE(toasts_->errors.first().startsWith("状态更新失败")) << "the holder's own toast";
    server_.replyJson("PUT", kSoftCapabilityPath + "/c2", ok(capabilityJson("c2", "能力2", "inactive")));
    card->pressStatusButton();
    // The second success toast: the first came from the deletion above.
    ASSERT_TRUE(pumpUntil([this] { return toasts_->successes.size() == 2; }));
    EXPECT_EQ(toasts_->successes.last(), "更新能力成功") << "no success toast of the grid's own";
    // Read from the card fetched before the updates, so the grid has to keep that card and refresh
    // it in place rather than build a new one.
    EXPECT_EQ(card->statusChipText(), "禁用");
}

TEST_F(CapabilityManagementPageTest, OpenCreateOnStartOpensTheDialogOnceAndACreationTellsAll)
{
    open(pageJson(items(1), 1), true, false);
    ASSERT_TRUE(pumpUntil([this] { return shown<CreateCapabilityDialog>() != nullptr; }));
    settle();
    auto* dialog = shown<CreateCapabilityDialog>();
    // Counts hidden dialogs as well as the one on top, so a second one opened behind it would be
    // noticed.
    EXPECT_EQ(window_->findChildren<CreateCapabilityDialog*>().size(), 1);
    EXPECT_NE(page_->cubit(), cubit_) << "the page made its own holder";

    type(dialog->form()->nameField()->input(), QStringLiteral("写作助手"));
    type(dialog->form()->promptField()->input(), QStringLiteral("请帮我写一篇关于科技的文章"));
    server_.replyJson("POST", kCapabilitiesVh1Path, ok(capabilityJson("n1", "写作助手")));
    // Creating and listing share one path and differ only in method, so the POST and the reload
    // after it add two to this count.
    const std::size_t loads = server_.requestsTo(kCapabilitiesVh1Path).size();
    click(dialog->footer()->submitButton());
    ASSERT_TRUE(pumpUntil([this] { return steps_.size() == 2; }));
    EXPECT_EQ(steps_, (std::vector<std::string>{"members", "capabilities"}));
    ASSERT_TRUE(server_.waitForRequestsTo(kCapabilitiesVh1Path, loads + 2)) << "the create, then the reload";
    EXPECT_EQ(server_.requestsTo(kCapabilitiesVh1Path).back().method, "GET");
    // Showing the view again must not be taken for another start that opens the dialog.
    page_->view()->hide();
    page_->view()->show();
    processPendingEvents();
    settle();
    EXPECT_EQ(shown<CreateCapabilityDialog>(), nullptr) << "once only";
}

TEST_F(CapabilityManagementPageTest, EachCardEntersOnceOver250Ms)
{
    open(pageJson(items(2), 2));
    CapabilityCard* card = grid()->cardOf("c1");
    ASSERT_NE(card, nullptr);
    auto* entrance = card->findChild<EntranceAnimation*>();
    ASSERT_NE(entrance, nullptr);
    // The look at progress 0: 30 pixels lower than its place, at 95 percent size and fully
    // transparent.
    const EntranceLook start = EntranceAnimation::lookAt(0, EntranceAnimation::defaultCurve());
    EXPECT_EQ(start.offsetY, 30);
    EXPECT_DOUBLE_EQ(start.scale, 0.95);
    EXPECT_EQ(start.opacity, 0);
    card->repaint();
    advance(250);
    EXPECT_TRUE(entrance->isFinished());
    // A default EntranceLook is the look at rest, so the finished animation leaves no offset,
    // scale or fade on the card.
    EXPECT_EQ(entrance->look(), EntranceLook{});
    EXPECT_EQ(EntranceAnimation::kDurationMs, 250);
}

TEST_F(CapabilityManagementPageTest, TheBackControlClosesThePage)
{
    // The page makes its own holder here, since the test is about what closing does to a cubit the
    // page owns.
    open(pageJson(items(1), 1), false, false);
    QPointer<CapabilityManagementPage> page = page_;
    // Held weakly, so that the test itself does not keep the cubit alive past the page.
    std::weak_ptr<CapabilityCubit> own = page_->cubit();
    EXPECT_EQ(page_->geometry(), window_->rect());
    page_->close();
    processPendingEvents();
    EXPECT_TRUE(page.isNull());
    // Either outcome will do: the cubit is destroyed, or something still holds it but it has been
    // closed.
    EXPECT_TRUE(own.expired() || own.lock()->isClosed());
}

} // namespace
