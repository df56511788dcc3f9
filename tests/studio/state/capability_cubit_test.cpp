// The capability holders against the loopback server: one virtual human's
// list with its filter, creates and deletes, the mount state's loads, the
// dialog submits and the section's steps, the time-limited members load, and
// which of two answers of one kind lands when the earlier is held back.
#include "studio/state/capability_cubit.h"
#include "studio/state/capability_mount_cubit.h"
#include "studio/state/capability_steps.h"

#include "studio/services/capability_api.h"
#include "studio/services/members_async_handler.h"
#include "studio/services/studio_api_service.h"

#include "studio/studio_test_env.h"

#include "core/clock/time_limit.h"
#include "support/console_capture.h"
#include "support/recording_toast_presenter.h"
#include "support/reply_gate.h"

#include <functional>
#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// Reads and creations go through a virtual human's own path, so one path sees both GET and POST;
// updates and deletions address a capability by its id under kSoftPath.
const std::string kVh1Path = "/api/v1/ai/capabilities/virtual-humans/vh1/soft";
const std::string kVh2Path = "/api/v1/ai/capabilities/virtual-humans/vh2/soft";
const std::string kSoftPath = "/api/v1/ai/capabilities/soft";

// Gives each test a cubit on the loopback server, a presenter that records its toasts, and gates
// that hold back chosen answers. The helpers script the server's replies and reduce lists to ids,
// so that an expectation compares order and content at once.
class CapabilityCubitTest : public StudioTestEnv {
protected:
    // Member initialisers run before this body, so toasts_ exists here, while cubit_ has been
    // built before the presenter is registered.
    CapabilityCubitTest() { registry_->registerSingleton<ToastPresenter>(toasts_); }

    static Json capability(const std::string& id, const std::string& status)
    {
        return Json{{"id", id}, {"name", "能力" + id}, {"status", status}};
    }
    // The total is given apart from the items, so a page can stand for one part of a longer list:
    // five items with a total of 12, say. That lets a test tell a count taken from the server from
    // the size of the held list.
    static Json page(Json items, int total, int number = 0, bool hasMore = false)
    {
        return ok(Json{{"capabilities", std::move(items)}, {"total_count", total}, {"page", number},
                       {"has_more", hasMore}});
    }
    // Keeps the list's order, so a comparison also checks where a new capability was put.
    static QStringList ids(const QList<SoftCapability>& list)
    {
        QStringList out;
        for (const SoftCapability& c : list)
            out.append(c.id);
        return out;
    }
    // Despite its name this loads one page: five capabilities, a1, a2 and a3 active, i1 and i2
    // inactive, out of a total of 12 with more to come. Tests count from these numbers, and from
    // the one GET to kVh1Path that the selection costs.
    void selectWithFivePages()
    {
        server_.replyJson("GET", kVh1Path,
                          page(Json::array({capability("a1", "active"), capability("i1", "inactive"),
                                            capability("a2", "active"), capability("i2", "inactive"),
                                            capability("a3", "active")}),
                               12, 0, true));
        runTask(cubit_->selectVirtualHuman("vh1", "小编"));
    }

    // The next GET of `path` waits until the test opens the gate, then gets
    // `held`; the test scripts what later requests get.
    std::shared_ptr<ReplyGate> holdNextRead(const std::string& path, Json held)
    {
        // The gate has two owners, the handler that waits on it and gates_, so it outlives the
        // test body and TearDown can still open it.
        auto gate = std::make_shared<ReplyGate>();
        gates_.push_back(gate);
        server_.handle("GET", path, [gate, held](const RecordedRequest&) {
            gate->wait();
            return Reply::json(held);
        });
        return gate;
    }
    // A failed ASSERT leaves a test before it opens its gate. Opening them all here lets a handler
    // that still waits finish; a gate the test has already opened is simply opened again.
    void TearDown() override
    {
        for (const auto& gate : gates_)
            gate->open();
    }

