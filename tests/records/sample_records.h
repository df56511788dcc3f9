/*
 * Provides the enums, plain records, unions and value records that the tests print. A registration
 * macro after each type lists its fields or enumerators, and the expected texts follow that list
 * in content and order. The named variant of the macro sets a printed name that differs from the
 * C++ type. Unions wrap several records and offer one static function per variant, while value
 * records also list their fields through props().
 */
#pragma once
// Small records shaped like the application's, used by the records tests.
#include "records/base_state.h"
#include "records/enum.h"
#include "records/json.h"
#include "records/record.h"
#include "records/union.h"
#include "records/value_record.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace mofan {

enum class TaskStatus { scheduled, inProgress, completed, failed, paused, timeout, cancelled };
// C++ keeps no enumerator names at run time, so they are listed again here; an enumerator added
// above needs a place in this list too.
MOFAN_ENUM(TaskStatus, scheduled, inProgress, completed, failed, paused, timeout, cancelled)

enum class TaskType { contentCreation, dataAnalysis, design, research, development, marketing, other };
MOFAN_ENUM(TaskType, contentCreation, dataAnalysis, design, research, development, marketing, other)

enum class OptionAction { delete_, duplicate, color };
// delete is a C++ keyword, hence the trailing underscore, which the printed form drops:
// "OptionAction.delete".
MOFAN_ENUM(OptionAction, delete_, duplicate, color)

struct ViewMedia {
    QString id;
    qint64 sortOrder = 0;
};
// The order here is the order in the text: "ViewMedia(id: m, sortOrder: -3)".
MOFAN_RECORD(ViewMedia, id, sortOrder)

struct ViewEntity {
    QString id;
    QString name;
    qint64 coverType = 0;
    // Absent and empty are different values: without a list this prints null, with an empty one
    // [].
    Nullable<QList<ViewMedia>> viewMedia;
};
MOFAN_RECORD(ViewEntity, id, name, coverType, viewMedia)

struct ViewsState {
    QList<ViewEntity> views;
    bool hasMore = false;
};
MOFAN_RECORD(ViewsState, views, hasMore)

struct ViewXhsEntity {
    QString id;
    // The underscore avoids the C++ keyword and is left out of the text, which reads "public:
    // true".
    bool public_ = false;
};
MOFAN_RECORD(ViewXhsEntity, id, public_)

struct HomeSettingEventCheckScreenSize {
    // A real, so a width of 5 prints as 5.0, unlike the qint64 fields, which show no fraction.
    double screenWidthPx = 0;
};
MOFAN_RECORD_NAMED(HomeSettingEventCheckScreenSize, "HomeSettingEvent.checkScreenSize", screenWidthPx)

struct SignInEventPasswordChanged {
    // Prints as six asterisks whatever it holds, so "hunter2" and an empty password look the same
    // and not even the length shows.
    Secret password;
};
MOFAN_RECORD_NAMED(SignInEventPasswordChanged, "SignInEvent.passwordChanged", password)

struct SignInEventEmailChanged {
    QString email;
};
MOFAN_RECORD_NAMED(SignInEventEmailChanged, "SignInEvent.emailChanged", email)

struct SignUpEventEmailChanged {
    QString email;
};
// Has the same single field as the sign-in event above; only the type and the printed name tell
// the two apart.
MOFAN_RECORD_NAMED(SignUpEventEmailChanged, "SignUpEvent.emailChanged", email)

struct SettingsUserEventUpdateUserName {
    QString name;
};
MOFAN_RECORD_NAMED(SettingsUserEventUpdateUserName, "SettingsUserEvent.updateUserName", name)

// PlatformEvent union
struct PlatformEventInitial {
    QString page;
};
MOFAN_RECORD_NAMED(PlatformEventInitial, "PlatformEvent.initial", page)
struct PlatformEventDeletePlatform {
    QString id;
    // A number here, while the initial variant holds its page as text.
    qint64 page = 0;
};
MOFAN_RECORD_NAMED(PlatformEventDeletePlatform, "PlatformEvent.deletePlatform", id, page)

