// The view records as the server sends them and as they print: what makes a
// view unreadable, the key order of the JSON form and the printed forms that
// logs and equality rely on.
#include "workspace/models/chosen_workspace.h"
#include "workspace/models/view_entity.h"
#include "workspace/models/view_update_value.h"
#include "workspace/state/views_event.h"
#include "workspace/state/views_state.h"

#include "records/json_read.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mofan;

namespace {

// The sort order is written as the real number 2.0 to show that it is read into an integer and
// printed as 2.
Json mediaJson()
{
    return Json{{"id", "m1"},         {"user_workspace_id", "ws-1"}, {"uuid", "u-m1"},
                {"view_id", "41"},    {"media_type", "image"},       {"media_url", "https://cdn/a.png"},
                {"description", "封面"}, {"sort_order", 2.0}};
}

// Keys in another order than the JSON form's, a real cover type and media.
Json serverView()
{
    // The content is a string that happens to hold JSON, not a nested object. That is why its
    // quotes appear escaped in the written form.
    return Json{{"content", R"({"document":{"type":"page"}})"},
                {"status", "draft"},
                {"view_media", Json::array({mediaJson()})},
                {"id", "41"},
                {"user_workspace_id", "ws-1"},
                {"version", "3"},
                {"name", "春日"},
                {"created_at_format", "2024/05/06 10:00"},
                {"view_type", "video"},
                {"cover_type", 3.7},
                {"isSelected", true}};
}

} // namespace

TEST(ViewEntityTest, JsonFormWritesTheElevenKeysInTheRecordsOrder)
{
    const ViewEntity view = ViewEntity::fromJson(serverView());
    EXPECT_EQ(view.coverType, 3) << "a real cover type keeps its integer part";
    // The media list is nullable, so its presence has to be established before the first item is
    // read.
    ASSERT_TRUE(view.viewMedia);
    EXPECT_EQ(view.viewMedia->front().sortOrder, 2);
    // Comparing the dumped text checks the key order along with the values. It also shows that 3.7
    // and 2.0 are written as the integers 3 and 2.
    EXPECT_EQ(view.toJson().dump(),
              R"({"id":"41","user_workspace_id":"ws-1","version":"3","name":"春日",)"
              R"("created_at_format":"2024/05/06 10:00","view_type":"video","cover_type":3,)"
              R"("view_media":[{"id":"m1","user_workspace_id":"ws-1","uuid":"u-m1","view_id":"41",)"
              R"("media_type":"image","media_url":"https://cdn/a.png","description":"封面","sort_order":2}],)"
              R"("status":"draft","isSelected":true,"content":"{\"document\":{\"type\":\"page\"}}"})");
    // Reading the written form again must give an equal view, so nothing further is lost after the
    // first read has cut the cover type to 3.
    EXPECT_EQ(ViewEntity::fromJson(view.toJson()), view);

    // These three keys may be absent. They are still written, as null, so the output keeps its
    // eleven keys whatever the server left out.
    Json bare = serverView();
    for (const char* key : {"view_media", "isSelected", "content"})
        bare.erase(key);
    const Json written = ViewEntity::fromJson(bare).toJson();
    EXPECT_TRUE(written.at("view_media").is_null());
    EXPECT_TRUE(written.at("isSelected").is_null());
    EXPECT_TRUE(written.at("content").is_null());
    EXPECT_EQ(written.size(), 11u);
}

