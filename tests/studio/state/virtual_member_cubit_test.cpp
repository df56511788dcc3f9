// The member holder against the loopback server: optimistic adds, removals
// and status changes with their rollbacks, member lists answered around
// them, a studio left while changes are on their way, and the available
// virtual humans searched and paged.
#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"

#include "studio/studio_test_env.h"

#include "support/console_capture.h"
#include "support/reply_gate.h"

#include <functional>
#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// Each test starts with studio s1 loaded from the loopback server: m1, which is online, and m2,
// which is offline. The tests then call the holder directly, hold back server replies with gates
// to fix the order of events, and compare the rows shown at each stage.
class VirtualMemberCubitTest : public StudioTestEnv {
protected:
    // Listing and adding share this path and differ only by method, and the server counts requests
    // by path. After the GET in SetUp, a first POST therefore brings the count to two unless
    // clearRequests was called in between.
    const std::string kMembersPath = kStudiosPath + "/s1/members";

    void SetUp() override
    {
        StudioTestEnv::SetUp();
        server_.replyJson("GET", kMembersPath,
                          ok(Json::array({memberJson("m1", "vh1"), memberJson("m2", "vh2", "offline")})));
        // The GET reply stays registered after this load, so a test can load s1 again to return to
        // these two rows until it registers another reply.
        runTask(members_.loadMembers("s1"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a list
        // that failed to load.
        ASSERT_EQ(members_.state().members.size(), 2);
    }
    // The ids keep the order of the state, so comparing them checks the place of a row as well as
    // its presence.
    QStringList ids() const
    {
        QStringList out;
        for (const AIStudioMember& m : members_.state().members)
            out.append(m.id);
        return out;
    }
    // Runs the task to its end and gives back the message of the ServiceError it raised, or an
    // empty string if it raised none. Other exceptions pass through and fail the test.
    template <class Task>
    static QString raised(Task task)
    {
        try {
            runTask(std::move(task));
        } catch (const ServiceError& e) {
            return e.message();
        }
        return {};
    }

    // The members as the server lists them in SetUp, with more after them.
    Json listed(std::vector<Json> more = {}) const
    {
        Json list = Json::array({memberJson("m1", "vh1"), memberJson("m2", "vh2", "offline")});
        for (Json& m : more)
            list.push_back(std::move(m));
        return ok(list);
    }
    // Only the virtual human is set and the other three fields stay empty. The id is read as
    // Latin-1, so it should be plain ASCII.
    static AddStudioMemberRequest adding(const char* virtualHumanId)
    {
        return {QString::fromLatin1(virtualHumanId), {}, {}, {}};
    }
    // Builds one page of the search reply. Each virtual human gets its id as its name too, and
    // number is the page the server claims to have sent, which the holder takes over as its
    // current page.
    static Json humansPage(std::vector<const char*> ids, std::int64_t number, bool hasMore)
    {
        Json list = Json::array();
        for (const char* id : ids)
            list.push_back(Json{{"id", id}, {"name", id}});
        return ok(Json{{"virtual_humans", list}, {"current_page", number}, {"has_more", hasMore}});
    }
    QStringList availableIds() const
    {
        QStringList out;
        for (const VirtualHuman& h : members_.state().availableVirtualHumans)
            out.append(h.id);
        return out;
    }
    // A member that is not listed yields all, which matches neither online nor offline, so a
    // missing row fails a status check instead of passing by chance.
    AIStudioMemberStatus statusOf(const QString& id) const
    {
        for (const AIStudioMember& m : members_.state().members)
            if (m.id == id)
                return m.status;
        return AIStudioMemberStatus::all;
    }

    // This must stay declared before members_, which is initialised by dereferencing it.
    std::shared_ptr<AIStudioCubit> cubit_ = newStudioCubit();
    VirtualMemberCubit& members_ = *cubit_->memberCubit();
};

TEST_F(VirtualMemberCubitTest, AnAddShowsATemporaryMemberThenTheServersInItsPlace)
{
    // The closed gate keeps the POST unanswered, so the list can be inspected while the add is
    // still on its way.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("POST", kMembersPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(memberJson("m3", "vh3")));
    });
    auto add = members_.addMember("s1", {QStringLiteral("vh3"), {}, {}, {}});
    // The temporary id is made of the virtual human's id and the clock's milliseconds, so at 5000
    // ms it would be temp_vh3_5000. The comparison holds only while the test clock still reads
    // what it read during the add.
    const QString temporary = "temp_vh3_" + QString::number(clock_->nowMs());
    // Nothing has run the event loop since addMember returned, so the temporary row must have been
    // put in before the call first suspended.
    EXPECT_EQ(ids(), (QStringList{"m1", "m2", temporary}));
    EXPECT_EQ(members_.state().members.last().status, AIStudioMemberStatus::online);
    gate->open();
    runTask(std::move(add));
    EXPECT_EQ(ids(), (QStringList{"m1", "m2", "m3"}));
}