class PlatformEvent : public Union<PlatformEvent, PlatformEventInitial, PlatformEventDeletePlatform> {
public:
    using Union::Union;
    // The returned record turns into the union through the inherited constructors, so callers need
    // not name the variant's type.
    static PlatformEvent initial(QString page) { return PlatformEventInitial{std::move(page)}; }
    // The braces fill the fields in the order they are declared, so swapping id and page in the
    // record would break this line.
    static PlatformEvent deletePlatform(QString id, qint64 page) { return PlatformEventDeletePlatform{std::move(id), page}; }
};

// Identity-compared payloads.
struct UserInfo {
    QString uuid;
    QString username;
};
MOFAN_RECORD(UserInfo, uuid, username)

struct ApiFailure {
    QString message;
};
MOFAN_RECORD(ApiFailure, message)

// QRCodeState union
struct QRCodeStateInitial {};
// With no fields to list, only the name is given, and the text ends in empty parentheses:
// "QRCodeState.initial()".
MOFAN_RECORD_NAMED(QRCodeStateInitial, "QRCodeState.initial")
struct QRCodeStateLoading {};
MOFAN_RECORD_NAMED(QRCodeStateLoading, "QRCodeState.loading")
struct QRCodeStateLoaded {
    QString qrCodeUrl;
};
MOFAN_RECORD_NAMED(QRCodeStateLoaded, "QRCodeState.loaded", qrCodeUrl)
struct QRCodeStateError {
    QString message;
};
MOFAN_RECORD_NAMED(QRCodeStateError, "QRCodeState.error", message)
struct QRCodeStateLogin {
    // Three cases in one field: nothing at all, a failure on the left, or a user on the right.
    Option<Either<Ref<ApiFailure>, Ref<UserInfo>>> successOrFail;
};
MOFAN_RECORD_NAMED(QRCodeStateLogin, "QRCodeState.login", successOrFail)

class QRCodeState
    : public Union<QRCodeState, QRCodeStateInitial, QRCodeStateLoading, QRCodeStateLoaded, QRCodeStateError, QRCodeStateLogin> {
public:
    using Union::Union;
    static QRCodeState initial() { return QRCodeStateInitial{}; }
    static QRCodeState loading() { return QRCodeStateLoading{}; }
    static QRCodeState loaded(QString url) { return QRCodeStateLoaded{std::move(url)}; }
    static QRCodeState error(QString message) { return QRCodeStateError{std::move(message)}; }
    static QRCodeState login(Option<Either<Ref<ApiFailure>, Ref<UserInfo>>> r) { return QRCodeStateLogin{std::move(r)}; }
};

// Two types that print the same name.
struct AuthBlocState {
    bool authorize = false;
};
// Prints as "AuthState(authorize: true)", under the same name as the union below, so the text
// alone does not tell which C++ type it came from.
MOFAN_RECORD_NAMED(AuthBlocState, "AuthState", authorize)

struct AuthStateAuthenticated {
    Ref<UserInfo> userProfile;
};
MOFAN_RECORD_NAMED(AuthStateAuthenticated, "AuthState.authenticated", userProfile)
struct AuthStateInitial {};
MOFAN_RECORD_NAMED(AuthStateInitial, "AuthState.initial")

class AuthState : public Union<AuthState, AuthStateInitial, AuthStateAuthenticated> {
public:
    using Union::Union;
    static AuthState initial() { return AuthStateInitial{}; }
    static AuthState authenticated(Ref<UserInfo> user) { return AuthStateAuthenticated{std::move(user)}; }
};

struct UserState {
    // May be empty, as in a default UserState, which prints "UserState(power: null)".
    Ref<UserInfo> power;
};
MOFAN_RECORD(UserState, power)