TEST(ViewEntityTest, AMissingOrMistypedKeyMakesTheViewUnreadable)
{
    struct Case {
        const char* name;
        std::string key;
        Json value; // null erases the key
        bool inMedia = false;
    };
    // A key that may be absent must still have the right type when it is there: the view reads
    // without isSelected, but not with the text "true". Inside a media item even the description
    // is required.
    const std::vector<Case> cases = {
        {"no id", "id", nullptr},
        {"numeric id", "id", 41},
        {"no version", "version", nullptr},
        {"no creation time", "created_at_format", nullptr},
        {"cover type as text", "cover_type", "1"},
        {"no status", "status", nullptr},
        {"selection flag as text", "isSelected", "true"},
        {"media not a list", "view_media", "none"},
        {"media item without url", "media_url", nullptr, true},
        {"media sort order as text", "sort_order", "1", true},
        {"media description absent", "description", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = serverView();
        // This has to be a reference, because the change below must land in the document that is
        // read, either at the top level or in its first media item.
        Json& target = c.inMedia ? json["view_media"][0] : json;
        if (c.value.is_null())
            target.erase(c.key);
        else
            target[c.key] = c.value;
        // Reading must end in a JsonReadError. A read that succeeds is reported as a failure, and
        // another kind of exception is not caught here and fails the test too.
        try {
            ViewEntity::fromJson(json);
            ADD_FAILURE() << "read without complaint";
        } catch (const JsonReadError& error) {
            // The error names the bare key, also for a key inside a media item: "media_url",
            // without the list or index around it.
            EXPECT_EQ(error.key(), c.key);
        }
    }
}

TEST(ViewEntityTest, PrintedForms)
{
    // With the three optional keys gone, the printed form must show null in their places.
    Json json = serverView();
    json.erase("view_media");
    json.erase("isSelected");
    json.erase("content");
    const ViewEntity view = ViewEntity::fromJson(json);
    // This text is reused below, because a view nested in a state or an event has to print exactly
    // as it does alone.
    const QString viewText = QStringLiteral(
        "ViewEntity(id: 41, userWorkspaceID: ws-1, version: 3, name: 春日, createTime: 2024/05/06 10:00, "
        "viewType: video, coverType: 3, viewMedia: null, status: draft, isSelected: null, content: null)");
    EXPECT_EQ(toString(view), viewText);
    // A fresh state has no views yet but claims there are more, which differs from a list that was
    // loaded to its end.
    EXPECT_EQ(toString(ViewsState{}), "ViewsState(views: [], hasMore: true)");
    EXPECT_EQ(toString(ViewsState{{view}, false}), "ViewsState(views: [" + viewText + "], hasMore: false)");
    EXPECT_EQ(toString(ViewMedia::fromJson(mediaJson())),
              "ViewMedia(id: m1, userWorkspaceID: ws-1, uuid: u-m1, viewID: 41, mediaType: image, "
              "mediaURL: https://cdn/a.png, description: 封面, sortOrder: 2)");

    EXPECT_EQ(toString(ViewsEventCreateView{}), "ViewsEvent.createView(viewType: null, content: null, title: null)");
    EXPECT_EQ(toString(ViewsEventLoadViews{}), "ViewsEvent.loadViews()");
    const DocumentEntity row{"41", "4", "{}", "春日", 1};
    // Inside the update data, keys and values print without quotes, the flag prints as true and
    // the row uses its own printed form.
    EXPECT_EQ(toString(ViewsEventUpdateView{view, ViewUpdateData{{"isSelected", true}, {"document", row}}}),
              "ViewsEvent.updateView(viewEntity: " + viewText
                  + ", data: {isSelected: true, document: DocumentEntity(id: 41, version: 4, doc: {}, name: 春日, "
                    "syncRemote: 1)})");
}

TEST(ViewUpdateValueTest, FlagsStayFlagsTextsStayTextsAndMapsCompareByContent)
{
    // A text literal must not become the flag true through the pointer-to-bool conversion.
    const ViewUpdateData data{{"isSelected", true}, {"name", "标题"}, {"other", QStringLiteral("x")}};
    // A value holds either JSON or a document row. The accessor for the other kind gives null, so
    // the result is checked before it is dereferenced.
    ASSERT_TRUE(data.find("isSelected")->json());
    EXPECT_TRUE(data.find("isSelected")->json()->is_boolean());
    EXPECT_EQ(*data.find("name")->json(), Json("标题"));
    EXPECT_EQ(*data.find("other")->json(), Json("x"));
    EXPECT_EQ(data.find("name")->row(), nullptr);

    const DocumentEntity row{"1", "2", "d", "n", 1};
    // The two maps hold the same entries added in opposite order. They must compare equal, and
    // equal maps need equal hashes or a hashed lookup would miss one of them.
    const ViewUpdateData a{{"name", "n"}, {"document", row}};
    const ViewUpdateData b{{"document", row}, {"name", "n"}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashValue(a), hashValue(b));
    // The keys and the "name" value are the same here, so a difference inside the row alone must
    // make the maps unequal.
    EXPECT_FALSE((a == ViewUpdateData{{"name", "n"}, {"document", row.copyWith(std::nullopt, 0)}}));
    // A row and its JSON form are different values.
    EXPECT_FALSE((ViewUpdateData{{"document", row}} == ViewUpdateData{{"document", row.toJson()}}));
}

TEST(ChosenWorkspaceTest, TheOpenedWorkspaceElseTheFirst)
{
    // Passing {} for the last argument leaves the opened flag null, which is a different input
    // from an explicit false.
    auto workspace = [](const char* id, Nullable<bool> opened) {
        return UserWorkspace{id, "名", "uuid", {}, {}, opened};
    };
    struct Case {
        const char* name;
        QList<UserWorkspace> workspaces;
        const char* chosen; // nullptr: none
    };
    // Null and false both count as not opened, so the second case falls back to "a". When two
    // workspaces are marked opened, the earlier one wins: "b", not "c".
    const std::vector<Case> cases = {
        {"none", {}, nullptr},
        {"no opened flag", {workspace("a", {}), workspace("b", false)}, "a"},
        {"second opened", {workspace("a", false), workspace("b", true), workspace("c", true)}, "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chosen = chosenWorkspace(c.workspaces);
        // Once both sides agree on whether something was chosen, the expected id below cannot be a
        // null pointer.
        ASSERT_EQ(chosen.has_value(), c.chosen != nullptr);
        if (chosen) {
            EXPECT_EQ(chosen->id, c.chosen);
        }
    }
}
