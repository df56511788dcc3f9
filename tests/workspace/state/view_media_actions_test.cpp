// The cover editors' requests against the loopback server: the bodies as the
// server expects them, and the view read again only after an accepted reply.
#include "workspace/state/view_media_actions.h"

#include "workspace/state/view_list_bloc.h"
#include "workspace/workspace_test_env.h"

using namespace mofan;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// Taken from the service itself, so these tests check bodies, results and refreshes rather than
// the spelling of the paths.
const std::string kViewMediaActionsTestAddMedia = ViewMediaService::kAddPath;
const std::string kUpdateMedia = ViewMediaService::kUpdatePath;
const std::string kDeleteMedia = ViewMediaService::kDeletePath;

// Every test starts with view 5 listed and no recorded requests. The actions are given the view
// and the bloc, and the refresh they cause is seen in the bloc's list.
class ViewMediaActionsTest : public mofan::test::WorkspaceTestEnv {
protected:
    void SetUp() override
    {
        // The base set-up comes first: listing a view below already needs the server it prepares.
        WorkspaceTestEnv::SetUp();
        bloc_ = listViews({viewJson("5")});
        // first() must not be called on an empty QList, so the test ends here if listing failed.
        ASSERT_FALSE(bloc_->state().views.isEmpty());
        view_ = bloc_->state().views.first();
        item_.id = "m-9";
        // Listing the view made requests of its own, which must not show up in the counts of the
        // tests.
        server_.clearRequests();
    }

    std::shared_ptr<ViewListBloc> bloc_;
    // A copy from before the test's requests. A refresh changes the bloc's list, not this one, so
    // the tests read the new version from the bloc.
    ViewEntity view_;
    ViewMedia item_;
};

} // namespace

TEST_F(ViewMediaActionsTest, EachRequestSendsItsBodyAndAnAcceptedOneRefreshesTheView)
{
    const ViewMediaActions media(ViewMediaService(), bloc_);
    const std::string url = "https://cdn.example.com/c.png";
    const QString qurl = QString::fromStdString(url);
    // The calls are stored as functions because each one runs twice, once for an accepted and once
    // for a refused reply. The bodies show what differs: an update without an item sends its id as
    // null, a video cover's update has no sort_order, and the cover type goes out as a number, 3
    // for Triple.
    const struct {
        const char* name;
        std::string path;
        Json body;
        std::function<QCoro::Task<bool>()> call;
    } cases[] = {
        {"cover None", kUpdate, Json{{"view_id", "5"}, {"cover_type", 0}},
         [&] { return media.updateViewCoverType(view_, CoverType::None); }},
        {"cover Triple", kUpdate, Json{{"view_id", "5"}, {"cover_type", 3}},
         [&] { return media.updateViewCoverType(view_, CoverType::Triple); }},
        {"article update", kUpdateMedia, Json{{"id", "m-9"}, {"media_url", url}, {"sort_order", 2}},
         [&] { return media.updateViewMediaItem(view_, 2, qurl, item_); }},
        {"article update without item", kUpdateMedia, Json{{"id", nullptr}, {"media_url", url}, {"sort_order", 0}},
         [&] { return media.updateViewMediaItem(view_, 0, qurl, std::nullopt); }},
        {"article delete", kDeleteMedia, Json{{"id", "m-9"}}, [&] { return media.deleteViewMediaItem(view_, item_); }},
        {"video update", kUpdateMedia, Json{{"id", "m-9"}, {"media_url", url}},
         [&] { return media.updateVideoCover(view_, qurl, item_); }},
        {"video delete", kDeleteMedia, Json{{"id", "m-9"}}, [&] { return media.deleteVideoCover(view_, item_); }},
    };
    for (const auto& c : cases) {
        for (bool accepted : {true, false}) {
            server_.clearRequests();
            server_.replyJson("POST", c.path, accepted ? ok(nullptr) : refused("no"));
            // Version 2 differs from the one listed at the start, so its appearance in the list
            // shows that the view read again was taken over.
            server_.replyJson("POST", kView, ok(viewJson("5", "2")));
            EXPECT_EQ(runTask(c.call()), accepted) << c.name;
            ASSERT_EQ(server_.requestCount(c.path), 1u) << c.name;
            // The whole body is compared as text, so an extra or a left-out field fails the case.
            EXPECT_EQ(server_.requestsTo(c.path).front().json().dump(), c.body.dump()) << c.name;
            if (accepted) {
                // The action may finish before its refresh has reached the server, so both the
                // request and the new version are waited for.
                ASSERT_TRUE(server_.waitForRequestsTo(kView, 1)) << c.name;
                ASSERT_TRUE(pumpUntil([&] { return bloc_->state().views.first().version == "2"; })) << c.name;
                server_.replyJson("POST", kPaginate, ok(nullptr));
            } else {
                // Gives a refresh that was wrongly queued the chance to run. Without this the
                // count could be 0 merely because it was read too early.
                mofan::test::processPendingEvents();
                EXPECT_EQ(server_.requestCount(kView), 0u) << c.name << ": nothing is refreshed";
            }
        }
    }
}

TEST_F(ViewMediaActionsTest, AddingSendsTheAddressAsAListAndGivesTheNewId)
{
    const ViewMediaActions media(ViewMediaService(), bloc_);
    // An accepted addition reads the view again, so that request needs a reply too.
    server_.replyJson("POST", kView, ok(viewJson("5")));
    // Two entries come back although one address is sent, which shows that the first entry's id is
    // the one returned.
    server_.replyJson("POST", kViewMediaActionsTestAddMedia, ok(Json::array({Json{{"id", "m-1"}}, Json{{"id", "m-2"}}})));
    EXPECT_EQ(runTask(media.addViewMediaItem(view_, 1, "https://cdn.example.com/a.png")), QString("m-1"));
    EXPECT_EQ(server_.requestsTo(kViewMediaActionsTestAddMedia).front().json().dump(),
              (Json{{"view_id", "5"}, {"user_workspace_id", "ws-1"}, {"media_url", Json::array({"https://cdn.example.com/a.png"})},
                    {"sort_order", 1}})
                  .dump());

    // The next check reads the front request to the add path, which would otherwise still be the
    // article's.
    server_.clearRequests();
    // The reply with two entries is still in force. The body has no sort_order here, unlike the
    // article's, but the single address is again sent as a list.
    EXPECT_EQ(runTask(media.addVideoCover(view_, "https://cdn.example.com/v.png")), QString(""));
    EXPECT_EQ(server_.requestsTo(kViewMediaActionsTestAddMedia).front().json().dump(),
              (Json{{"user_workspace_id", "ws-1"}, {"view_id", "5"},
                    {"media_url", Json::array({"https://cdn.example.com/v.png"})}})
                  .dump());

    // An accepted reply without an entry gives no id; a refusal neither.
    server_.replyJson("POST", kViewMediaActionsTestAddMedia, ok(Json::array()));
    // Acceptance alone is not enough for a result: the id has to come from an entry in the reply.
    EXPECT_FALSE(runTask(media.addViewMediaItem(view_, 0, "https://cdn.example.com/b.png")));
    server_.replyJson("POST", kViewMediaActionsTestAddMedia, refused("no"));
    EXPECT_FALSE(runTask(media.addViewMediaItem(view_, 0, "https://cdn.example.com/b.png")));
    EXPECT_FALSE(runTask(media.addVideoCover(view_, "https://cdn.example.com/b.png")));
}
