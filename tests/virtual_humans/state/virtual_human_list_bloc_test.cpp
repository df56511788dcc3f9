// The virtual-human list against the loopback server: loading, selecting,
// and every way a load can fail.
#include "virtual_humans/state/virtual_human_list_bloc.h"

#include "virtual_humans/virtual_humans_test_env.h"

#include "support/reply_gate.h"

#include <atomic>
#include <future>

using namespace mofan;
using mofan::test::pumpUntil;

namespace {

// Runs a real list bloc against a scripted loopback server and compares the states it reaches with
// the replies it was given. A test scripts the list reply first and then calls start(), because
// creating the bloc already sends the first load. Events sent through the fixture's add() are
// waited for, so the state can be read straight after it. The last two tests send events to bloc_
// directly, since they hold a reply back and need a second event handled in the meantime.
const std::string& kList = mofan::test::kVirtualHumansPath;

class VirtualHumanListBlocTest : public mofan::test::VirtualHumansTestEnv {
protected:
    void start()
    {
        bloc_ = createVirtualHumanListBloc();
        // Read before any events are pumped, so it holds the state the bloc was created with and
        // not the outcome of the first load.
        startedLoading_ = bloc_->state().isLoading;
        // The listener joins after the loading state is already set, so the first load adds just
        // its finished state to seen_.
        sub_ = bloc_->listen([this](const AIVirtualHumanState& s) { seen_.push_back(s); });
        settle();
    }

    // A running handler keeps the bloc alive: back to our one owner, every
    // handler has finished.
    void settle() { ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() == 1; })); }

    // Returns once the handler has finished. It can't be used while the server holds a reply back:
    // settle() would wait for that handler and time out.
    void add(AIVirtualHumanEvent event)
    {
        bloc_->add(std::move(event));
        settle();
    }

    QStringList names() const
    {
        QStringList names;
        for (const VirtualHuman& human : bloc_->state().virtualHumans)
            names << human.name;
        return names;
    }

    // Must stay the one lasting owner on the test's side. A second shared_ptr kept anywhere would
    // hold the count above 1 and make settle() fail.
    std::shared_ptr<VirtualHumanListBloc> bloc_;
    Subscription sub_;
    std::vector<AIVirtualHumanState> seen_;
    bool startedLoading_ = false;
};

} // namespace

TEST_F(VirtualHumanListBlocTest, ANewBlocLoadsWithTheUsersTokenAndSelectsTheCreateForm)
{
    server_.replyJson("GET", kList, personaList({persona("1", "甲"), persona("2", "乙", "0")}));
    start();

    ASSERT_EQ(server_.requestCount(kList), 1u);
    const auto request = server_.lastRequest();
    EXPECT_EQ(request.header("Authorization"), kToken);
    EXPECT_EQ(request.target, kList) << "no query";

    EXPECT_TRUE(startedLoading_) << "a new bloc is loading at once";
    ASSERT_EQ(seen_.size(), 1u);
    const AIVirtualHumanState& state = bloc_->state();
    EXPECT_EQ(names(), QStringList({"甲", "乙"}));
    // The persona scripted with "0" as its third argument counts as built in; the one that leaves
    // the argument out does not.
    EXPECT_FALSE(state.virtualHumans[0].isBuiltIn());
    EXPECT_TRUE(state.virtualHumans[1].isBuiltIn());
    // -3 is not a list position but the value that stands for the create form; a load without an
    // index ends there.
    EXPECT_EQ(state.selectedIndex, -3);
    EXPECT_FALSE(state.hasError);
}

TEST_F(VirtualHumanListBlocTest, InitWithIndexSelectsThatPositionOnceLoaded)
{
    server_.replyJson("GET", kList, personaList({persona("1", "甲")}));
    start();
    // The first load held a single persona, so index 2 becomes a real position only with this
    // second reply.
    server_.replyJson("GET", kList, personaList({persona("1", "甲"), persona("2", "乙"), persona("3", "丙")}));
    add(AIVirtualHumanEventInitWithIndex{2});
    EXPECT_EQ(bloc_->state().selectedIndex, 2);
    EXPECT_EQ(names(), QStringList({"甲", "乙", "丙"}));

    EXPECT_EQ(toString(AIVirtualHumanEventInitWithIndex{3}),
              "AIVirtualHumanEvent.initWithIndex(index: 3)");
    EXPECT_EQ(toString(AIVirtualHumanEventInit{}), "AIVirtualHumanEvent.init()");
    EXPECT_EQ(toString(AIVirtualHumanEventSetSelectedIndex{-4}),
              "AIVirtualHumanEvent.setSelectedIndex(selectedIndex: -4)");
}