    std::shared_ptr<RecordingToastPresenter> toasts_ = std::make_shared<RecordingToastPresenter>();
    std::shared_ptr<CapabilityCubit> cubit_ = std::make_shared<CapabilityCubit>(std::make_shared<CapabilityAPI>());
    std::vector<std::shared_ptr<ReplyGate>> gates_;
};

// Gives "missing" for an id that isn't in the list, so a lost capability fails a comparison
// differently from one with the wrong status.
QString statusOf(const QList<SoftCapability>& list, const QString& id)
{
    for (const SoftCapability& c : list)
        if (c.id == id)
            return QString::fromLatin1(c.status == CapabilityStatus::active ? "active" : "inactive");
    return QStringLiteral("missing");
}

// The filter is set before anything is held, then outlives two selections. The held list, the
// shown list and the total are three separate things here: 5 held, 3 shown, 12 on the server.
TEST_F(CapabilityCubitTest, TheFilterNarrowsWhatIsShownNotWhatIsHeld)
{
    cubit_->setStatusFilter(CapabilityStatus::active);
    selectWithFivePages();
    EXPECT_EQ(cubit_->state().capabilities.size(), 5);
    EXPECT_EQ(ids(cubit_->state().filteredCapabilities), (QStringList{"a1", "a2", "a3"}));
    EXPECT_EQ(cubit_->state().totalCount, 12);
    // The whole target is compared: the active filter isn't part of the query, so the narrowing
    // happens in the cubit and the server sends both statuses.
    EXPECT_EQ(server_.lastRequest().target, kVh1Path + "?page=0&page_size=20");

    // The answer for vh2 is held so that the state can be read between the selection and its page.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kVh2Path, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(page(Json::array(), 0));
    });
    // A QCoro task runs at once up to its first suspension, so the state below is what the
    // selection sets before any answer: the new id, emptied lists and the kept filter. Without the
    // emptying, vh1's capabilities would show under vh2 while the page loads.
    auto select = cubit_->selectVirtualHuman("vh2", "另一个");
    EXPECT_TRUE(cubit_->state().capabilities.isEmpty());
    EXPECT_TRUE(cubit_->state().filteredCapabilities.isEmpty());
    EXPECT_EQ(cubit_->state().statusFilter, CapabilityStatus::active);
    EXPECT_EQ(cubit_->state().virtualHumanId, QStringLiteral("vh2"));
    gate->open();
    runTask(std::move(select));
}

// Three creations with one request, where the scripted reply decides the outcome: a status outside
// the filter, a status inside it, and a refusal.
TEST_F(CapabilityCubitTest, ACreationUnderAFilterJoinsTheShownListOnlyWhenItMatches)
{
    cubit_->setStatusFilter(CapabilityStatus::inactive);
    selectWithFivePages();
    const CreateCapabilityRequest request{"写作助手", "", "请帮我写一篇关于科技的文章", {}, "通用", {}};

    server_.replyJson("POST", kVh1Path, ok(capability("n1", "active")));
    EXPECT_TRUE(runTask(cubit_->createCapability(request)));
    // The new capability goes to the front of the held list whatever its status. Being active it
    // fails the inactive filter, so the shown list leaves it out, while the total still rises from
    // 12 to 13.
    EXPECT_EQ(ids(cubit_->state().capabilities).first(), "n1");
    EXPECT_FALSE(ids(cubit_->state().filteredCapabilities).contains("n1"));
    EXPECT_EQ(cubit_->state().totalCount, 13);

    // This one matches the filter and so leads the shown list as well.
    server_.replyJson("POST", kVh1Path, ok(capability("n2", "inactive")));
    runTask(cubit_->createCapability(request));
    EXPECT_EQ(ids(cubit_->state().filteredCapabilities).first(), "n2");
    EXPECT_EQ(toasts_->successes, (QStringList{"创建能力成功", "创建能力成功"}));

    server_.replyJson("POST", kVh1Path, refused("重名"));
    EXPECT_FALSE(runTask(cubit_->createCapability(request))) << "the dialog stays open on a refusal";
    // The refusal reaches the user as a toast, and the state's errorMessage stays empty. The two
    // "Exception: " prefixes are part of the expected text.
    EXPECT_EQ(toasts_->errors, (QStringList{"Exception: Exception: 重名"}));
    EXPECT_FALSE(cubit_->state().isCreating);
    EXPECT_FALSE(cubit_->state().errorMessage);
}