TEST_F(VirtualMemberCubitTest, ARefusedAddPutsTheListBackAndRaises)
{
    // This copy keeps the rows as they were, so the comparison below covers their fields and order
    // and not just their ids.
    const QList<AIStudioMember> before = members_.state().members;
    server_.replyJson("POST", kMembersPath, refused("已满"));
    EXPECT_EQ(raised(members_.addMember("s1", {QStringLiteral("vh3"), {}, {}, {}})),
              "添加虚拟人到工作室失败: Exception: 已满");
    EXPECT_EQ(members_.state().members, before);
    // The state wraps the raised message once more: the service puts its own prefix before the
    // server's reason, and the holder adds another for display. The caller gets only the inner
    // part.
    EXPECT_EQ(members_.state().errorMessage,
              QStringLiteral("添加虚拟人失败: Exception: 添加虚拟人到工作室失败: Exception: 已满"));
}

// Two adds overlap, and each must replace or remove only its own temporary row. In the last case
// vh4 answers first, giving m1, m2, the temporary vh3 and m4. The refusal of vh3 then leaves m1,
// m2, m4. Restoring the list as it was before the vh3 add would lose m4.
TEST_F(VirtualMemberCubitTest, TwoQuickAddsEachKeepTheOthersRowWhicheverAnswersFirst)
{
    struct Case {
        const char* name;
        bool thirdAnswersFirst;
        bool thirdRefused;
        QStringList after;
    };
    const Case cases[] = {
        {"in order", true, false, {"m1", "m2", "m3", "m4"}},
        {"second first", false, false, {"m1", "m2", "m3", "m4"}},
        {"first refused after the second", false, true, {"m1", "m2", "m4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one holder, so this reload brings the list back to m1 and m2 before the
        // next pair of adds.
        runTask(members_.loadMembers("s1"));
        auto third = std::make_shared<ReplyGate>();
        auto fourth = std::make_shared<ReplyGate>();
        // Both adds arrive at this one handler, which tells them apart by the virtual human in the
        // body and waits at the matching gate. The order of the answers thus depends on the gates
        // and not on which request arrives first.
        server_.handle("POST", kMembersPath, [third, fourth, refuse = c.thirdRefused](const RecordedRequest& r) {
            const bool isThird = Json::parse(r.body).at("virtual_human_id") == "vh3";
            (isThird ? third : fourth)->wait();
            if (isThird && refuse)
                return Reply::json(refused("已满"));
            return Reply::json(ok(isThird ? memberJson("m3", "vh3") : memberJson("m4", "vh4")));
        });
        // Forgetting the reload's GET lets the count of two below mean exactly the two POSTs, as
        // both use the same path.
        server_.clearRequests();
        auto addThird = members_.addMember("s1", {QStringLiteral("vh3"), {}, {}, {}});
        auto addFourth = members_.addMember("s1", {QStringLiteral("vh4"), {}, {}, {}});
        // Two loaded rows and two temporary ones, counted before either add is answered.
        ASSERT_EQ(members_.state().members.size(), 4);
        ASSERT_TRUE(server_.waitForRequestsTo(kMembersPath, 2));
        // Opens one gate and runs that add to its end before the caller goes on to the other, so
        // the first result has landed in the state when the second arrives.
        const auto finish = [](const std::shared_ptr<ReplyGate>& gate, QCoro::Task<> add, bool refusedAdd) {
            gate->open();
            if (refusedAdd)
                EXPECT_FALSE(raised(std::move(add)).isEmpty());
            else
                runTask(std::move(add));
        };
        if (c.thirdAnswersFirst) {
            finish(third, std::move(addThird), c.thirdRefused);
            finish(fourth, std::move(addFourth), false);
        } else {
            finish(fourth, std::move(addFourth), false);
            finish(third, std::move(addThird), c.thirdRefused);
        }
        EXPECT_EQ(ids(), c.after);
    }
}

TEST_F(VirtualMemberCubitTest, RemovingUnknownAndTemporaryMembersSendsNothing)
{
    // The listener collects the states sent out after it subscribes. An unknown id must raise
    // without sending any, so not even a brief loading state may appear. The vector is declared
    // before the subscription and so outlives it.
    std::vector<VirtualMemberState> states;
    auto subscription = members_.listen([&states](const VirtualMemberState& s) { states.push_back(s); });
    EXPECT_EQ(raised(members_.removeMember("s1", "nobody")), "未找到要删除的成员");
    EXPECT_TRUE(states.empty());

    server_.replyJson("POST", kMembersPath, refused("稍后"));
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("POST", kMembersPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(refused("稍后"));
    });
    auto add = members_.addMember("s1", {QStringLiteral("vh3"), {}, {}, {}});
    const QString temporary = ids().last();
    // The server does not know a temporary id, so this removal only drops the row locally and must
    // finish while the add is still held at the gate.
    runTask(members_.removeMember("s1", temporary));
    EXPECT_EQ(ids(), (QStringList{"m1", "m2"}));
    gate->open();
    // Taking the row away does not cancel the add. Its caller still hears the refusal when the
    // reply comes.
    EXPECT_THROW(runTask(std::move(add)), ServiceError);
    EXPECT_EQ(server_.requestCount(kMembersPath + "/" + temporary.toStdString()), 0u);
}

TEST_F(VirtualMemberCubitTest, ARefusedRemovalRestoresTheListWithTheUsersWording)
{
    const QList<AIStudioMember> before = members_.state().members;
    // This particular reason is turned into wording for the user, which both the caller and the
    // state receive. The console lines below keep the server's own text.
    server_.replyJson("DELETE", kMembersPath + "/m2", refused("member not found"));
    ConsoleCapture console;
    EXPECT_EQ(raised(members_.removeMember("s1", "m2")), "该成员可能已经被删除或不存在");
    EXPECT_EQ(members_.state().members, before);
    EXPECT_EQ(members_.state().errorMessage, QStringLiteral("删除虚拟人失败: 该成员可能已经被删除或不存在"));

    QStringList lines;
    // The prefix with its trailing space is 21 characters long, so mid(21) leaves just the
    // message. Lines from other sources are skipped.
    for (const auto& line : console.lines())
        if (line.text.startsWith("[VirtualMemberCubit] "))
            lines.append(line.text.mid(21));
    // The lines are compared in order: the warning about an offline member does not stop the
    // removal, the row goes before the API is called, and the count falls from 2 to 1 and returns
    // to 2 on rollback.
    EXPECT_EQ(lines, (QStringList{
                         "开始移除虚拟人成员（乐观模式）...",
                         "工作室ID: s1",
                         "成员ID: m2",
                         "找到要删除的成员: vh2",
                         "警告：尝试删除离线成员 m2",
                         "乐观更新：立即移除成员，剩余成员数: 1",
                         "调用API删除成员...",
                         "API调用失败，回滚删除操作: Exception: 从工作室移除虚拟人失败: Exception: member not found",
                         "已回滚到原始状态，成员数: 2",
                     }));

    // A removal after a rollback must work as usual. With m1 gone, the restored m2 is the only row
    // left.
    server_.replyJson("DELETE", kMembersPath + "/m1", ok(nullptr));
    runTask(members_.removeMember("s1", "m1"));
    EXPECT_EQ(ids(), (QStringList{"m2"}));
}

TEST_F(VirtualMemberCubitTest, StatusChangesSendOnlyARealChange)
{
    // m1 is already online, so setting it online again is no change. A reply is registered all the
    // same, which lets the zero count show that no request was made.
    server_.replyJson("PUT", kMembersPath + "/m1/status", ok(nullptr));
    runTask(members_.updateMemberStatus("s1", "m1", AIStudioMemberStatus::online));
    EXPECT_EQ(server_.requestCount(kMembersPath + "/m1/status"), 0u);

    EXPECT_EQ(raised(members_.updateMemberStatus("s1", "ghost", AIStudioMemberStatus::offline)), "未找到要更新的成员");
    EXPECT_EQ(members_.state().errorMessage, QStringLiteral("未找到要更新的成员"));

    runTask(members_.updateMemberStatus("s1", "m1", AIStudioMemberStatus::offline));
    EXPECT_EQ(server_.lastRequest().method, "PUT");
    EXPECT_EQ(server_.lastRequest().body, R"({"status":"offline"})");
    EXPECT_EQ(members_.state().members[0].status, AIStudioMemberStatus::offline);

    // Taken after m1 went offline, so the refusal for m2 must restore m2 and also leave the
    // earlier, accepted change to m1 in place.
    const QList<AIStudioMember> before = members_.state().members;
    server_.replyJson("PUT", kMembersPath + "/m2/status", refused("拒绝"));
    EXPECT_EQ(raised(members_.updateMemberStatus("s1", "m2", AIStudioMemberStatus::online)),
              "更新虚拟成员状态失败: Exception: 拒绝");
    EXPECT_EQ(members_.state().members, before);
    EXPECT_EQ(members_.state().errorMessage,
              QStringLiteral("更新成员状态失败: Exception: 更新虚拟成员状态失败: Exception: 拒绝"));
}

TEST_F(VirtualMemberCubitTest, OnlyTheNewestMemberListLands)
{
    struct Case {
        const char* name;
        Json earlier;
    };
    const Case cases[] = {
        {"an earlier list", ok(Json::array({memberJson("m1", "vh1")}))},
        {"an earlier failure", refused("忙")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.clearRequests();
        // Replies are handed out in the order the requests arrive. The first is held until open(0)
        // and the second is answered at once, so the older load finishes last.
        auto replies = OrderedReplies::make({{c.earlier, true}, {listed({memberJson("m3", "vh3")}), false}});
        server_.handle("GET", kMembersPath, replies->handler());
        auto earlier = members_.loadMembers("s1");
        // The first request must have reached the server before the second load starts, or the
        // second could take the held reply and wait for a gate that is opened only after it.
        ASSERT_TRUE(server_.waitForRequestsTo(kMembersPath, 1));
        runTask(members_.loadMembers("s1"));
        // The older answer now arrives after the newer list has landed. Neither its shorter list
        // nor its failure may touch the rows, the loading flag or the error message.
        replies->open(0);
        runTask(std::move(earlier));
        EXPECT_EQ(ids(), (QStringList{"m1", "m2", "m3"}));
        EXPECT_FALSE(members_.state().isLoading);
        EXPECT_FALSE(members_.state().errorMessage);
    }
}

TEST_F(VirtualMemberCubitTest, AMemberListAnsweredAfterALaterChangeKeepsWhatTheChangeDid)
{
    struct Case {
        const char* name;
        const char* method;
        std::string path;
        Json reply;
        bool changeHeld; // the change answers only after the list
        std::function<QCoro::Task<>(VirtualMemberCubit&)> change;
        // What is shown once the list has landed, which for a held change is before its own reply.
        // The field after it holds the rows once both have finished.
        QStringList whenListed;
        QStringList after;
        AIStudioMemberStatus m1 = AIStudioMemberStatus::online;
    };
    const std::string m2Path = kMembersPath + "/m2";
    const Case cases[] = {
        {"removed", "DELETE", m2Path, ok(nullptr), false,
         [](VirtualMemberCubit& m) { return m.removeMember("s1", "m2"); }, {"m1"}, {"m1"}},
        {"a removal on its way", "DELETE", m2Path, ok(nullptr), true,
         [](VirtualMemberCubit& m) { return m.removeMember("s1", "m2"); }, {"m1"}, {"m1"}},
        {"added", "POST", kMembersPath, ok(memberJson("m3", "vh3")), false,
         [](VirtualMemberCubit& m) { return m.addMember("s1", adding("vh3")); }, {"m1", "m2", "m3"}, {"m1", "m2", "m3"}},
        {"an add on its way", "POST", kMembersPath, ok(memberJson("m3", "vh3")), true,
         [](VirtualMemberCubit& m) { return m.addMember("s1", adding("vh3")); }, {"m1", "m2", "temp"}, {"m1", "m2", "m3"}},
        {"a status changed", "PUT", kMembersPath + "/m1/status", ok(nullptr), false,
         [](VirtualMemberCubit& m) { return m.updateMemberStatus("s1", "m1", AIStudioMemberStatus::offline); },
         {"m1", "m2"}, {"m1", "m2"}, AIStudioMemberStatus::offline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An immediate reply is put back first, since the previous case left a handler with
        // ordered replies on this path.
        server_.replyJson("GET", kMembersPath, listed());
        runTask(members_.loadMembers("s1"));
        server_.clearRequests();
        // The list is asked before the change and answered after it went out.
        auto list = OrderedReplies::make({{listed(), true}});
        server_.handle("GET", kMembersPath, list->handler());
        auto written = std::make_shared<ReplyGate>();
        server_.handle(c.method, c.path, [written, held = c.changeHeld, reply = c.reply](const RecordedRequest&) {
            if (held)
                written->wait();
            return Reply::json(reply);
        });
        auto load = members_.loadMembers("s1");
        // The list request must go out before the change does. Its reply shows m1 online and m2
        // present and knows nothing of the change, so taking it over as it stands would bring m2
        // back, drop m3 or set m1 online again.
        ASSERT_TRUE(server_.waitForRequestsTo(kMembersPath, 1));
        auto change = c.change(members_);
        // A change that is not held runs to its end here, while the list is still waiting. A held
        // one only needs to have reached the server. An add shares its path with the list request
        // and so makes the count two, while a removal or status change has a path of its own and
        // makes it one.
        if (!c.changeHeld)
            runTask(std::move(change));
        else
            ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(c.path) == (c.path == kMembersPath ? 2u : 1u); }));
        list->open(0);
        runTask(std::move(load));
        // A temporary id carries the clock's reading, so it is cut down to "temp" to match the
        // table.
        QStringList shown = ids();
        for (QString& id : shown)
            if (id.startsWith("temp_"))
                id = "temp";
        EXPECT_EQ(shown, c.whenListed);
        EXPECT_FALSE(members_.state().isLoading);
        // With the list already in place, the held change now gets its reply. For the add, the
        // temporary row that survived the list must become m3.
        if (c.changeHeld) {
            written->open();
            runTask(std::move(change));
        }
        EXPECT_EQ(ids(), c.after);
        EXPECT_EQ(statusOf("m1"), c.m1);
        written->open();
    }
}