TEST_F(VirtualHumanListBlocTest, AFailedLoadKeepsTheListAndTheSelectionAndSaysWhy)
{
    server_.replyJson("GET", kList, personaList({persona("1", "甲"), persona("2", "乙")}));
    start();
    // Moves the selection off -3. Otherwise a failed load that wrongly reset it to the create form
    // would go unnoticed.
    add(AIVirtualHumanEventSetSelectedIndex{1});

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string error;
    };
    // The signed-out case has to stay last: the check after the loop expects its message to be the
    // one left over.
    const std::vector<Case> cases = {
        {"refused", [&] { server_.replyJson("GET", kList, refused("服务繁忙")); }, "服务繁忙"},
        {"data is no list", [&] { server_.replyJson("GET", kList, ok(Json::object())); },
         R"(JSON member "data" is not a list)"},
        {"a persona of the wrong kind",
         [&] { server_.replyJson("GET", kList, personaList({persona("1", "甲"), Json{{"id", "2"}, {"age", 30.5}}})); },
         R"(JSON member "age" is not an integer)"},
        {"nobody signed in", [&] { signOut(); }, "Exception: 用户未登录"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Drops the states of earlier cases, so that seen_.front() is the first state of this
        // reload, the one that shows loading.
        seen_.clear();
        add(AIVirtualHumanEventInit{});
        const AIVirtualHumanState& state = bloc_->state();
        EXPECT_TRUE(state.hasError);
        EXPECT_FALSE(state.isLoading);
        EXPECT_EQ(state.errorMessage, Nullable<QString>(QString::fromStdString(c.error)));
        EXPECT_EQ(names(), QStringList({"甲", "乙"}));
        EXPECT_EQ(state.selectedIndex, 1);
        ASSERT_FALSE(seen_.empty());
        EXPECT_TRUE(seen_.front().isLoading);
        EXPECT_FALSE(seen_.front().hasError) << "a reload starts without the old error";
        // Undoes the signed-out case, so that the successful load after the loop has a token
        // again.
        signIn();
    }

    server_.replyJson("GET", kList, personaList({persona("3", "丙")}));
    add(AIVirtualHumanEventInit{});
    EXPECT_FALSE(bloc_->state().hasError);
    EXPECT_EQ(bloc_->state().errorMessage, Nullable<QString>(QStringLiteral("Exception: 用户未登录")))
        << "a successful load leaves the last message";
    EXPECT_EQ(names(), QStringList({"丙"}));
}

TEST_F(VirtualHumanListBlocTest, AnUnreachableServerIsAFailureToo)
{
    server_.replyJson("GET", kList, personaList({persona("1", "甲")}));
    start();
    // Redirected only after the first load, so there is a list that the failure must keep.
    settings_->setBaseUrl(mofan::test::refusedBaseUrl());
    add(AIVirtualHumanEventInit{});
    EXPECT_TRUE(bloc_->state().hasError);
    // The text of a network failure is left open. A null message becomes an empty string here and
    // fails the check as well.
    EXPECT_FALSE(bloc_->state().errorMessage.valueOr(QString()).isEmpty());
    EXPECT_EQ(names(), QStringList({"甲"}));
}