TEST_F(CapabilityCubitTest, DeletesLowerTheTotalAndAFailedOneKeepsTheLists)
{
    selectWithFivePages();
    // The deleted id isn't among the five held, as happens with a capability on a page not loaded
    // yet. The total falls from 12 to 11 although no held entry goes away.
    server_.replyJson("DELETE", kSoftPath + "/elsewhere", ok(nullptr));
    EXPECT_TRUE(runTask(cubit_->deleteCapability("elsewhere")));
    EXPECT_EQ(cubit_->state().totalCount, 11);
    EXPECT_EQ(cubit_->state().capabilities.size(), 5);
    EXPECT_EQ(toasts_->successes, (QStringList{"删除能力成功"}));

    // A copy, not a reference, so that it still holds the lists from before the refused deletion.
    const CapabilityListState before = cubit_->state();
    server_.replyJson("DELETE", kSoftPath + "/a1", refused("被占用"));
    EXPECT_FALSE(runTask(cubit_->deleteCapability("a1")));
    EXPECT_EQ(toasts_->errors, (QStringList{"Exception: Exception: 被占用"}));
    EXPECT_EQ(cubit_->state().capabilities, before.capabilities);
    EXPECT_EQ(cubit_->state().totalCount, 11);
    EXPECT_FALSE(cubit_->state().isDeleting);
}

// Further pages append and a first-page load replaces, which the sizes show: 5 held, 8 after three
// pages of one each, then 1.
TEST_F(CapabilityCubitTest, ALoadAfterFurtherPagesKeepsOnlyTheFirst)
{
    selectWithFivePages();
    for (int number = 1; number <= 3; ++number) {
        server_.replyJson("GET", kVh1Path,
                          page(Json::array({capability("p" + std::to_string(number), "active")}), 12, number, true));
        runTask(cubit_->loadMoreCapabilities());
        // Each further page is the current one plus one, and currentPage moves on when a page
        // lands, so the loop asks for 1, 2 and 3.
        EXPECT_EQ(server_.lastRequest().param("page"), std::to_string(number));
    }
    EXPECT_EQ(cubit_->state().capabilities.size(), 8);
    server_.replyJson("GET", kVh1Path, page(Json::array({capability("f1", "active")}), 4, 0, false));
    runTask(cubit_->loadCapabilities());
    // The load starts the list over: the eight entries give way to f1, the page falls back to 0,
    // and hasMore and the total come from the new reply.
    EXPECT_EQ(ids(cubit_->state().capabilities), (QStringList{"f1"}));
    EXPECT_EQ(cubit_->state().currentPage, 0);
    EXPECT_FALSE(cubit_->state().hasMore);
    EXPECT_EQ(cubit_->state().totalCount, 4);
}

