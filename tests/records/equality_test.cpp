/*
 * Pins down how record values compare, hash and print, using plain records, unions, Either, Json
 * members and ValueRecord subclasses. Pairs expected to be fully equal mostly go through
 * expectEqualAndSameHash, which ties ==, != and std::hash together. Pairs expected to differ are
 * usually checked with == alone, because unequal values may still share a hash. Each test builds
 * its own values, so the tests do not depend on their order.
 */
#include "sample_records.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <cmath>
#include <unordered_set>

namespace mofan {
namespace {

// Equal values must hash alike; checked wherever a test expects equality.
template <class T>
void expectEqualAndSameHash(const T& a, const T& b)
{
    // The two texts are built only when the check fails, but a type passed here still needs a
    // toString that accepts it, or the template does not compile.
    EXPECT_TRUE(a == b) << toString(a).toStdString() << " vs " << toString(b).toStdString();
    EXPECT_FALSE(a != b);
    EXPECT_EQ(std::hash<T>()(a), std::hash<T>()(b));
}

TEST(RecordEquality, RealsFollowTheSystemRule)
{
    // By the IEEE rule NaN differs from itself, so comparing the raw doubles would make a record
    // unequal to its own copy. The records count NaN as equal to NaN, and must therefore hash it
    // alike too.
    const double nan = std::nan("");
    expectEqualAndSameHash(HomeSettingEventCheckScreenSize{nan}, HomeSettingEventCheckScreenSize{nan});
    // The two zeros are equal but differ in their sign bit, so a hash over the raw bytes would
    // break the rule that equal values hash alike.
    expectEqualAndSameHash(HomeSettingEventCheckScreenSize{0.0}, HomeSettingEventCheckScreenSize{-0.0});
    const HomeSettingEventCheckScreenSize self{nan};
    EXPECT_TRUE(self == self);
    EXPECT_FALSE((HomeSettingEventCheckScreenSize{1.0} == HomeSettingEventCheckScreenSize{1.5}));
}

TEST(RecordEquality, ListsCompareByContentInOrder)
{
    const ViewEntity a{"1", "a", 0, {}};
    const ViewEntity b{"2", "b", 0, {}};
    // The right-hand list holds a newly built entity instead of a copy of a, so the match has to
    // come from the fields.
    expectEqualAndSameHash(ViewsState{{a, b}, true}, ViewsState{{ViewEntity{"1", "a", 0, {}}, b}, true});
    EXPECT_FALSE((ViewsState{{a, b}, true} == ViewsState{{b, a}, true}));
    EXPECT_FALSE((ViewsState{{a}, true} == ViewsState{{a}, false}));
    // absent versus empty list
    EXPECT_FALSE((ViewEntity{"1", "a", 0, {}} == ViewEntity{"1", "a", 0, QList<ViewMedia>{}}));
}

TEST(RecordEquality, MapsAndSetsIgnoreInsertionOrderButPrintIt)
{
    UserResourceState one;
    one.hasMoreMap.insert("image", true);
    one.hasMoreMap.insert("video", false);
    one.selectedResources.insert("a");
    one.selectedResources.insert("b");
    UserResourceState two;
    two.hasMoreMap.insert("video", false);
    two.hasMoreMap.insert("image", true);
    two.selectedResources.insert("b");
    two.selectedResources.insert("a");

    expectEqualAndSameHash(one, two);
    // The text follows insertion order: one prints image before video, two the reverse. Equal
    // records can thus print differently, so texts are no substitute for ==.
    EXPECT_NE(toString(one), toString(two));

    // The key is already there, so this replaces false with true. Both maps keep the same keys and
    // only one value differs.
    two.hasMoreMap.insert("video", true);
    EXPECT_FALSE(one == two);
}

TEST(RecordEquality, NullableAndOptionFieldsCompareByPresenceThenValue)
{
    UserResourceState a;
    UserResourceState b;
    // Assigning a null QString still makes the field present, holding an empty text, while a.query
    // has no value at all.
    b.query = QString();
    EXPECT_FALSE(a == b); // absent versus empty text
    a.query = QString();
    expectEqualAndSameHash(a, b);

    SignInState s1{"e", "p", {}, {}};
    SignInState s2{"e", "p", Option<QString>::some("too short"), {}};
    EXPECT_FALSE(s1 == s2);
    EXPECT_FALSE((SignInState{"e", "p", {}, {}} == SignInState{"e", "q", {}, {}})); // masked but compared
}

TEST(RecordEquality, UnionVariantsAreDistinctTypes)
{
    expectEqualAndSameHash(QRCodeState::initial(), QRCodeState::initial());
    EXPECT_FALSE(QRCodeState::initial() == QRCodeState::loading());
    // Both variants carry the same "x", so only the variant itself can tell them apart.
    EXPECT_FALSE(QRCodeState::loaded("x") == QRCodeState::error("x"));
    expectEqualAndSameHash(QRCodeState::loaded("x"), QRCodeState::loaded("x"));
    EXPECT_FALSE(QRCodeState::loaded("x") == QRCodeState::loaded("y"));

    // Overload resolution prefers the two typed lambdas for their own variants; the generic one
    // takes whatever is left, here the initial state.
    const auto describe = [](const QRCodeState& s) {
        return s.match([](const QRCodeStateLoaded& l) { return l.qrCodeUrl; },
                       [](const QRCodeStateError& e) { return "error " + e.message; },
                       [](const auto&) { return QString("other"); });
    };
    EXPECT_EQ(describe(QRCodeState::loaded("u")), "u");
    EXPECT_EQ(describe(QRCodeState::error("m")), "error m");
    EXPECT_EQ(describe(QRCodeState::initial()), "other");
}

TEST(RecordEquality, SameVariantNameInTwoUnionsNeverMeets)
{
    // Different C++ types: comparing them does not even compile, and their hashes differ.
    static_assert(!std::equality_comparable_with<SignInEventEmailChanged, SignUpEventEmailChanged>);
    // Both events hold the same text, so the hashes can differ only if the record type takes part
    // in them.
    EXPECT_NE(hashValue(SignInEventEmailChanged{"a@b"}), hashValue(SignUpEventEmailChanged{"a@b"}));
}

TEST(RecordEquality, IdentityFieldsCompareByAddress)
{
    const auto balance = makeRef<UserInfo>(UserInfo{"u", "n"});
    // Same content as balance but a separate object. States holding the two are unequal, yet print
    // alike, because the text shows the content and not the address.
    const auto lookalike = makeRef<UserInfo>(UserInfo{"u", "n"});
    expectEqualAndSameHash(UserState{balance}, UserState{balance});
    EXPECT_FALSE(UserState{balance} == UserState{lookalike});
    EXPECT_EQ(toString(UserState{balance}), toString(UserState{lookalike}));

    const auto failure = makeRef<ApiFailure>(ApiFailure{"boom"});
    // Puts the reference inside an Option and an Either, so comparison by address has to hold
    // through both layers.
    const auto login = [](Ref<ApiFailure> f) {
        return QRCodeState::login(Option<Either<Ref<ApiFailure>, Ref<UserInfo>>>::some(std::move(f)));
    };
    EXPECT_TRUE(login(failure) == login(failure));
    EXPECT_FALSE(login(failure) == login(makeRef<ApiFailure>(ApiFailure{"boom"})));
}

TEST(RecordEquality, EitherComparesSideThenValue)
{
    using R = Either<QString, qint64>;
    // The plain constructor picks the side from the argument's type. With the same type on both
    // sides, as in the qint64 pair below, left and right have to be named.
    expectEqualAndSameHash(R(qint64(3)), R::right(3));
    expectEqualAndSameHash(R(QString("x")), R::left("x"));
    EXPECT_FALSE(R::right(3) == R::right(4));
    EXPECT_FALSE((Either<qint64, qint64>::left(3) == Either<qint64, qint64>::right(3)));
    // Only the handler for the held side may supply the result: 3 * 2 gives 6, while the left
    // handler would give -1.
    EXPECT_EQ(R::right(3).fold([](const QString&) { return -1LL; }, [](qint64 v) { return v * 2; }), 6);
    EXPECT_TRUE(R::left("f").isLeft());
    EXPECT_EQ(R::left("f").failure(), "f");
}

TEST(RecordEquality, UntypedJsonFieldsCompareDeeply)
{
    const Json a = Json::parse(R"({"n": 1, "list": [1, {"x": 0.0}], "s": "t"})");
    const Json b = Json::parse(R"({"s": "t", "list": [1.0, {"x": -0.0}], "n": 1.0})");
    const Json c = Json::parse(R"({"s": "t", "list": [{"x": 0.0}, 1], "n": 1})");
    // Neither member order nor integer versus real counts, at any depth: b has n as 1.0 and a
    // nested -0.0, and still equals a. In c the list elements are swapped, and that does count.
    expectEqualAndSameHash(ViewsEventUpdateView{"v", a}, ViewsEventUpdateView{"v", b});
    EXPECT_FALSE((ViewsEventUpdateView{"v", a} == ViewsEventUpdateView{"v", c}));
    EXPECT_FALSE(jsonEqual(Json::array(), Json::object()));
    // The integer is 2^53 + 1, which a double cannot hold. Converting it to double first would
    // round it to the real on the right and wrongly report equality.
    EXPECT_FALSE(jsonEqual(Json(9007199254740993LL), Json(9007199254740992.0)));
    EXPECT_TRUE(jsonEqual(Json(std::uint64_t(5)), Json(5)));
    EXPECT_EQ(jsonHash(Json(std::uint64_t(5))), jsonHash(Json(5.0)));
}

TEST(RecordEquality, OwnEqualityAndHashAreUsedWhereGiven)
{
    const ShortcutEntry ab{"A", "B"};
    const ShortcutEntry ba{"B", "A"};
    EXPECT_FALSE(ab == ba);
    // The entry's own hash ignores which text is key and which is command. Unequal values may
    // share a hash, so this agrees with the inequality above.
    EXPECT_EQ(hashValue(ab), hashValue(ba));
    EXPECT_EQ(std::hash<ShortcutEntry>()(ab), ab.hashCode());
    EXPECT_EQ(toString(ab), "ShortcutEntry(key: A, command: B)");
    // inside a list the entries' own hash takes part
    EXPECT_EQ(hashValue(QList<ShortcutEntry>{ab}), hashValue(QList<ShortcutEntry>{ba}));
}

TEST(RecordEquality, RecordsWorkInUnorderedContainers)
{
    std::unordered_set<QRCodeState> states{QRCodeState::initial(), QRCodeState::loaded("a")};
    EXPECT_TRUE(states.contains(QRCodeState::loaded("a")));
    EXPECT_FALSE(states.contains(QRCodeState::loading()));
    // QSet finds its hash function through Qt's own lookup, a different route from the
    // std::unordered_set above.
    QSet<ViewMedia> media{ViewMedia{"m", 1}};
    EXPECT_TRUE(media.contains(ViewMedia{"m", 1}));
}

TEST(ValueRecordEquality, SameTypeAndEqualPropsOnly)
{
    const PlannedVirtualHuman a("s", Json{{"age", 30}, {"name", "x"}});
    const PlannedVirtualHuman b("s", Json{{"name", "x"}, {"age", 30.0}});
    expectEqualAndSameHash(a, b);
    EXPECT_EQ(a.hashCode(), b.hashCode());

    const TopicRecommendationError other("s", Json{{"age", 30}, {"name", "x"}});
    // Through base references both operands have the same static type, so the comparison has to
    // look at the actual type of each object.
    const ValueRecord& ra = a;
    const ValueRecord& ro = other;
    EXPECT_FALSE(ra == ro); // equal props, another type
    EXPECT_NE(ra.hashCode(), ro.hashCode());
    EXPECT_FALSE((a == PlannedVirtualHuman("s", Json{{"age", 31}, {"name", "x"}})));
}

TEST(ValueRecordEquality, BaseStateFamily)
{
    const VirtualMemberState a(false, QString("oops"), {"m1", "m2"}, {{"k", Json(1)}}, 0.0);
    expectEqualAndSameHash(a, VirtualMemberState(false, QString("oops"), {"m1", "m2"}, {{"k", Json(1.0)}}, -0.0));
    EXPECT_FALSE(a == withErrorMessage(a, {}));
    // Setting a message and then clearing it must leave no trace compared with clearing it
    // directly.
    expectEqualAndSameHash(withErrorMessage(a, {}), withErrorMessage(withErrorMessage(a, QString("x")), {}));
    EXPECT_FALSE(a == VirtualMemberState(false, QString("oops"), {"m2", "m1"}, {{"k", Json(1)}}, 0.0));

    // A plain BaseState never equals a derived state holding the same two fields.
    const BaseState base(false, QString("oops"));
    const BaseState& derivedAsBase = a;
    EXPECT_FALSE(base == derivedAsBase);
    expectEqualAndSameHash(base, BaseState(false, QString("oops")));
    EXPECT_EQ(toString(base), "BaseState(isLoading: false, errorMessage: oops)");
}

QCoro::Task<Either<ApiFailure, ViewsState>> loadViews(bool fail)
{
    // The type of the returned value picks the side: ApiFailure becomes Left and ViewsState
    // becomes Right.
    if (fail)
        co_return ApiFailure{"offline"};
    co_return ViewsState{{}, true};
}

TEST(EitherInTasks, AwaitedResultsKeepTheirSide)
{
    const auto ok = QCoro::waitFor(loadViews(false));
    const auto failed = QCoro::waitFor(loadViews(true));
    EXPECT_EQ(toString(ok), "Right(ViewsState(views: [], hasMore: true))");
    EXPECT_EQ(toString(failed), "Left(ApiFailure(message: offline))");
}

} // namespace
} // namespace mofan
