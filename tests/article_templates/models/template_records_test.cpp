// The template records read from and written to JSON: lenient defaults for a
// template, strict sections and key points, the two forms of keywords and
// metadata, the create and update bodies, the list query and the list page.
#include "article_templates/models/article_template.h"
#include "article_templates/models/template_list_page.h"
#include "article_templates/models/template_list_query.h"

#include "article_templates/templates_test_env.h"

#include "records/iso_date_time.h"
#include "records/json_read.h"
#include "records/value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// Reading a template asks the global clock for missing dates and ids, so the fixture puts a fake
// one in its place. Expected values can then be compared exactly.
class TemplateRecordsTest : public ::testing::Test {
protected:
    // Members are constructed before the constructor body runs, so clock_ already exists when it
    // is installed.
    TemplateRecordsTest() { Clock::setInstance(clock_); }
    // The destructor body runs before clock_ is released, so the global clock is reset while the
    // fake one is still alive and does not leak into the next test.
    ~TemplateRecordsTest() override { Clock::setInstance(nullptr); }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
};

// Keys come back in the order in which the object holds them, so comparing the result checks the
// field order of a body as well as which fields it has.
std::vector<std::string> templateKeysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// The text must not be null, because building a string_view from a null pointer is undefined.
// Callers with optional text check it first.
Json templateRecordJson(const char* text)
{
    return parseJsonText(std::string_view(text));
}

// A key point as the server sends it, with the given keywords member
// (nothing given: no member).
Json keyPointWith(const char* member, const char* value)
{
    // With no member name the value is not looked at, so both may be null. The value is itself
    // JSON text, which means that a keywords text holding a list needs its own quotes and escapes.
    Json point = templateRecordJson(R"({"id":"p","title":"要点","description":"说明"})");
    if (member)
        point[member] = templateRecordJson(value);
    return point;
}

} // namespace

TEST_F(TemplateRecordsTest, AnIdAndANameAloneReadWithEveryDefault)
{
    // The id is given as a number and is read as text.
    const ArticleTemplate read = articleTemplateFromJson(templateRecordJson(R"({"id":7,"name":"A"})"));
    EXPECT_EQ(read.id, "7");
    EXPECT_EQ(read.name, "A");
    for (const QString& empty : {read.description, read.icon, read.domainId, read.subDomainId, read.trackId})
        EXPECT_EQ(empty, "");
    // The defaults differ by field: a missing user or original id reads as "0", while the other
    // missing ids above read as empty texts.
    EXPECT_EQ(read.userId, "0");
    EXPECT_EQ(read.originalId, "0");
    EXPECT_FALSE(read.isCustom);
    EXPECT_TRUE(read.isEnabled);
    EXPECT_EQ(read.sortOrder, 0);
    EXPECT_EQ(read.creationCount, 0);
    // Missing dates take the clock's current time, which is why the fixture needs a clock that
    // stands still.
    EXPECT_EQ(read.createdAt, clock_->now());
    EXPECT_EQ(read.updatedAt, clock_->now());
    EXPECT_TRUE(read.sections.isEmpty());
    EXPECT_FALSE(read.domain.hasValue());
}

TEST_F(TemplateRecordsTest, AFullTemplateReadsEveryMember)
{
    // Both ids are replaced by numbers and a domain is added, so the conversion to text and the
    // nested record are covered along with the plain members.
    Json json = templateJson("12");
    json["id"] = 12;
    json["user_id"] = 5;
    json["domain"] = templateRecordJson(R"({"id":"d1","name":"科技","sub_domains":[]})");
    const ArticleTemplate read = articleTemplateFromJson(json);

    EXPECT_EQ(read.id, "12");
    EXPECT_EQ(read.userId, "5");
    EXPECT_EQ(read.icon, "📝");
    EXPECT_TRUE(read.isCustom);
    EXPECT_EQ(read.creationCount, 3);
    EXPECT_EQ(read.createdAt, parseIsoDateTime(u"2024-05-01T08:30:00Z").value());
    ASSERT_TRUE(read.domain.hasValue());
    EXPECT_EQ(read.domain->name, "科技");
    ASSERT_EQ(read.sections.size(), 1);
    const TemplateSection& section = read.sections[0];
    EXPECT_EQ(section.id, "12-s1");
    EXPECT_EQ(section.example, Nullable<QString>(QStringLiteral("一个例子")));
    // Metadata is held through a reference that may be empty, so it is tested before it is
    // dereferenced. ASSERT ends the test here where EXPECT would go on to the next line.
    ASSERT_TRUE(section.metadata);
    EXPECT_EQ(*section.metadata, templateRecordJson(R"({"tone":"轻松"})"));
    ASSERT_EQ(section.points.size(), 2);
    EXPECT_EQ(section.points[0].keywords, (QStringList{"背景", "现状"}));
    EXPECT_FALSE(section.points[0].example.hasValue());
    EXPECT_EQ(section.points[1].sortOrder, 1);
    EXPECT_TRUE(section.points[1].isRequired) << "is_required defaults to true";
}