// The section's status switch on a1 reloads the first page, held back; then
// a2 is switched off, with its reload (the section's switch) or without one
// (a card's switch in the management grid). The held page knows a1's change
// but not a2's: it lands on nothing.
TEST_F(CapabilityCubitTest, AFirstPageAskedBeforeALandedChangeChangesNothing)
{
    struct LaterSwitch {
        const char* name;
        bool reloads;
    };
    // Both rounds share the cubit and the server. Selecting again at the top of each round puts
    // back the five capabilities and the total of 12.
    for (const LaterSwitch& later : {LaterSwitch{"with its reload", true}, LaterSwitch{"alone", false}}) {
        SCOPED_TRACE(later.name);
        selectWithFivePages();
        server_.replyJson("PUT", kSoftPath + "/a1", ok(capability("a1", "inactive")));
        server_.replyJson("PUT", kSoftPath + "/a2", ok(capability("a2", "inactive")));
        auto gate =
            holdNextRead(kVh1Path, page(Json::array({capability("a1", "inactive"), capability("a2", "active")}), 2));
        // The status keeps its default, which the switch takes as active and therefore sends
        // inactive.
        SoftCapability a1;
        a1.id = QStringLiteral("a1");
        // The server still remembers the requests of the round before, so the wait below counts
        // from here instead of from a fixed number.
        const std::size_t reads = server_.requestsTo(kVh1Path).size();
        auto first = toggleCapabilityStatus(cubit_, a1, {});
        // The held request must have reached the server before the next GET is scripted, or it
        // could be given the later answer and the two pages would no longer be told apart.
        ASSERT_TRUE(server_.waitForRequestsTo(kVh1Path, reads + 1));

        server_.replyJson("GET", kVh1Path,
                          page(Json::array({capability("a1", "inactive"), capability("a2", "inactive")}), 2));
        SoftCapability a2;
        a2.id = QStringLiteral("a2");
        a2.status = CapabilityStatus::active;
        // With its reload, a newer first page supersedes the held one. Alone, no newer page is
        // asked, and the landed update by itself has to make the held page out of date.
        if (later.reloads) {
            runTask(toggleCapabilityStatus(cubit_, a2, {}));
        } else {
            UpdateCapabilityRequest off;
            off.status = CapabilityStatus::inactive;
            EXPECT_TRUE(runTask(cubit_->updateCapability("a2", off)));
        }
        // Checked before the gate opens, so a failure further down can be put down to the held
        // page.
        ASSERT_EQ(statusOf(cubit_->state().capabilities, "a2"), "inactive");

        gate->open();
        runTask(std::move(first));
        EXPECT_EQ(statusOf(cubit_->state().capabilities, "a2"), "inactive");
        EXPECT_EQ(statusOf(cubit_->state().capabilities, "a1"), "inactive");
        // With the reload the total is the 2 of the later page. Alone no page lands, so the 12 of
        // the selection stays; a 2 here would mean the held page was taken.
        EXPECT_EQ(cubit_->state().totalCount, later.reloads ? 2 : 12);
        // The dropped page must still end the loading, or the list would show itself as loading
        // with no request left to finish it.
        EXPECT_FALSE(cubit_->state().isLoading);
    }
}

// "加载更多" is on its way when a creation reloads the first page: the
// further page continued the list before it and lands on nothing.
TEST_F(CapabilityCubitTest, AFurtherPageAskedBeforeAFirstPageLandsIsDropped)
{
    selectWithFivePages();
    auto gate = holdNextRead(kVh1Path, page(Json::array({capability("p1", "active")}), 12, 1, true));
    auto more = cubit_->loadMoreCapabilities();
    // The selection's GET is the first request to this path and the further page the second.
    ASSERT_TRUE(server_.waitForRequestsTo(kVh1Path, 2));
    EXPECT_TRUE(cubit_->state().isLoadingMore);

    server_.replyJson("POST", kVh1Path, ok(capability("n1", "active")));
    const CreateCapabilityRequest request{"写作助手", "", "请帮我写一篇关于科技的文章", {}, "通用", {}};
    EXPECT_TRUE(runTask(cubit_->createCapability(request)));
    // Scripted after the held GET has arrived, so this answer goes to the reload and not to the
    // further page.
    server_.replyJson("GET", kVh1Path,
                      page(Json::array({capability("n1", "active"), capability("a1", "active")}), 13, 0, true));
    runTask(cubit_->loadCapabilities());
    // The gate is still closed here: the flag is cleared by the first page that landed, not by the
    // end of the further page's own task.
    EXPECT_FALSE(cubit_->state().isLoadingMore) << "the further page on its way no longer counts";

    gate->open();
    runTask(std::move(more));
    // Had the held page landed, p1 would be appended and the current page would be 1. The next
    // further page would then skip one of the new list.
    EXPECT_EQ(ids(cubit_->state().capabilities), (QStringList{"n1", "a1"}));
    EXPECT_EQ(cubit_->state().currentPage, 0);
    EXPECT_FALSE(cubit_->state().isLoadingMore);
}