TEST_F(VirtualMemberCubitTest, AReloadThatListsTheNewMemberBeforeTheAddsReplyListsItOnce)
{
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("POST", kMembersPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(memberJson("m3", "vh3")));
    });
    auto add = members_.addMember("s1", adding("vh3"));
    // The count of two is the GET from SetUp and this POST, which shows that the add has reached
    // the server before the reload is answered.
    ASSERT_TRUE(server_.waitForRequestsTo(kMembersPath, 2));
    // The server made the member before it answered the add.
    server_.replyJson("GET", kMembersPath, listed({memberJson("m3", "vh3")}));
    runTask(members_.loadMembers("s1"));
    // The list already holds vh3 as m3, so the temporary row for vh3 must give way to it instead
    // of standing beside it.
    EXPECT_EQ(ids(), (QStringList{"m1", "m2", "m3"}));
    gate->open();
    runTask(std::move(add));
    // The add's reply brings m3 a second time, and its temporary row is already gone. It must
    // neither append another m3 nor drop the one listed.
    EXPECT_EQ(ids(), (QStringList{"m1", "m2", "m3"}));
}

// A refusal must undo one change and leave what happened since. In the second case the removal
// starts from m1, m2 and a temporary row, and the add's reply then makes the list m1, m3. The
// refusal has to put m2 back between them. Restoring the list saved at the removal would bring the
// temporary row back and lose m3.
TEST_F(VirtualMemberCubitTest, ARefusedChangeUndoesOnlyItself)
{
    struct Case {
        const char* name;
        const char* method;
        std::string path;
        std::function<QCoro::Task<>(VirtualMemberCubit&)> change;
        // Decides whether the change starts from a list that already has m3 or from one that still
        // has the temporary row.
        bool addAnswersBeforeTheChangeStarts;
        QStringList whileRefused; // before the refusal lands
        QString raised;
    };
    const Case cases[] = {
        {"a removal refused after an add went through", "DELETE", kMembersPath + "/m2",
         [](VirtualMemberCubit& m) { return m.removeMember("s1", "m2"); }, true, {"m1", "m3"}, "服务繁忙"},
        {"a removal refused after an add begun before it", "DELETE", kMembersPath + "/m2",
         [](VirtualMemberCubit& m) { return m.removeMember("s1", "m2"); }, false, {"m1", "m3"}, "服务繁忙"},
        {"a status change refused after an add", "PUT", kMembersPath + "/m1/status",
         [](VirtualMemberCubit& m) { return m.updateMemberStatus("s1", "m1", AIStudioMemberStatus::offline); },
         false, {"m1", "m2", "m3"}, "更新虚拟成员状态失败: Exception: 服务繁忙"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.replyJson("GET", kMembersPath, listed());
        runTask(members_.loadMembers("s1"));
        server_.clearRequests();
        auto added = std::make_shared<ReplyGate>();
        auto refusal = std::make_shared<ReplyGate>();
        server_.handle("POST", kMembersPath, [added](const RecordedRequest&) {
            added->wait();
            return Reply::json(ok(memberJson("m3", "vh3")));
        });
        server_.handle(c.method, c.path, [refusal](const RecordedRequest&) {
            refusal->wait();
            return Reply::json(refused("服务繁忙"));
        });
        auto add = members_.addMember("s1", adding("vh3"));
        // The reload's GET was cleared above, so a count of one means the POST itself has arrived.
        ASSERT_TRUE(server_.waitForRequestsTo(kMembersPath, 1));
        if (c.addAnswersBeforeTheChangeStarts) {
            added->open();
            runTask(std::move(add));
        }
        auto change = c.change(members_);
        ASSERT_TRUE(server_.waitForRequestsTo(c.path, 1));
        if (!c.addAnswersBeforeTheChangeStarts) {
            added->open();
            runTask(std::move(add));
        }
        EXPECT_EQ(ids(), c.whileRefused);
        refusal->open();
        // This refusal has no special wording, so a removal raises the server's reason bare, while
        // a status change raises it behind the service's prefix.
        EXPECT_EQ(raised(std::move(change)), c.raised);
        EXPECT_EQ(ids(), (QStringList{"m1", "m2", "m3"})) << "the member added meanwhile stays, as the server's";
        // The statuses must be the original ones: m1 goes back to online after the refused status
        // change, and a restored m2 is still offline.
        EXPECT_EQ(statusOf("m1"), AIStudioMemberStatus::online);
        EXPECT_EQ(statusOf("m2"), AIStudioMemberStatus::offline);
        ASSERT_TRUE(members_.state().errorMessage);
    }
}

TEST_F(VirtualMemberCubitTest, AChangeOfTheStudioLeftChangesNothingInTheNextOne)
{
    struct Case {
        const char* name;
        const char* method;
        std::string path;
        Json reply;
        std::function<QCoro::Task<>(VirtualMemberCubit&)> change;
        bool answersAfterTheNextList; // else while the next studio's list loads
    };
    const std::string nextPath = kStudiosPath + "/s2/members";
    const auto addThird = [](VirtualMemberCubit& m) { return m.addMember("s1", adding("vh3")); };
    const Case cases[] = {
        {"an add answered after the next list", "POST", kMembersPath, ok(memberJson("m3", "vh3")), addThird, true},
        {"an add answered while the next list loads", "POST", kMembersPath, ok(memberJson("m3", "vh3")), addThird,
         false},
        {"a refused add", "POST", kMembersPath, refused("已满"), addThird, true},
        {"a refused removal", "DELETE", kMembersPath + "/m2", refused("服务繁忙"),
         [](VirtualMemberCubit& m) { return m.removeMember("s1", "m2"); }, true},
        {"a refused status change", "PUT", kMembersPath + "/m1/status", refused("服务繁忙"),
         [](VirtualMemberCubit& m) { return m.updateMemberStatus("s1", "m1", AIStudioMemberStatus::offline); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.replyJson("GET", kMembersPath, listed());
        runTask(members_.loadMembers("s1"));
        server_.clearRequests();
        auto written = std::make_shared<ReplyGate>();
        server_.handle(c.method, c.path, [written, reply = c.reply](const RecordedRequest&) {
            written->wait();
            return Reply::json(reply);
        });
        auto next = std::make_shared<ReplyGate>();
        server_.handle("GET", nextPath, [next, held = !c.answersAfterTheNextList](const RecordedRequest&) {
            if (held)
                next->wait();
            return Reply::json(ok(Json::array({memberJson("m5", "vh5"), memberJson("m6", "vh6", "offline")})));
        });
        auto change = c.change(members_);
        ASSERT_TRUE(server_.waitForRequestsTo(c.path, 1));
        // Leaving the studio empties the list at once, while the change is still waiting for its
        // reply. That reply now belongs to a studio no longer shown.
        members_.resetMemberState();
        EXPECT_TRUE(members_.state().members.isEmpty());
        // Lets the held reply through and runs the change to its end. A code of 0 marks a
        // successful reply, so such a change must finish without raising, and with another code it
        // must raise to its caller even though the state ignores it.
        const auto answer = [&] {
            written->open();
            if (c.reply.at("code") == 0)
                runTask(std::move(change));
            else
                EXPECT_FALSE(raised(std::move(change)).isEmpty()) << "the caller still hears of it";
        };
        if (c.answersAfterTheNextList) {
            runTask(members_.loadMembers("s2"));
            answer();
        } else {
            // Here the reply for s1 arrives while the list of s2 is still being loaded, so there
            // are no rows of s2 yet to show that the studio has changed.
            auto load = members_.loadMembers("s2");
            ASSERT_TRUE(server_.waitForRequestsTo(nextPath, 1));
            answer();
            next->open();
            runTask(std::move(load));
        }
        EXPECT_EQ(members_.state().studioId, Nullable<QString>(QStringLiteral("s2")));
        // An add that landed here would show m3, and a rollback would bring back m1 and m2. The
        // missing error message matters too, since a refusal from s1 means nothing to someone
        // looking at s2.
        EXPECT_EQ(ids(), (QStringList{"m5", "m6"}));
        EXPECT_EQ(statusOf("m5"), AIStudioMemberStatus::online);
        EXPECT_FALSE(members_.state().errorMessage);
        written->open();
        next->open();
    }
}

TEST_F(VirtualMemberCubitTest, OnlyTheNewestSearchLandsAndAFurtherPageOnlyOnTheSearchItContinues)
{
    struct Case {
        const char* name;
        std::function<QCoro::Task<>(VirtualMemberCubit&)> earlier;
        std::function<QCoro::Task<>(VirtualMemberCubit&)> later;
        QStringList after;
        QString search;
    };
    const Case cases[] = {
        {"an earlier search", [](VirtualMemberCubit& m) { return m.loadAvailable(false, QStringLiteral("甲")); },
         [](VirtualMemberCubit& m) { return m.loadAvailable(false, QStringLiteral("乙")); }, {"later"}, "乙"},
        {"a further page of the search replaced", [](VirtualMemberCubit& m) { return m.loadAvailable(true, {}); },
         [](VirtualMemberCubit& m) { return m.loadAvailable(false, QStringLiteral("乙")); }, {"later"}, "乙"},
        {"the same further page asked twice", [](VirtualMemberCubit& m) { return m.loadAvailable(true, {}); },
         [](VirtualMemberCubit& m) { return m.loadAvailable(true, {}); }, {"first", "later"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases begin from the same shown search: an empty query with the single result
        // "first" on page 0 and more to come.
        server_.replyJson("GET", kAvailablePath, humansPage({"first"}, 0, true));
        runTask(members_.loadAvailable(false, QString()));
        server_.clearRequests();
        // Both replies name page 1 but differ in has_more, so the flag checked below shows which
        // of the two was taken over.
        auto replies = OrderedReplies::make({{humansPage({"earlier"}, 1, true), true}, {humansPage({"later"}, 1, false), false}});
        server_.handle("GET", kAvailablePath, replies->handler());
        auto earlier = c.earlier(members_);
        ASSERT_TRUE(server_.waitForRequestsTo(kAvailablePath, 1));
        // The newer request is answered while the older is held. Asking twice for the same page
        // must therefore give first, later, without "earlier" in between or after.
        runTask(c.later(members_));
        replies->open(0);
        runTask(std::move(earlier));
        EXPECT_EQ(availableIds(), c.after);
        EXPECT_EQ(members_.state().availableSearch, c.search);
        EXPECT_EQ(members_.state().currentPage, 1);
        EXPECT_FALSE(members_.state().hasMore);
        EXPECT_FALSE(members_.state().isLoadingAvailable);
    }

    // A further page continues the search shown, whatever was typed since.
    server_.replyJson("GET", kAvailablePath, humansPage({"a"}, 0, true));
    runTask(members_.loadAvailable(false, QStringLiteral("乙")));
    // The reply to the search named page 0, so this call asks for page 1. The query it passes is
    // dropped in favour of the one whose results are shown, as mixing two searches in one list
    // would make no sense.
    runTask(members_.loadAvailable(true, QStringLiteral("丙")));
    EXPECT_EQ(server_.lastRequest().param("search_query"), "乙");
    EXPECT_EQ(server_.lastRequest().param("page"), "1");
}

TEST_F(VirtualMemberCubitTest, TheAvailableListKeepsItsOwnStateApartFromTheMembers)
{
    server_.replyJson("GET", kAvailablePath, humansPage({"a"}, 0, false));
    runTask(members_.loadAvailable(false, QString()));
    server_.replyJson("POST", kMembersPath, refused("已满"));
    EXPECT_FALSE(raised(members_.addMember("s1", adding("vh3"))).isEmpty());
    EXPECT_TRUE(members_.state().errorMessage);
    EXPECT_FALSE(members_.state().availableError) << "the dialog's list is no error page";
    EXPECT_EQ(availableIds(), (QStringList{"a"}));

    // A member load is not the dialog's, a search is not the member list's.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kAvailablePath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(refused("不可用"));
    });
    auto search = members_.loadAvailable(false, QStringLiteral("乙"));
    // The first search was not cleared, so the second request on this path is the one now held.
    ASSERT_TRUE(server_.waitForRequestsTo(kAvailablePath, 2));
    EXPECT_TRUE(members_.state().isLoadingAvailable);
    EXPECT_FALSE(members_.state().isLoading);
    gate->open();
    // A failed search ends without raising. Unlike a refused add, it reports only through
    // availableError.
    runTask(std::move(search));
    EXPECT_EQ(members_.state().availableError, QStringLiteral("Exception: 获取可用虚拟人失败: Exception: 不可用"));
    // The results of the earlier search stay listed when the new one fails.
    EXPECT_EQ(availableIds(), (QStringList{"a"}));
    EXPECT_TRUE(members_.state().errorMessage->startsWith("添加虚拟人失败: ")) << "the member list's own";
}

TEST_F(VirtualMemberCubitTest, AvailableVirtualHumansAppendOrReplace)
{
    const auto page = [](std::int64_t number, const char* id) {
        return ok(Json{{"virtual_humans", Json::array({Json{{"id", id}, {"name", id}}})},
                       {"current_page", number},
                       {"has_more", true}});
    };
    // The server's reply decides the page count: after it names page 1, the next further page
    // asked for is 2.
    server_.replyJson("GET", kAvailablePath, page(1, "a"));
    runTask(members_.loadAvailable(false, QString()));
    server_.replyJson("GET", kAvailablePath, page(2, "b"));
    runTask(members_.loadAvailable(true, QString()));
    EXPECT_EQ(server_.lastRequest().param("page"), "2");
    ASSERT_EQ(members_.state().availableVirtualHumans.size(), 2);
    EXPECT_EQ(members_.state().currentPage, 2);

    // A new search starts again at page 0, although page 2 was reached before, and its single
    // result replaces both earlier rows instead of joining them.
    server_.replyJson("GET", kAvailablePath, page(0, "c"));
    runTask(members_.loadAvailable(false, QStringLiteral("c")));
    EXPECT_EQ(server_.lastRequest().param("page"), "0");
    ASSERT_EQ(members_.state().availableVirtualHumans.size(), 1);
    EXPECT_EQ(members_.state().availableVirtualHumans[0].id, "c");
}

} // namespace
