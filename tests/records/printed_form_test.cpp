/*
 * Checks the text that toString() gives for numbers, containers, enums, records and unions, and
 * that the debug and standard streams show the same form. Most checks are rows of one table, each
 * pairing a text made while the table is built with the text expected, and a single parameterised
 * test compares the two. The types come from the sample records, apart from a few defined here
 * that write their own form or have none.
 */
#include "records/printed_form.h"
#include "sample_records.h"

#include <gtest/gtest.h>

#include <QtCore/QSize>

#include <cmath>
#include <limits>

namespace mofan {
namespace {

// Has neither a toString() nor a registration, so it shows the fallback text. That text includes
// the anonymous namespace, so moving the type would change what the table must expect.
struct NoPrintedForm {
    int x = 0;
};

struct BadRequestException {
    QString message;
    qint64 errorCode = 0;
    Json data;
    QString toString() const
    {
        // The message follows the type name without a label and the other fields follow with
        // theirs, as in "BadRequestException: bad, errorCode: 1, data: {k: null}".
        return errorForm("BadRequestException", message, field("errorCode", errorCode), field("data", data));
    }
};

struct EmojiEntry {
    QString name;
    QString emoji;
    // The labels are given by hand, so they can differ from the member names: name prints as
    // "Name". No type name or parentheses surround them.
    QString toString() const { return unnamedForm(field("Name", name), field("Emoji", emoji)); }
};

struct QuickCreateTaskController {
    Nullable<QString> value;
    // Prints the value without a label, and an absent one as null:
    // "QuickCreateTaskController(null)".
    QString toString() const { return oneValueForm("QuickCreateTaskController", value); }
};

struct Case {
    const char* what;
    QString printed;
    QString expected;
};

// GoogleTest finds this function through the namespace of Case and uses it to describe a
// parameter, so a failing row shows its short description.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class PrintedForm : public testing::TestWithParam<Case> {};

TEST_P(PrintedForm, MatchesTheSystemForm)
{
    // Both sides become std::string so that a mismatch is reported as readable text.
    EXPECT_EQ(GetParam().printed.toStdString(), GetParam().expected.toStdString());
}

// The members go in as z, then a, so a printer that sorted them would be noticed. The data also
// mixes an integer with a whole real, which must print as 1 and 2.0.
Json sampleData()
{
    Json data = Json::object();
    data["z"] = 1;
    data["a"] = Json::array({"x", 2.0});
    return data;
}

// Sorting by key would put alpha first, and so would moving a key to the end when it is written
// again. The expected "{zeta: 3, alpha: 2}" rules out both.
OrderedMap<QString, qint64> insertionOrderedMap()
{
    OrderedMap<QString, qint64> m;
    m.insert("zeta", 1);
    m.insert("alpha", 2);
    m.insert("zeta", 3); // keeps its first place
    return m;
}

// Several rows use this one reference, as the success side of a result and as a union's payload.
// The expected texts show the record behind it, "UserInfo(uuid: u-1, username: li)", not a
// pointer.
const auto user = makeRef<UserInfo>(UserInfo{"u-1", "li"});

// Rows are numbered by position in the test names, so a row inserted in the middle renumbers those
// after it. Several come in pairs that differ in one point: an absent list against an empty one, a
// filled password against an empty one, a real against an integer. The row with the name "a, b:
// c)" fixes that texts are neither quoted nor escaped, so a printed form cannot be reliably split
// back into fields. Reals print with a fraction even when whole, but 1e21 switches to the exponent
// form "1e+21".
INSTANTIATE_TEST_SUITE_P(
    Records, PrintedForm,
    testing::Values(
        Case{"empty list state", toString(ViewsState{{}, true}), "ViewsState(views: [], hasMore: true)"},
        Case{"union variant with fields", toString(PlatformEvent::deletePlatform("12", 1)),
             "PlatformEvent.deletePlatform(id: 12, page: 1)"},
        Case{"variant without fields", toString(QRCodeState::initial()), "QRCodeState.initial()"},
        Case{"empty text prints nothing after the label", toString(SettingsUserEventUpdateUserName{""}),
             "SettingsUserEvent.updateUserName(name: )"},
        Case{"whole real keeps a fraction", toString(HomeSettingEventCheckScreenSize{5}),
             "HomeSettingEvent.checkScreenSize(screenWidthPx: 5.0)"},
        Case{"half", toString(0.5), "0.5"},
        Case{"large real", toString(1e21), "1e+21"},
        Case{"negative zero", toString(-0.0), "-0.0"},
        Case{"infinity", toString(std::numeric_limits<double>::infinity()), "inf"},
        Case{"not a number", toString(std::nan("")), "nan"},
        Case{"integers never show a fraction", toString(ViewMedia{"m", -3}), "ViewMedia(id: m, sortOrder: -3)"},
        Case{"absent list prints null", toString(ViewEntity{"1", "doc", 0, {}}),
             "ViewEntity(id: 1, name: doc, coverType: 0, viewMedia: null)"},
        Case{"empty list prints brackets", toString(ViewEntity{"1", "doc", 0, QList<ViewMedia>{}}),
             "ViewEntity(id: 1, name: doc, coverType: 0, viewMedia: [])"},
        Case{"nested records print in full",
             toString(ViewsState{{ViewEntity{"1", "a, b: c)", 1, QList<ViewMedia>{{"m", 2}}}}, false}),
             "ViewsState(views: [ViewEntity(id: 1, name: a, b: c), coverType: 1, viewMedia: "
             "[ViewMedia(id: m, sortOrder: 2)])], hasMore: false)"},
        Case{"password masked", toString(SignInEventPasswordChanged{"hunter2"}),
             "SignInEvent.passwordChanged(password: ******)"},
        Case{"empty password masked too", toString(SignInEventPasswordChanged{""}),
             "SignInEvent.passwordChanged(password: ******)"},
        Case{"keyword field prints without underscore", toString(ViewXhsEntity{"x", true}),
             "ViewXhsEntity(id: x, public: true)"},
        Case{"map in insertion order", toString(insertionOrderedMap()), "{zeta: 3, alpha: 2}"},
        Case{"set in insertion order", toString(OrderedSet<QString>{"b", "a", "b"}), "{b, a}"},
        Case{"nullable and optional differ",
             toString(SignInState{"e@x", "pw", {}, {}}),
             "SignInState(email: e@x, password: ******, passwordError: None, successOrFail: None)"},
        Case{"optional result holding a success",
             toString(SignInState{"e@x", "", Option<QString>::some("short"),
                                  Option<Either<Ref<ApiFailure>, Ref<UserInfo>>>::some(user)}),
             "SignInState(email: e@x, password: ******, passwordError: Some(short), "
             "successOrFail: Some(Right(UserInfo(uuid: u-1, username: li))))"},
        Case{"failure side", toString(Either<ApiFailure, qint64>::left(ApiFailure{"boom"})),
             "Left(ApiFailure(message: boom))"},
        Case{"success side", toString(Either<ApiFailure, double>(2.0)), "Right(2.0)"},
        Case{"empty reference", toString(UserState{}), "UserState(power: null)"},
        Case{"enum", toString(TaskStatus::inProgress), "TaskStatus.inProgress"},
        Case{"enum inside a record", toString(ScheduledTaskRow{"t", TaskStatus::failed}),
             "ScheduledTaskRow(id: t, status: TaskStatus.failed)"},
        Case{"keyword enum value", toString(OptionAction::delete_), "OptionAction.delete"},
        Case{"untyped map in member order, texts unquoted",
             toString(ViewsEventUpdateView{"v", sampleData()}),
             "ViewsEvent.updateView(viewEntity: v, data: {z: 1, a: [x, 2.0]})"},
        Case{"two types print as AuthState", toString(AuthBlocState{true}), "AuthState(authorize: true)"},
        Case{"and the union variant", toString(AuthState::authenticated(user)),
             "AuthState.authenticated(userProfile: UserInfo(uuid: u-1, username: li))"},
        Case{"union variant of the other AuthState", toString(AuthState::initial()), "AuthState.initial()"},
        Case{"error form",
             toString(BadRequestException{"bad", 1, Json{{"k", nullptr}}}),
             "BadRequestException: bad, errorCode: 1, data: {k: null}"},
        Case{"form without type name", toString(EmojiEntry{"smile", "😀"}), "Name: smile, Emoji: 😀"},
        Case{"one unlabelled value", toString(QuickCreateTaskController{{}}), "QuickCreateTaskController(null)"},
        Case{"value record uses its registration",
             toString(VirtualMemberState(true, {}, {"a"}, {}, 2)),
             "VirtualMemberState(isLoading: true, errorMessage: null, members: [a], pendingOperations: {}, "
             "currentPage: 2.0)"},
        Case{"toolkit value in its own form", toString(QSize(3, 4)), "QSize(3, 4)"},
        Case{"type without printed form", toString(NoPrintedForm{}), "Instance of '(anonymous namespace)::NoPrintedForm'"}));

TEST(PrintedFormStreams, QDebugAndStdStreamShowThePrintedForm)
{
    QString logged;
    // The temporary QDebug is gone by the end of this statement, so the text is complete when it
    // is read. QDebug puts a space after what it writes, hence the trimming below.
    QDebug(&logged) << PlatformEvent::deletePlatform("7", 2);
    EXPECT_EQ(logged.trimmed().toStdString(), "PlatformEvent.deletePlatform(id: 7, page: 2)");

    std::ostringstream os;
    // A scoped enum has no stream output of its own, so this also shows that registered enums can
    // be streamed, with their type name in front.
    os << ViewsState{{}, false} << " " << TaskStatus::paused;
    EXPECT_EQ(os.str(), "ViewsState(views: [], hasMore: false) TaskStatus.paused");
}

} // namespace
} // namespace mofan
