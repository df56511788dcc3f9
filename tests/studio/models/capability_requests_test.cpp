// The capability requests and their checks, the page of a virtual human's
// capabilities as the server sends it, and the classification of a failed
// members load.
#include "studio/models/capability_requests.h"
#include "studio/models/members_error_info.h"

#include "studio/studio_test_env.h"

#include "core/api/service_error.h"
#include "core/api/transport_error.h"
#include "core/clock/time_limit.h"
#include "records/text.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Adds a builder of capability lists and a way to read the text of a failed check to the studio
// environment.
class CapabilityRequestsTest : public StudioTestEnv {
protected:
    // Objects with nothing but an id: items(3) gives c0, c1 and c2.
    static Json items(int count)
    {
        Json list = Json::array();
        for (int i = 0; i < count; ++i)
            list.push_back(Json{{"id", "c" + std::to_string(i)}});
        return list;
    }
    // Returns the text of a CapabilityRequestError; another kind of exception passes through and
    // fails the test.
    static QString checkFailure(const std::function<void()>& check)
    {
        try {
            check();
        } catch (const CapabilityRequestError& e) {
            return QString::fromUtf8(e.what());
        }
        // A null QString equals "" in the comparisons, so a check that passed reads as an empty
        // text.
        return {};
    }
};

TEST_F(CapabilityRequestsTest, TheQuerySendsThePageAndAlwaysTwenty)
{
    // The page size of 50 given here does not reach the query, which carries 20.
    const QueryParameters query = CapabilityListQuery{3, 50}.toQueryParameters();
    EXPECT_EQ(query.keys(), (std::vector<QString>{"page", "page_size"}));
    EXPECT_EQ(query.value("page"), "3");
    EXPECT_EQ(query.value("page_size"), "20");
}

TEST_F(CapabilityRequestsTest, APageTakesItsItemsAndCountsFromTheFirstUsableKey)
{
    // With the list alone, the total falls back to its length of 3, and the page, page size and
    // has-more flag take their defaults.
    const auto page = VirtualHumanSoftCapabilitiesResponse::fromJson(Json{{"items", items(3)}});
    EXPECT_EQ(page.capabilities.size(), 3);
    EXPECT_EQ(page.totalCount, 3);
    EXPECT_EQ(page.page, 0);
    EXPECT_EQ(page.pageSize, 20);
    EXPECT_FALSE(page.hasMore);

    // The key "capabilities" is present and wins although it holds an object, so the result is
    // empty and the two items are not used.
    EXPECT_TRUE(VirtualHumanSoftCapabilitiesResponse::fromJson(
                    Json{{"capabilities", Json::object()}, {"items", items(2)}})
                    .capabilities.isEmpty());
    // A count written as text is passed over: "5" is not taken, and the number 7 under the next
    // key is.
    EXPECT_EQ(VirtualHumanSoftCapabilitiesResponse::fromJson(
                  Json{{"items", items(5)}, {"total_count", "5"}, {"total", 7}})
                  .totalCount,
              7);
    // Without a usable number under either key, the five items are counted.
    EXPECT_EQ(VirtualHumanSoftCapabilitiesResponse::fromJson(Json{{"items", items(5)}, {"total_count", "5"}}).totalCount,
              5);
    // Only the JSON value true sets the flag; the text "true" and the number 1 read as false
    // without failing.
    EXPECT_FALSE(VirtualHumanSoftCapabilitiesResponse::fromJson(Json{{"has_more", "true"}}).hasMore);
    EXPECT_FALSE(VirtualHumanSoftCapabilitiesResponse::fromJson(Json{{"has_more", 1}}).hasMore);
    EXPECT_TRUE(VirtualHumanSoftCapabilitiesResponse::fromJson(Json{{"has_more", true}}).hasMore);
    // The page number is stricter than the total: text under current_page fails the read, and so
    // does a list entry that is not an object.
    EXPECT_THROW(VirtualHumanSoftCapabilitiesResponse::fromJson(Json{{"current_page", "1"}}), JsonReadError);
    EXPECT_THROW(VirtualHumanSoftCapabilitiesResponse::fromJson(Json{{"items", Json::array({1})}}), JsonReadError);
}

