// The workspace whose views the main frame lists: the one the profile has
// opened, else its first.
#include "workspace/models/chosen_workspace.h"

#include "core/user/user_info.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Builds profiles through UserInfo::fromJson and checks the id of the workspace that
// viewListWorkspace picks from each.
UserInfo profileWithWorkspaces(Json workspaces)
{
    return UserInfo::fromJson(Json{{"uuid", "u"}, {"user_workspaces", std::move(workspaces)}});
}

// Without `opened` the key is left out altogether, which is a different input from an explicit
// false.
Json workspaceJson(const char* id, std::optional<bool> opened = std::nullopt)
{
    Json j = {{"id", id}, {"name", "ws"}, {"uuid", std::string("w-") + id}};
    if (opened)
        j["opened"] = *opened;
    return j;
}

} // namespace

TEST(ViewListWorkspace, TheViewListShowsTheOpenedWorkspaceElseTheFirst)
{
    EXPECT_EQ(viewListWorkspace(profileWithWorkspaces(Json::array({workspaceJson("1"), workspaceJson("2", true)})))->id,
              "2");
    // Neither false nor a missing key counts as opened, so the first entry wins.
    EXPECT_EQ(
        viewListWorkspace(profileWithWorkspaces(Json::array({workspaceJson("1", false), workspaceJson("2")})))->id,
        "1");
    // An empty list and a default profile both give no workspace.
    EXPECT_FALSE(viewListWorkspace(profileWithWorkspaces(Json::array())));
    EXPECT_FALSE(viewListWorkspace(UserInfo{}));
}
