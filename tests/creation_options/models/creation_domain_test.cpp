// The creation taxonomy read from and written to JSON: ids in their text form,
// strict texts and lists, dates that default to the time of reading.
#include "creation_options/models/creation_domain.h"

#include "records/json_read.h"
#include "support/kit_test_util.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Provides the clock that the expectations read, so a date that defaults to the time of reading
// can be compared exactly.
class CreationDomainTest : public test::WithFakeClock {};

// Keeps the order in which the object yields its keys. The expected lists below are not
// alphabetical, so they also fix the order in which the fields are written.
std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

} // namespace

TEST_F(CreationDomainTest, ANumericIdBecomesTextAndMissingDatesAreTheTimeOfReading)
{
    const CreationDomain domain = creationDomainFromJson(Json::parse(R"({"id":7,"name":"科技"})"));
    EXPECT_EQ(domain.id, "7");
    EXPECT_EQ(domain.name, "科技");
    EXPECT_EQ(domain.description, "");
    EXPECT_EQ(domain.createdAt, clock->now());
    EXPECT_EQ(domain.updatedAt, clock->now());
    EXPECT_TRUE(domain.subDomains.isEmpty());

    const Json written = creationDomainToJson(domain);
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"id", "name", "description", "created_at", "updated_at", "sub_domains"}));
    // A date taken from the clock is written to the millisecond and without a zone suffix.
    EXPECT_EQ(written["created_at"], jsonText(clock->now().toString("yyyy-MM-ddTHH:mm:ss.zzz")));
    EXPECT_TRUE(written["sub_domains"].is_array());
}

TEST_F(CreationDomainTest, ChildrenAreReadInOrderAndAllLevelsWriteBack)
{
    // Covers the gaps a reply may have: a numeric id on a sub-domain, a null list of tracks, which
    // reads as empty, and a track without sub_domain_id. That last one stays "" and is not filled
    // in from the sub-domain around it.
    const Json source = Json::parse(R"({"id":"d","sub_domains":[
        {"id":1,"domain_id":"d","name":"数码","tracks":[{"id":"t1","sub_domain_id":"1","example":"例子"},{"id":"t2"}]},
        {"id":"2","tracks":null}]})");
    const CreationDomain domain = creationDomainFromJson(source);
    ASSERT_EQ(domain.subDomains.size(), 2);
    EXPECT_EQ(domain.subDomains[0].id, "1");
    ASSERT_EQ(domain.subDomains[0].tracks.size(), 2);
    EXPECT_EQ(domain.subDomains[0].tracks[0].example, "例子");
    EXPECT_EQ(domain.subDomains[0].tracks[1].subDomainId, "");
    EXPECT_TRUE(domain.subDomains[1].tracks.isEmpty());

    const Json written = creationDomainToJson(domain);
    EXPECT_EQ(keysOf(written["sub_domains"][0]), (std::vector<std::string>{"id", "domain_id", "name", "description",
                                                                          "created_at", "updated_at", "tracks"}));
    EXPECT_EQ(keysOf(written["sub_domains"][0]["tracks"][0]),
              (std::vector<std::string>{"id", "sub_domain_id", "name", "description", "example", "created_at",
                                        "updated_at"}));
    // The first read filled the missing dates from the clock and the write put them into the text.
    // Equality here therefore also shows that a written date reads back as the same time.
    EXPECT_EQ(creationDomainFromJson(written), domain);
}

TEST_F(CreationDomainTest, DatesKeepTheirZone)
{
    struct Case {
        const char* text;
        Qt::TimeSpec zone;
        const char* written;
    };
    // A text without an offset is local time and is written without one. The fraction .25 means
    // 250 milliseconds and comes out as .250. The offset may lack its colon on input, but the
    // output has it: -0130 becomes -01:30.
    const std::vector<Case> cases = {
        {"2024-05-01 08:00:00", Qt::LocalTime, "2024-05-01T08:00:00.000"},
        {"2024-05-01T08:00:00.25", Qt::LocalTime, "2024-05-01T08:00:00.250"},
        {"2024-05-01T00:00:00Z", Qt::UTC, "2024-05-01T00:00:00.000Z"},
        {"2024-05-01T08:00:00+08:00", Qt::TimeZone, "2024-05-01T08:00:00.000+08:00"},
        {"2024-05-01T08:00:00-0130", Qt::TimeZone, "2024-05-01T08:00:00.000-01:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Json source = Json::parse(R"({"id":"d"})");
        source["created_at"] = c.text;
        const CreationDomain domain = creationDomainFromJson(source);
        EXPECT_EQ(domain.createdAt.timeSpec(), c.zone);
        EXPECT_EQ(creationDomainToJson(domain)["created_at"], c.written);
    }
}

TEST_F(CreationDomainTest, WrongKindsFailTheWholeRead)
{
    // 2024-02-30 has the right form but names no real day, so it fails like "yesterday", and a
    // number is not taken as a timestamp. Ids differ by level: a number is accepted for a domain
    // or sub-domain, but a track's id of 5 fails.
    const std::vector<const char*> cases = {
        R"({"name":7})",
        R"({"description":[]})",
        R"({"created_at":"yesterday"})",
        R"({"created_at":"2024-02-30 00:00:00"})",
        R"({"updated_at":1714550400})",
        R"({"sub_domains":{}})",
        R"({"sub_domains":[7]})",
        R"({"sub_domains":[{"tracks":[{"sub_domain_id":3}]}]})",
        R"({"sub_domains":[{"tracks":[{"id":5}]}]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // The texts are valid JSON, so the error comes from the reader. One bad track deep inside
        // fails the whole domain; no partial result is returned.
        EXPECT_THROW(creationDomainFromJson(Json::parse(text)), JsonReadError);
    }
}