// A first page is on its way when a change is refused: the change ends as
// it came, and the page goes on loading until it lands.
TEST_F(CapabilityCubitTest, ARefusedChangeLeavesTheLoadingToTheFirstPageOnItsWay)
{
    const CreateCapabilityRequest request{"写作助手", "", "请帮我写一篇关于科技的文章", {}, "通用", {}};
    UpdateCapabilityRequest off;
    off.status = CapabilityStatus::inactive;
    // One row for each kind of change. The calls are wrapped in functions of one type, and the
    // requests are captured by value, so the loop can treat them alike.
    const struct {
        const char* what;
        const char* method;
        std::string path;
        std::function<QCoro::Task<bool>(CapabilityCubit&)> change;
    } cases[] = {
        {"a creation", "POST", kVh1Path, [request](CapabilityCubit& c) { return c.createCapability(request); }},
        {"an update", "PUT", kSoftPath + "/a1", [off](CapabilityCubit& c) { return c.updateCapability("a1", off); }},
        {"a deletion", "DELETE", kSoftPath + "/a1", [](CapabilityCubit& c) { return c.deleteCapability("a1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selectWithFivePages();
        server_.replyJson(c.method, c.path, refused("忙"));
        auto gate = holdNextRead(kVh1Path, page(Json::array({capability("f1", "active")}), 1));
        // For the creation the refused POST goes to this same path. The count is taken before the
        // load starts, and the wait ends before the change is sent, so the POST can't be mistaken
        // for the read.
        const std::size_t reads = server_.requestsTo(kVh1Path).size();
        auto load = cubit_->loadCapabilities();
        ASSERT_TRUE(server_.waitForRequestsTo(kVh1Path, reads + 1));
        // The refusal arrives while the load is still held. It must neither clear isLoading, which
        // belongs to the load, nor make the page on its way out of date.
        EXPECT_FALSE(runTask(c.change(*cubit_)));
        EXPECT_TRUE(cubit_->state().isLoading) << "the first page is still on its way";
        gate->open();
        runTask(std::move(load));
        // The page asked before the refused change still lands and replaces the five held. Compare
        // a change that succeeds, after which such a page is dropped.
        EXPECT_EQ(ids(cubit_->state().capabilities), QStringList{"f1"});
        EXPECT_FALSE(cubit_->state().isLoading);
    }
}

// Adds a mount cubit beside the section's cubit_. The two have an API object each and share no
// state, so a change made through cubit_ shows in mount_ after a refresh of its own.
class CapabilityMountOrderTest : public CapabilityCubitTest {
protected:
    static Json enable(const std::string& id, const std::string& capabilityId)
    {
        return Json{{"id", id}, {"studio_id", "s1"}, {"virtual_human_id", "vh1"}, {"soft_capability_id", capabilityId},
                    {"is_enabled", true}};
    }
    // Scripts both reads before the start, since initialize loads the enables as well as the
    // capabilities. The default page holds a1 and a2, the two the tests mount.
    void initialize(Json capabilities = page(Json::array({capability("a1", "active"), capability("a2", "active")}), 2))
    {
        server_.replyJson("GET", kEnablesPath, ok(Json::array()));
        server_.replyJson("GET", kVh1Path, std::move(capabilities));
        runTask(mount_->initialize("s1", "vh1"));
    }
    // Names the mounted capabilities by capability id, not by the id of the enable entry.
    static QStringList mounted(const QList<StudioSoftCapability>& enables)
    {
        QStringList out;
        for (const StudioSoftCapability& e : enables)
            out.append(e.softCapabilityId);
        return out;
    }

    // The same path serves the list of enables (GET) and a mount (POST), so counts of requests to
    // it include both.
    const std::string kEnablesPath = kStudiosPath + "/s1/soft-capabilities";
    std::shared_ptr<CapabilityMountCubit> mount_ =
        std::make_shared<CapabilityMountCubit>(std::make_shared<CapabilityAPI>());
};

// Two mounts clicked in a row: the enables the first one's reload brings
// come last and change nothing.
TEST_F(CapabilityMountOrderTest, TheEnablesOfAnEarlierMountAnsweredLastChangeNothing)
{
    initialize();
    server_.replyJson("POST", kEnablesPath, ok(enable("e1", "a1")));
    // The held reload lists a1 alone, as the server would before the second mount. That makes it
    // recognisable should it land late.
    auto gate = holdNextRead(kEnablesPath, ok(Json::array({enable("e1", "a1")})));
    auto first = mount_->mountCapability("a1");
    ASSERT_TRUE(server_.waitForRequestsTo(kEnablesPath, 3)) << "the enables, the mount, its reload";

    // The first mount's POST has been answered by now and its reload has arrived, so these scripts
    // serve the second mount alone.
    server_.replyJson("POST", kEnablesPath, ok(enable("e2", "a2")));
    server_.replyJson("GET", kEnablesPath, ok(Json::array({enable("e1", "a1"), enable("e2", "a2")})));
    EXPECT_TRUE(runTask(mount_->mountCapability("a2")));
    EXPECT_EQ(mounted(mount_->state().enables), (QStringList{"a1", "a2"}));

    gate->open();
    // The first mount still reports success: its POST went through, and the dropped reload doesn't
    // turn that into a failure.
    EXPECT_TRUE(runTask(std::move(first)));
    // Taking the held answer would leave a1 alone and show a2 as not mounted, although the server
    // has it.
    EXPECT_EQ(mounted(mount_->state().enables), (QStringList{"a1", "a2"}));
    EXPECT_FALSE(mount_->state().isLoadingEnables);
}

// The first page the centre asked when it opened is held; a capability is
// deleted in the section, which reloads the mount lists. The held page still
// lists the deleted capability and lands on nothing.
TEST_F(CapabilityMountOrderTest, AFirstPageFromBeforeADeletionAnsweredLastChangesNothing)
{
    selectWithFivePages();
    server_.replyJson("GET", kEnablesPath, ok(Json::array()));
    auto gate = holdNextRead(kVh1Path, page(Json::array({capability("a1", "active"), capability("a2", "active")}), 2));
    auto opened = mount_->initialize("s1", "vh1");
    // The first request to this path came from cubit_, in selectWithFivePages; the second is the
    // mount cubit's.
    ASSERT_TRUE(server_.waitForRequestsTo(kVh1Path, 2));

    server_.replyJson("DELETE", kSoftPath + "/a2", ok(nullptr));
    // The deletion goes through cubit_, so the mount cubit learns nothing of it until the refresh
    // below.
    EXPECT_TRUE(runTask(cubit_->deleteCapability("a2")));
    server_.replyJson("GET", kVh1Path, page(Json::array({capability("a1", "active")}), 1));
    runTask(mount_->refreshMountData());
    EXPECT_EQ(ids(mount_->state().capabilities), (QStringList{"a1"}));

    gate->open();
    runTask(std::move(opened));
    EXPECT_EQ(ids(mount_->state().capabilities), (QStringList{"a1"}));
    // The held page says 2. The total has to stay with the list it came with, or the panel would
    // count a capability it doesn't show.
    EXPECT_EQ(mount_->state().totalCount, 1);
    EXPECT_FALSE(mount_->state().isLoadingCapabilities);
}

// The panel scrolled to its end asks for the next page; the refresh button
// reloads the first page before it comes: the next page lands on nothing.
TEST_F(CapabilityMountOrderTest, AFurtherPageAskedBeforeARefreshLandsIsDropped)
{
    // With has_more set and a total of 30 there is a next page to ask for; without it the test
    // would have nothing on its way.
    initialize(page(Json::array({capability("a1", "active"), capability("a2", "active")}), 30, 0, true));
    auto gate = holdNextRead(kVh1Path, page(Json::array({capability("p1", "active")}), 30, 1, true));
    auto more = mount_->loadMoreMountableCapabilities();
    ASSERT_TRUE(server_.waitForRequestsTo(kVh1Path, 2));

    // The total of 29 and the missing a2 set this page apart from the one loaded at the start.
    server_.replyJson("GET", kVh1Path, page(Json::array({capability("a1", "active")}), 29, 0, true));
    runTask(mount_->refreshMountData());
    EXPECT_FALSE(mount_->state().isLoadingMore) << "the further page on its way no longer counts";

    gate->open();
    runTask(std::move(more));
    EXPECT_EQ(ids(mount_->state().capabilities), (QStringList{"a1"}));
    // The held reply is page 1. If it moved the current page, the next request would ask for page
    // 2 and leave a gap.
    EXPECT_EQ(mount_->state().currentPage, 0);
    EXPECT_FALSE(mount_->state().isLoadingMore);
}

TEST_F(CapabilityCubitTest, TheMountStateResetsThenLoadsBothAtOnce)
{
    auto mount = std::make_shared<CapabilityMountCubit>(std::make_shared<CapabilityAPI>());
    std::vector<CapabilityMountState> states;
    auto subscription = mount->listen([&states](const CapabilityMountState& s) { states.push_back(s); });
    // With no ids set, both loads end without emitting a state, so the listener's list stays
    // empty.
    runTask(mount->loadMountableCapabilities());
    runTask(mount->loadStudioCapabilityEnables());
    EXPECT_TRUE(states.empty()) << "no virtual human and no studio: nothing";

    auto gate = std::make_shared<ReplyGate>();
    // Holding the enables alone proves that the loads run side by side. If the capabilities waited
    // for the enables, they couldn't arrive before the gate opens and the pump below would give
    // up.
    server_.handle("GET", kStudiosPath + "/s1/soft-capabilities", [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(Json::array({Json{{"id", "e1"}}})));
    });
    server_.replyJson("GET", kVh1Path, page(Json::array({capability("a1", "active")}), 1));
    auto start = mount->initialize("s1", "vh1");
    ASSERT_FALSE(states.empty());
    // The first state emitted carries the new ids and empty lists, so listeners drop the old
    // studio's content before either answer comes.
    EXPECT_EQ(states.front().studioId, "s1");
    EXPECT_TRUE(states.front().enables.isEmpty());
    ASSERT_TRUE(pumpUntil([&] { return mount->state().capabilities.size() == 1; }))
        << "the capabilities arrive while the enables wait";
    EXPECT_TRUE(mount->state().isLoadingEnables);
    gate->open();
    runTask(std::move(start));
    EXPECT_EQ(mount->state().enables.size(), 1);
    EXPECT_FALSE(mount->state().isLoadingEnables);
}

// Walks the dialog and section functions over one cubit. They differ in what they do about a bad
// form or a refusal: the duplicate sends without checking, the edit stops at the check, and the
// section's steps go on after a refused request.
TEST_F(CapabilityCubitTest, DialogSubmitsAndSectionSteps)
{
    selectWithFivePages();
    CapabilityFormData form;
    // Too long a description for the form, short enough for the request.
    form.name = QStringLiteral("写作助手");
    form.description = QString(300, u'述');
    form.prompt = QStringLiteral("请帮我写一篇关于科技的文章");
    int done = 0;
    CapabilityDialogHooks hooks;
    hooks.onDone = [&done] { ++done; };

    server_.replyJson("POST", kVh1Path, ok(capability("d1", "active")));
    runTask(duplicateSoftCapability(cubit_, form, hooks));
    // The selection's GET and the duplicate's POST make two; the duplicate doesn't reload the
    // list.
    EXPECT_EQ(server_.requestCount(kVh1Path), 2u) << "the duplicate skips the form check";
    EXPECT_EQ(done, 1);

    const std::size_t before = server_.requestCount();
    runTask(saveSoftCapabilityEdits(cubit_, "a1", form, hooks));
    // The description has 300 characters against the form's limit of 200. The check fails before
    // the request, so the message is a toast, the request count stands still and onDone isn't
    // called again.
    EXPECT_EQ(toasts_->errors.last(), "描述不能超过200个字符");
    EXPECT_EQ(server_.requestCount(), before) << "the edit sends nothing";
    EXPECT_EQ(done, 1);

    SoftCapability active;
    active.id = QStringLiteral("a1");
    server_.replyJson("PUT", kSoftPath + "/a1", ok(capability("a1", "inactive")));
    int rebuilt = 0;
    runTask(toggleCapabilityStatus(cubit_, active, [&rebuilt] { ++rebuilt; }));
    // The body carries the status alone, so a switch can't overwrite the other fields with the few
    // that this SoftCapability has set.
    EXPECT_EQ(server_.requestsTo(kSoftPath + "/a1").back().body, R"({"status":"inactive"})");
    EXPECT_EQ(server_.lastRequest().param("page"), "0") << "page 0 reloaded";
    EXPECT_EQ(rebuilt, 1);
    server_.replyJson("PUT", kSoftPath + "/a1", refused("x"));
    runTask(toggleCapabilityStatus(cubit_, active, [&rebuilt] { ++rebuilt; }));
    // The callback runs after a refused update too, taking the count from 1 to 2. The section
    // rebuilds whatever the server answered.
    EXPECT_EQ(rebuilt, 2) << "errors ignored";

    std::vector<std::string> steps;
    auto mount = std::make_shared<CapabilityMountCubit>(std::make_shared<CapabilityAPI>());
    server_.replyJson("DELETE", kSoftPath + "/a2", refused("占用"));
    // Has to exist before the deletion starts, because it is what collects the lines checked
    // below.
    ConsoleCapture console;
    // The deletion is refused, and still the dialog closes, the members step follows and the
    // enables are refreshed. The third callback adds nothing to steps, so it is checked by its
    // console line instead.
    runTask(deleteSectionCapability(
        cubit_, "a2", [&steps] { steps.push_back("close"); }, [&steps] { steps.push_back("members"); },
        [mount] { refreshCapabilityEnables(mount); }));
    EXPECT_EQ(steps, (std::vector<std::string>{"close", "members"}));
    QStringList lines;
    // Other lines may be printed along the way; keeping just these two leaves their order as the
    // thing compared.
    for (const auto& line : console.lines())
        if (line.text == "删除能力: a2" || line.text == "能力添加或删除成功，刷新能力启用列表")
            lines.append(line.text);
    EXPECT_EQ(lines, (QStringList{"删除能力: a2", "能力添加或删除成功，刷新能力启用列表"}));
}

TEST_F(CapabilityCubitTest, AMembersLoadPastThirtySecondsFailsAsATimeOut)
{
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kStudiosPath + "/s1/members", [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(Json::array()));
    });
    auto service = std::make_shared<StudioApiServiceImpl>();
    // The service is a parameter and not a capture, so the coroutine's frame owns a copy for as
    // long as it is suspended.
    auto slow = [](std::shared_ptr<StudioApiServiceImpl> service) -> QCoro::Task<> {
        co_await service->fetchStudioMembers("s1");
    };
    ConsoleCapture console;
    // The limit is measured on the test's clock, so the thirty seconds pass by advancing it and
    // not by waiting.
    auto run = runMembersAsync(*clock_, slow(service));
    // The request has to be under way before the clock moves, so that the limit ends a load that
    // is really waiting for the server.
    ASSERT_TRUE(server_.waitForRequestsTo(kStudiosPath + "/s1/members", 1));
    clock_->advance(kMembersLoadLimitMs);
    // Advancing by exactly the limit is enough to end the load, and the caller gets the error
    // thrown besides the logged line.
    EXPECT_THROW(runTask(std::move(run)), TimeLimitError);
    bool logged = false;
    // Compares the beginning of the line up to the error type: a time-out is filed under network.
    // What follows it is left open.
    for (const auto& line : console.lines())
        logged = logged || line.text.startsWith("MembersAsyncHandler: 加载工作室成员数据 失败 - MembersErrorInfo(type: "
                                                "MembersErrorType.network");
    EXPECT_TRUE(logged);
    // Opened after the checks, so the reply can't come in ahead of the time-out.
    gate->open();
}

} // namespace