TEST_F(TemplateRecordsTest, SectionsNullOrMissingGiveNone)
{
    // Missing, null and empty sections all mean none. The points inside a section are stricter:
    // there, a missing or null list is an error.
    for (const char* text : {R"({"id":"1"})", R"({"id":"1","sections":null})", R"({"id":"1","sections":[]})"})
        EXPECT_TRUE(articleTemplateFromJson(templateRecordJson(text)).sections.isEmpty()) << text;
}

TEST_F(TemplateRecordsTest, ItemsWithoutAnIdGetTheCurrentMillisecondsAsText)
{
    // The ids cover each form: missing on the first section and its point, a number on the second
    // section, and null on the point inside it.
    const Json json = templateRecordJson(
        R"({"id":"t","sections":[{"title":"a","description":"b","points":[{"title":"c","description":"d"}]},
                                 {"id":3,"title":"e","description":"f","points":[{"id":null,"title":"g","description":"h"}]}]})");
    const ArticleTemplate read = articleTemplateFromJson(json);
    // The clock does not move while the template is read, so a section and its point without ids
    // end up with the same id text.
    const QString now = QString::number(clock_->nowMs());
    EXPECT_EQ(read.sections[0].id, now);
    EXPECT_EQ(read.sections[0].points[0].id, now);
    EXPECT_EQ(read.sections[1].id, "3");
    EXPECT_EQ(read.sections[1].points[0].id, now);
}

TEST_F(TemplateRecordsTest, OneUnreadablePartFailsTheWholeTemplateAndThePage)
{
    struct Case {
        const char* what;
        const char* sections;
    };
    // Each entry spoils one thing in an otherwise readable section, so the name of a failing case
    // points straight at the rule. The last two have the wrong shape outside the section's
    // members: an item that is no object, and sections that are no list.
    const std::vector<Case> cases = {
        {"a section without points", R"([{"title":"a","description":"b"}])"},
        {"a section with null points", R"([{"title":"a","description":"b","points":null}])"},
        {"a section without a title", R"([{"description":"b","points":[]}])"},
        {"a numeric section title", R"([{"title":1,"description":"b","points":[]}])"},
        {"is_required as a text", R"([{"title":"a","description":"b","points":[],"is_required":"yes"}])"},
        {"a key point without a description", R"([{"title":"a","description":"b","points":[{"title":"c"}]}])"},
        {"keywords as a text that is no list", R"([{"title":"a","description":"b","points":[
            {"title":"c","description":"d","keywords":"科技"}]}])"},
        {"metadata as a text that is no object", R"([{"title":"a","description":"b","points":[],"metadata":"[1]"}])"},
        {"metadata as a number", R"([{"title":"a","description":"b","points":[],"metadata":4}])"},
        {"a section that is no object", R"(["a"])"},
        {"sections that are no list", R"({"title":"a"})"},
    };
    for (const Case& c : cases) {
        Json json = templateRecordJson(R"({"id":"1","name":"A"})");
        json["sections"] = templateRecordJson(c.sections);
        EXPECT_THROW(articleTemplateFromJson(json), JsonReadError) << c.what;
        // The spoiled template follows a good one. The page throws as a whole and does not return
        // the good template alone.
        const Json page = templatePage(Json::array({templateJson("ok"), json}), 2);
        EXPECT_THROW(templateListPageFromJson(page), JsonReadError) << c.what;
    }
    // Missing members of a template fall back to defaults, but one that is present with the wrong
    // type throws. A sort_order of "2" is not turned into a number, although a numeric id is
    // turned into text.
    for (const char* text : {R"({"id":"1","created_at":"yesterday"})", R"({"id":"1","name":3})",
                             R"({"id":"1","domain":"科技"})", R"({"id":"1","sort_order":"2"})"})
        EXPECT_THROW(articleTemplateFromJson(templateRecordJson(text)), JsonReadError) << text;
}