TEST_F(CapabilityRequestsTest, RequestChecksCollectEveryProblemBeforeSending)
{
    // The name of 2 characters just meets its lower bound and the empty description is accepted.
    // The prompt has 9 characters where 10 are needed and the category 51 where 50 are allowed, so
    // exactly these two complaints come back, joined by a full-width semicolon.
    const CreateCapabilityRequest create{"ab", "", "123456789", {}, QString(51, u'x'), {}};
    EXPECT_EQ(checkFailure([&] { checkCreateCapabilityRequest(create); }),
              "提示词(prompt)长度至少10字符；分类(category)长度不得超过50字符");

    UpdateCapabilityRequest update;
    update.prompt = QString();
    EXPECT_EQ(checkFailure([&] { checkUpdateCapabilityRequest(update); }), "") << "an empty prompt is no change";
    // An update in which nothing was set still writes its status, active by default.
    EXPECT_EQ(toUtf8(jsonToText(UpdateCapabilityRequest{}.toJson())), R"({"status":"active"})");

    UpdateCapabilityRequest full;
    full.name = QStringLiteral("名");
    full.description = QStringLiteral("述");
    full.status = CapabilityStatus::inactive;
    // The order of the keys is fixed by the writer: name was set first but comes last.
    EXPECT_EQ(toUtf8(jsonToText(full.toJson())), R"({"description":"述","status":"inactive","name":"名"})");
}

TEST_F(CapabilityRequestsTest, TheFormCountsCodePointsAndTheRequestCheckUtf16)
{
    CapabilityFormData blank;
    // Blanks alone count as no name.
    blank.name = QStringLiteral("   ");
    EXPECT_EQ(validateCapabilityForm(blank), QStringLiteral("请输入能力名称"));

    CapabilityFormData wide;
    // The character lies outside the basic plane and takes two UTF-16 units, so 60 of them give a
    // QString of size 120. That is within the form's limit by code points but beyond the request's
    // 100.
    for (int i = 0; i < 60; ++i)
        wide.name += QString::fromUcs4(U"\U0001F600", 1);
    // Eleven characters, enough for the prompt's minimum of 10, so the name is the one field that
    // can fail.
    wide.prompt = QStringLiteral("一个足够长的提示词内容");
    EXPECT_FALSE(validateCapabilityForm(wide)) << "60 code points pass the form";
    EXPECT_EQ(checkFailure([&] { checkCreateCapabilityRequest(buildCreateCapabilityRequest(wide)); }),
              "名称(name)长度需在2-100字符")
        << "120 UTF-16 units fail the request";
}

TEST_F(CapabilityRequestsTest, MembersErrorsAreClassifiedByTheirPrintedText)
{
    struct Case {
        // A pointer to the exception lets errors of different classes share one table and keep
        // their own type.
        std::exception_ptr error;
        MembersErrorType type;
        Nullable<std::int64_t> code;
        QString message;
    };
    // Type and code are found separately. "1500" contains 500 and so counts as a server error, but
    // has no code of its own, and "4000 fields" is a validation error in the same way. "502" gives
    // a code without a matching type. A TransportError stays a network error even when its text
    // begins with 403, though the code is still read.
    const Case cases[] = {
        {std::make_exception_ptr(ServiceError("403 forbidden")), MembersErrorType::permission, 403, "403 forbidden"},
        {std::make_exception_ptr(ServiceError("Unauthorized")), MembersErrorType::unknown, {}, "Unauthorized"},
        {std::make_exception_ptr(ServiceError("500")), MembersErrorType::server, 500, "500"},
        {std::make_exception_ptr(ServiceError("502")), MembersErrorType::unknown, 502, "502"},
        {std::make_exception_ptr(ServiceError("1500")), MembersErrorType::server, {}, "1500"},
        {std::make_exception_ptr(ServiceError("4000 fields")), MembersErrorType::validation, {}, "4000 fields"},
        {std::make_exception_ptr(ServiceError("Exception: inner")), MembersErrorType::unknown, {}, "Exception: inner"},
        {std::make_exception_ptr(TimeLimitError(30000)), MembersErrorType::network, {},
         "TimeoutException after 30000 ms: Future not completed"},
        {std::make_exception_ptr(TransportError("403 refused")), MembersErrorType::network, 403, "403 refused"},
    };
    for (const Case& c : cases) {
        const MembersErrorInfo info = MembersErrorInfo::fromError(c.error);
        EXPECT_EQ(info.type, c.type) << c.message.toStdString();
        EXPECT_EQ(info.code, c.code) << c.message.toStdString();
        EXPECT_EQ(info.message, c.message);
        EXPECT_FALSE(info.details);
    }
    // An absent detail is printed as null.
    EXPECT_EQ(toString(MembersErrorInfo::fromError(std::make_exception_ptr(ServiceError("403 forbidden")))),
              "MembersErrorInfo(type: MembersErrorType.permission, message: 403 forbidden, details: null, code: 403)");
}

} // namespace
