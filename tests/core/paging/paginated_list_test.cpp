/*
 * Checks how one page of a list is read from JSON and written back. Reading is strict about the
 * required members and their types but fills in the two error members when they are absent or
 * null. Writing always puts out the full set in a fixed order, so a written list reads back equal
 * to the one it came from. The tests start from one shared sample and change single members of it.
 */
#include "core/paging/paginated_list.h"
#include "records/json_read.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// The sample has fractions and a negative number on purpose and leaves out error and
// error_message, so the plain reading covers both the cutting and the defaults.
Json listJson()
{
    return Json::parse(R"({"items": [{"id": 1, "name": "a"}, {"id": 2}], "total": 12.7, "page": -1.5,
        "size": 20, "total_pages": 3, "max_page": 3, "last": false, "first": true, "visible": 2.9})");
}

} // namespace

TEST(PaginatedListTest, ReadsNumbersCutTowardZeroAndDefaultsTheErrorMembers)
{
    const PaginatedList list = PaginatedList::fromJson(listJson());
    ASSERT_EQ(list.items.size(), 2);
    EXPECT_EQ(jsonToText(list.items[0]), R"({"id":1,"name":"a"})");
    EXPECT_EQ(list.total, 12);
    // -1.5 becomes -1; rounding down would give -2.
    EXPECT_EQ(list.page, -1);
    EXPECT_EQ(list.size, 20);
    EXPECT_EQ(list.totalPages, 3);
    EXPECT_EQ(list.maxPage, 3);
    EXPECT_FALSE(list.last);
    EXPECT_TRUE(list.first);
    EXPECT_EQ(list.visible, 2);
    EXPECT_FALSE(list.error);
    EXPECT_EQ(list.errorMessage, "");

    Json flagged = listJson();
    // A null counts as absent for the error members, whereas a null total fails the reading in the
    // next test.
    flagged["error"] = nullptr;
    flagged["error_message"] = nullptr;
    EXPECT_FALSE(PaginatedList::fromJson(flagged).error);
    flagged["error"] = true;
    flagged["error_message"] = "列表失败";
    const PaginatedList failed = PaginatedList::fromJson(flagged);
    EXPECT_TRUE(failed.error);
    EXPECT_EQ(failed.errorMessage, "列表失败");
}

TEST(PaginatedListTest, AMissingOrMistypedRequiredMemberFailsTheReading)
{
    struct Case {
        const char* key;
        Json value; // null with `remove` false: the member is null
        bool remove;
    };
    // Nothing is converted: "1" is no number and 0 is no boolean. The error members may be absent,
    // but with a wrong type they fail as well.
    const std::vector<Case> cases = {
        {"total", nullptr, true},     {"total", nullptr, false},  {"page", "1", false},
        {"items", Json::object(), false}, {"last", 0, false},     {"first", nullptr, true},
        {"visible", nullptr, true},   {"max_page", "3", false},   {"total_pages", nullptr, true},
        {"error", "yes", false},      {"error_message", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.remove ? " missing" : " = " + c.value.dump()));
        Json json = listJson();
        if (c.remove)
            json.erase(c.key);
        else
            json[c.key] = c.value;
        EXPECT_THROW(PaginatedList::fromJson(json), JsonReadError);
    }
    EXPECT_THROW(PaginatedList::fromJson(Json::array()), JsonReadError);
}

TEST(PaginatedListTest, JsonRoundTripKeepsTheElevenValuesInTheProtocolOrder)
{
    const PaginatedList list = PaginatedList::fromJson(listJson());
    const Json json = list.toJson();
    // Comparing the text fixes the member order too, and shows that the defaulted error members
    // are written out.
    EXPECT_EQ(jsonToText(json),
              R"({"items":[{"id":1,"name":"a"},{"id":2}],"total":12,"page":-1,"size":20,"total_pages":3,)"
              R"("max_page":3,"last":false,"first":true,"visible":2,"error":false,"error_message":""})");
    EXPECT_EQ(PaginatedList::fromJson(json), list);

    Json empty = listJson();
    empty["items"] = Json::array();
    empty["error"] = true;
    empty["error_message"] = "x";
    const PaginatedList emptyList = PaginatedList::fromJson(empty);
    EXPECT_TRUE(emptyList.items.isEmpty());
    // An empty list must be written as [], since items has to be an array when it is read again.
    EXPECT_TRUE(emptyList.toJson()["items"].is_array());
    EXPECT_TRUE(emptyList.toJson()["items"].empty());
    EXPECT_EQ(PaginatedList::fromJson(emptyList.toJson()), emptyList);
}