TEST_F(TemplateRecordsTest, KeywordsComeFromATextHoldingAListOrFromAListKeptWhole)
{
    struct Case {
        const char* member;
        const char* value;
        QStringList keywords;
    };
    // A text holding a list gives one keyword for each item, with every item turned into text: 1
    // becomes "1", null becomes "null", and an integer too large for 64 bits becomes "1e+20". A
    // real list gives a single keyword joined by commas, so ["a","b"] reads as "a,b". An empty
    // list, null, a number or no member gives none.
    const std::vector<Case> cases = {
        {"keywords", R"("[\"a\",\"b\"]")", {"a", "b"}},
        {"keywords", R"("[1,null]")", {"1", "null"}},
        {"keywords", R"("[{\"k\":1},[true]]")", {"{k: 1}", "[true]"}},
        {"keywords", R"("[\"a\",99999999999999999999]")", {"a", "1e+20"}},
        {"keywords", R"("[]")", {}},
        {"keywords", R"(["a","b"])", {"a,b"}},
        {"keywords", R"(["科技"])", {"科技"}},
        {"keywords", R"([])", {}},
        {"keywords", R"(null)", {}},
        {"keywords", R"(7)", {}},
        {nullptr, nullptr, {}},
    };
    for (const Case& c : cases) {
        const TemplateKeyPoint point = templateKeyPointFromJson(keyPointWith(c.member, c.value));
        EXPECT_EQ(point.keywords, c.keywords) << (c.value ? c.value : "no member");
        // Writing uses a real list, which the reader would join into one keyword. Several keywords
        // therefore do not survive being written and read again.
        EXPECT_EQ(templateKeyPointToJson(point)["keywords"], jsonTextList(c.keywords))
            << "written as a list of texts whatever the form read";
    }
}

TEST_F(TemplateRecordsTest, MetadataIsAnObjectOrATextHoldingOne)
{
    struct Case {
        const char* value;
        const char* metadata; // nullptr: none
    };
    const std::vector<Case> cases = {
        {R"("{\"level\":2,\"tags\":[\"x\"]}")", R"({"level":2,"tags":["x"]})"},
        {R"({"level":2})", R"({"level":2})"},
        {R"(null)", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Json section = templateRecordJson(R"({"title":"a","description":"b","points":[]})");
        if (c.value)
            section["metadata"] = templateRecordJson(c.value);
        const TemplateSection read = templateSectionFromJson(section);
        // The same object is read both as a section and as a key point. The key point reader does
        // not mind the additional points member, so one input checks the metadata rule for both
        // records.
        const TemplateKeyPoint point = templateKeyPointFromJson(section);
        if (!c.metadata) {
            EXPECT_FALSE(read.metadata) << (c.value ? c.value : "no member");
            EXPECT_FALSE(point.metadata);
            // Absent metadata is still written, as a null member.
            EXPECT_TRUE(templateSectionToJson(read)["metadata"].is_null());
            continue;
        }
        ASSERT_TRUE(read.metadata) << c.value;
        EXPECT_EQ(*read.metadata, templateRecordJson(c.metadata)) << c.value;
        ASSERT_TRUE(point.metadata);
        EXPECT_EQ(*point.metadata, templateRecordJson(c.metadata));
        EXPECT_EQ(templateSectionToJson(read)["metadata"], templateRecordJson(c.metadata)) << "written as an object";
    }
}

TEST_F(TemplateRecordsTest, TheCreateBodyHasNoIdsAndNoSubDomainOrTrack)
{
    ArticleTemplate fresh = articleTemplateFromJson(templateJson("new"));
    // Only the first point gets an example, so the body shows a given value and an absent one side
    // by side.
    fresh.sections[0].points[0].example = QStringLiteral("例");
    const Json body = templateCreateBody(fresh);

    // The template has an id, yet the create body leaves it out, together with the ids of its
    // sections and points.
    EXPECT_EQ(templateKeysOf(body), (std::vector<std::string>{"name", "description", "icon", "domain_id", "sections"}));
    EXPECT_EQ(body["domain_id"], "d1");
    const Json& section = body["sections"][0];
    // The points come last in a request body, whereas toJson puts them before sort_order. The two
    // orders are checked separately.
    EXPECT_EQ(templateKeysOf(section), (std::vector<std::string>{"title", "description", "example", "is_required",
                                                                 "sort_order", "metadata", "points"}));
    EXPECT_EQ(section["metadata"], templateRecordJson(R"({"tone":"轻松"})"));
    ASSERT_EQ(section["points"].size(), 2u);
    EXPECT_EQ(templateKeysOf(section["points"][0]),
              (std::vector<std::string>{"title", "description", "example", "keywords", "is_required", "sort_order",
                                        "metadata"}));
    EXPECT_EQ(section["points"][0]["example"], "例");
    EXPECT_EQ(section["points"][0]["keywords"], templateRecordJson(R"(["背景","现状"])"));
    EXPECT_TRUE(section["points"][1]["example"].is_null()) << "absent values are null";
    EXPECT_TRUE(section["points"][1]["metadata"].is_null());
    EXPECT_EQ(section["points"][1]["keywords"], Json::array()) << "keywords are always a list";
    EXPECT_EQ(section["points"][1]["sort_order"], 1);
    EXPECT_EQ(section["points"][1]["is_required"], true);
}

TEST_F(TemplateRecordsTest, TheUpdateBodyCarriesTheTemplateAndPointIdsButNoSectionIds)
{
    const Json body = templateUpdateBody(articleTemplateFromJson(templateJson("t9")));

    // Compared with the create body, the id is added and domain_id is gone, so an update sends no
    // change of domain.
    EXPECT_EQ(templateKeysOf(body), (std::vector<std::string>{"id", "name", "description", "icon", "sections"}));
    EXPECT_EQ(body["id"], "t9");
    const Json& section = body["sections"][0];
    EXPECT_EQ(templateKeysOf(section), (std::vector<std::string>{"title", "description", "example", "is_required",
                                                                 "sort_order", "metadata", "points"}));
    ASSERT_EQ(section["points"].size(), 2u);
    // Each point keeps its id in front of the fields that the create body has, while the section
    // around it carries none.
    for (const Json& point : section["points"])
        EXPECT_EQ(templateKeysOf(point), (std::vector<std::string>{"id", "title", "description", "example",
                                                                   "keywords", "is_required", "sort_order",
                                                                   "metadata"}));
    EXPECT_EQ(section["points"][0]["id"], "t9-p1");
    EXPECT_EQ(section["points"][1]["id"], "t9-p2");
}

TEST_F(TemplateRecordsTest, ToJsonWritesTheSeventeenKeysInFieldOrderAndReadsBack)
{
    Json source = templateJson("t1");
    // One keyword each: a list of several reads back as one joined keyword.
    source["sections"][0]["points"][0]["keywords"] = "[\"背景\"]";
    // The domain comes without sub_domains and still has to read, be written and read back.
    source["domain"] = templateRecordJson(R"({"id":"d1","name":"科技","created_at":"2024-01-02T03:04:05Z"})");
    const ArticleTemplate read = articleTemplateFromJson(source);
    const Json written = read.toJson();

    EXPECT_EQ(templateKeysOf(written),
              (std::vector<std::string>{"id", "name", "description", "icon", "domain_id", "sub_domain_id", "track_id",
                                        "is_custom", "user_id", "original_id", "is_enabled", "sort_order",
                                        "creation_count", "created_at", "updated_at", "sections", "domain"}));
    // The source has whole seconds, 08:30:00Z, and the written form adds the milliseconds.
    EXPECT_EQ(written["created_at"], "2024-05-01T08:30:00.000Z");
    EXPECT_EQ(templateKeysOf(written["sections"][0]),
              (std::vector<std::string>{"id", "title", "description", "example", "is_required", "points",
                                        "sort_order", "metadata"}));
    EXPECT_EQ(written["domain"]["name"], "科技");

    const ArticleTemplate again = articleTemplateFromJson(written);
    // The JSON forms are compared and not the records, because sections read separately hold
    // different point lists and so would never be equal.
    EXPECT_EQ(again.toJson(), written) << "what is written reads back the same";

    ArticleTemplate withoutDomain = read;
    // Clearing the domain keeps its key in the output, with null as the value, so the number of
    // keys stays the same.
    withoutDomain.domain = {};
    EXPECT_TRUE(withoutDomain.toJson()["domain"].is_null());
}

TEST_F(TemplateRecordsTest, ATemplateMadeInTheAppHasItsDefaults)
{
    const ArticleTemplate made;
    // A template made in code starts with "0" for the sub-domain and the track, whereas one read
    // from JSON without these members has empty texts.
    EXPECT_EQ(made.subDomainId, "0");
    EXPECT_EQ(made.trackId, "0");
    EXPECT_EQ(made.creationCount, 0);
    EXPECT_FALSE(made.domain.hasValue());

    struct Case {
        const char* id;
        bool isNew;
    };
    // Both an empty id and the word "new" mark a template as not yet saved. "0" does not, even
    // though it is the default of other id fields.
    for (const Case& c : {Case{"", true}, Case{"new", true}, Case{"0", false}, Case{"t1", false}}) {
        ArticleTemplate t;
        t.id = QString::fromUtf8(c.id);
        EXPECT_EQ(t.isNew(), c.isNew) << c.id;
    }
}

TEST_F(TemplateRecordsTest, TheListQueryNamesOnlyWhatItHolds)
{
    struct Case {
        const char* what;
        Nullable<QString> subDomainId;
        Nullable<QString> trackId;
        std::vector<std::pair<QString, QString>> parameters;
    };
    // What counts is whether a value is held, not whether it is empty. No track leaves the
    // parameter out, while a held but empty QString() is sent as an empty track_id.
    const std::vector<Case> cases = {
        {"no sub-domain, no track", {}, {}, {{"domain_id", "d1"}, {"page", "1"}, {"page_size", "20"}}},
        {"no sub-domain, an empty track",
         {},
         QString(),
         {{"domain_id", "d1"}, {"track_id", ""}, {"page", "1"}, {"page_size", "20"}}},
        {"both",
         QStringLiteral("s2"),
         QStringLiteral("t3"),
         {{"domain_id", "d1"}, {"sub_domain_id", "s2"}, {"track_id", "t3"}, {"page", "1"}, {"page_size", "20"}}},
    };
    for (const Case& c : cases) {
        TemplateListQuery query;
        query.domainId = QStringLiteral("d1");
        query.subDomainId = c.subDomainId;
        query.trackId = c.trackId;
        query.page = 1;
        query.pageSize = 20;
        const OrderedMap<QString, QString> parameters = templateListQueryToParameters(query);
        // Copied into a vector so that the comparison covers the order of the parameters as well
        // as their content.
        const std::vector<std::pair<QString, QString>> got(parameters.begin(), parameters.end());
        EXPECT_EQ(got, c.parameters) << c.what;
    }
}

TEST_F(TemplateRecordsTest, TheListPageReadsTotalAndTemplatesInOrder)
{
    // A missing or null total reads as 0 and missing or null templates as an empty list, so an
    // empty object is a valid page.
    for (const char* empty : {R"({})", R"({"templates":[]})", R"({"templates":null,"total":null})"}) {
        const TemplateListPage page = templateListPageFromJson(templateRecordJson(empty));
        EXPECT_EQ(page.total, 0) << empty;
        EXPECT_TRUE(page.templates.isEmpty()) << empty;
    }

    // The total is far larger than the three templates on the page, which shows that it is taken
    // from the reply and not counted from the list.
    const TemplateListPage page = templateListPageFromJson(templatePage(templateList("t", 1, 3), 42));
    EXPECT_EQ(page.total, 42);
    ASSERT_EQ(page.templates.size(), 3);
    EXPECT_EQ(page.templates[0].id, "t1");
    EXPECT_EQ(page.templates[2].id, "t3");

    // Wrong types throw where missing members do not, and the page itself has to be an object:
    // neither a bare list nor null passes as an empty page.
    for (const char* bad : {R"({"templates":{}})", R"({"templates":"t1"})", R"({"templates":[1]})",
                            R"({"total":"3"})", R"([])", R"(null)"})
        EXPECT_THROW(templateListPageFromJson(templateRecordJson(bad)), JsonReadError) << bad;
}

TEST_F(TemplateRecordsTest, ACopiedSectionReplacesOnlyWhatIsGiven)
{
    const TemplateSection section = articleTemplateFromJson(templateJson("t1")).sections[0];

    // Only the members named in the changes are replaced. The rest are compared one by one,
    // because a whole-record comparison would fail on the new title anyway.
    const TemplateSection renamed = copyTemplateSection(section, {.title = QStringLiteral("新标题"), .sortOrder = 4});
    EXPECT_EQ(renamed.title, "新标题");
    EXPECT_EQ(renamed.sortOrder, 4);
    EXPECT_EQ(renamed.id, section.id);
    EXPECT_EQ(renamed.description, section.description);
    EXPECT_EQ(renamed.example, section.example);
    EXPECT_EQ(renamed.isRequired, section.isRequired);
    EXPECT_EQ(renamed.metadata, section.metadata);
    EXPECT_EQ(renamed.points.size(), section.points.size());

    TemplateSection optional = section;
    // Set to false because a missing is_required reads as true. A copy that fell back to the
    // default and did not keep the value would go unnoticed with true.
    optional.isRequired = false;
    // An empty points list that is given counts as a change and clears the points. Leaving points
    // out, as in the copy above, keeps them.
    const TemplateSection kept = copyTemplateSection(optional, {.id = QStringLiteral("s9"), .points = QList<TemplateKeyPoint>()});
    EXPECT_EQ(kept.id, "s9");
    EXPECT_TRUE(kept.points.isEmpty());
    EXPECT_FALSE(kept.isRequired) << "is_required is always kept";
    EXPECT_EQ(kept.metadata, section.metadata) << "metadata is always kept";
    EXPECT_EQ(copyTemplateSection(section, {}).example, section.example) << "no example given keeps the example";
}

TEST_F(TemplateRecordsTest, SectionsCompareTheirKeyPointsByIdentityAndIgnoreMetadata)
{
    const Json json = templateJson("t1")["sections"][0];
    const TemplateSection section = templateSectionFromJson(json);

    // A plain copy still refers to the same points list, so the metadata set next is the only
    // difference between the two sections.
    TemplateSection otherMetadata = section;
    otherMetadata.metadata = makeRef<Json>(templateRecordJson(R"({"tone":"严肃"})"));
    EXPECT_EQ(otherMetadata, section) << "metadata takes no part";
    // Equal sections must have equal hashes, or hashed containers would treat them as different.
    // Metadata therefore has to stay out of the hash as well.
    EXPECT_EQ(hashValue(otherMetadata), hashValue(section));

    // Reading the same JSON twice gives equal content in two separate lists, which is enough to
    // make the sections unequal. Giving the second one the first one's list makes them equal
    // again, so the list is the only thing that set them apart.
    const TemplateSection readAgain = templateSectionFromJson(json);
    EXPECT_NE(readAgain, section) << "equal key points in another list are another list";
    EXPECT_EQ(copyTemplateSection(readAgain, {.points = section.points}), section);

    struct Case {
        const char* what;
        TemplateSectionChanges changes;
    };
    // Each case changes one compared field. The copies keep the original points list, and that
    // matters: with a new list every one of these checks would pass without the field being
    // compared at all.
    const std::vector<Case> cases = {
        {"id", {.id = QStringLiteral("x")}},
        {"title", {.title = QStringLiteral("x")}},
        {"description", {.description = QStringLiteral("x")}},
        {"example", {.example = QStringLiteral("x")}},
        {"sort order", {.sortOrder = 9}},
    };
    for (const Case& c : cases)
        EXPECT_NE(copyTemplateSection(section, c.changes), section) << c.what;
    TemplateSection optional = section;
    // Copying with changes always keeps is_required, so this field is altered directly on a copy
    // of the record.
    optional.isRequired = false;
    EXPECT_NE(optional, section) << "is_required";
}