TEST_F(VirtualHumanListBlocTest, ADeleteSaysWhyItFailedAndLeavesTheReloadToItsCaller)
{
    server_.replyJson("GET", kList, personaList({persona("1", "甲")}));
    start();
    const std::string& kDelete = mofan::test::kDeleteVirtualHumanPath;
    const struct {
        const char* name;
        Json reply; // null: the server is not reached
        std::optional<QString> failure;
    } cases[] = {
        {"accepted", ok(nullptr), std::nullopt},
        {"refused", refused("虚拟人不存在"), QStringLiteral("Exception: 虚拟人不存在")},
        {"unreachable", nullptr, QString()},
    };
    for (const auto& c : cases) {
        // Forgets the load made by start() and the requests of the previous case, so the counts
        // below start from zero.
        server_.clearRequests();
        if (c.reply.is_null())
            settings_->setBaseUrl(mofan::test::refusedBaseUrl());
        else
            server_.replyJson("POST", kDelete, c.reply);
        const std::optional<QString> failure = mofan::test::runTask(bloc_->deleteVirtualHuman(QStringLiteral("1")));
        settle();
        // Points back to the loopback server, or the case after an unreachable one would not reach
        // it either.
        settings_->setBaseUrl(server_.baseUrl());
        // An unreachable server may word its failure freely, so this branch asks just for some
        // text; the QString() in the table is not compared.
        if (c.reply.is_null()) {
            ASSERT_TRUE(failure.has_value()) << c.name;
            EXPECT_FALSE(failure->isEmpty()) << c.name;
        } else {
            EXPECT_EQ(failure, c.failure) << c.name;
            EXPECT_EQ(server_.requestsTo(kDelete).at(0).json(), (Json{{"id", "1"}})) << c.name;
            EXPECT_EQ(server_.requestsTo(kDelete).at(0).header("Authorization"), kToken) << c.name;
        }
        EXPECT_EQ(server_.requestCount(kList), 0u) << c.name << ": no reload of its own";
        EXPECT_EQ(names(), QStringList({"甲"})) << c.name;
    }
}

TEST_F(VirtualHumanListBlocTest, ASelectionDoesNotWaitForARunningLoad)
{
    server_.replyJson("GET", kList, personaList({persona("1", "甲")}));
    start();

    // The handler waits on the server's side, which leaves the test's thread free to send the
    // selection while the load is still open.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    server_.handle("GET", kList, [released](const mofan::test::RecordedRequest&) {
        released.wait();
        return mofan::test::Reply::json(Json{{"code", 0}, {"data", Json::array({persona("1", "甲"), persona("2", "乙")})},
                                             {"msg", ""}});
    });
    bloc_->add(AIVirtualHumanEventInit{});
    // Two requests: the load from start() and this reload. Waiting here makes sure the reload is
    // under way before the selection is sent.
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 2));
    bloc_->add(AIVirtualHumanEventSetSelectedIndex{-1});
    // Nothing is pumped between sending the selection and this check, so it has to take effect
    // within the call itself.
    EXPECT_EQ(bloc_->state().selectedIndex, -1);
    EXPECT_TRUE(bloc_->state().isLoading);

    release.set_value();
    settle();
    EXPECT_EQ(bloc_->state().selectedIndex, -3) << "the finished load selects the create form";
    EXPECT_EQ(names(), QStringList({"甲", "乙"}));
}

TEST_F(VirtualHumanListBlocTest, AReloadFromBeforeADeleteAnsweredLateDoesNotBringItBack)
{
    server_.replyJson("GET", kList, personaList({persona("1", "甲"), persona("2", "乙"), persona("3", "丙")}));
    start();

    // Two deletes in a row each reload; the first reload's answer comes last.
    auto release = std::make_shared<mofan::test::ReplyGate>();
    auto loads = std::make_shared<std::atomic<int>>(0);
    server_.handle("GET", kList, [release, loads](const mofan::test::RecordedRequest&) {
        // The handler is installed after start(), so the count begins with the first reload. It is
        // atomic because two requests can be answered at the same time.
        const bool first = ++*loads == 1;
        if (first)
            release->wait();
        // The held answer is the list after the first delete (乙 gone), the quick one the list
        // after both (乙 and 丙 gone).
        Json humans = first ? Json::array({persona("1", "甲"), persona("3", "丙")}) : Json::array({persona("1", "甲")});
        return mofan::test::Reply::json(Json{{"code", 0}, {"data", humans}, {"msg", ""}});
    });
    bloc_->add(AIVirtualHumanEventInit{});
    // The first reload must have reached the server before the second is sent; otherwise the
    // second could be counted as the first and be held instead.
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 2));
    bloc_->add(AIVirtualHumanEventInitWithIndex{0});
    // Pumps on the state instead of calling settle(), because the first handler is still waiting
    // for its reply and keeps the bloc in use.
    ASSERT_TRUE(pumpUntil([&] { return names() == QStringList({"甲"}) && !bloc_->state().isLoading; }));
    release->open();
    // Lets the late answer be handled completely; without this the checks would pass before the
    // old list had a chance to overwrite the new one.
    settle();
    EXPECT_EQ(names(), QStringList({"甲"}));
    // 0 comes from the second reload. A value of -3 would show that the older load had the last
    // word.
    EXPECT_EQ(bloc_->state().selectedIndex, 0);
    EXPECT_FALSE(bloc_->state().isLoading);
}