struct UserResourceState {
    QList<QString> resources;
    OrderedMap<QString, bool> hasMoreMap;
    OrderedSet<QString> selectedResources;
    Nullable<QString> query;
};
MOFAN_RECORD(UserResourceState, resources, hasMoreMap, selectedResources, query)

struct SignInState {
    QString email;
    Secret password;
    // An absent Option prints None and a present one wraps its value, as in Some(short), whereas
    // an absent Nullable prints null.
    Option<QString> passwordError;
    Option<Either<Ref<ApiFailure>, Ref<UserInfo>>> successOrFail;
};
MOFAN_RECORD(SignInState, email, password, passwordError, successOrFail)

struct ViewsEventUpdateView {
    QString viewEntity;
    // Prints its members in the order they were added and its texts without quotes.
    Json data;
};
MOFAN_RECORD_NAMED(ViewsEventUpdateView, "ViewsEvent.updateView", viewEntity, data)

struct ScheduledTaskRow {
    QString id;
    // The initial value matters, because an enum member without one would be indeterminate in a
    // default-initialised row.
    TaskStatus status = TaskStatus::scheduled;
};
MOFAN_RECORD(ScheduledTaskRow, id, status)

// Equality of its own: key and command, hash key XOR command.
struct ShortcutEntry {
    QString key;
    QString command;
    friend bool operator==(const ShortcutEntry& a, const ShortcutEntry& b)
    {
        return a.key == b.key && a.command == b.command;
    }
    // Equal entries get equal hashes, as == requires, but the reverse does not hold. XOR ignores
    // order, so key "a" with command "b" hashes like "b" with "a", and an entry whose key equals
    // its command hashes to 0. Equality has to settle such cases.
    std::size_t hashCode() const { return qHash(key) ^ qHash(command); }
};
MOFAN_PRINTED(ShortcutEntry, key, command)

// Value records.
struct PlannedVirtualHuman : ValueRecord {
    QString strategy;
    Json profile;
    // Virtual functions keep this type from being an aggregate, so it needs a constructor. In each
    // initialiser the outer name is the member and the inner one the parameter; in the body the
    // bare names would mean the moved-from parameters.
    PlannedVirtualHuman(QString strategy, Json profile) : strategy(std::move(strategy)), profile(std::move(profile)) {}
    // Gives the same fields in the same order as the registration below. A new field has to go
    // into the constructor, this list and the macro.
    PropList props() const override { return {strategy, profile}; }
};
MOFAN_RECORD(PlannedVirtualHuman, strategy, profile)

struct TopicRecommendationError : ValueRecord {
    QString code;
    Json message;
    TopicRecommendationError(QString code, Json message) : code(std::move(code)), message(std::move(message)) {}
    // Follows the same rule: code first, then message, as in the macro.
    PropList props() const override { return {code, message}; }
};
MOFAN_RECORD(TopicRecommendationError, code, message)

struct VirtualMemberState : BaseState {
    QList<QString> members;
    OrderedMap<QString, Json> pendingOperations;
    double currentPage = 0;
    // Declaring the other constructor removes the implicit default one, so it is asked for here.
    VirtualMemberState() = default;
    // The first two arguments go to BaseState and the rest fill the members in their declared
    // order. An integer page becomes a real, so 2 prints as 2.0.
    VirtualMemberState(bool isLoading, Nullable<QString> errorMessage, QList<QString> members,
                       OrderedMap<QString, Json> pending, double currentPage)
        : BaseState(isLoading, std::move(errorMessage)), members(std::move(members)),
          pendingOperations(std::move(pending)), currentPage(currentPage)
    {
    }
    // The inherited fields are named here too, ahead of the type's own, since this override
    // replaces the base's list and does not call it.
    PropList props() const override { return {isLoading, errorMessage, members, pendingOperations, currentPage}; }
};
// Names the inherited fields first as well, so the text begins with isLoading and errorMessage.
MOFAN_RECORD(VirtualMemberState, isLoading, errorMessage, members, pendingOperations, currentPage)

} // namespace mofan
