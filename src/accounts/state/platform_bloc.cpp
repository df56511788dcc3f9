/*
 * Keeps the list of bound accounts for a view and handles four events: the initial load, paging or
 * search, deletion and the login check. Both loads replace the same paginationResult and take
 * tickets from one counter, so a reply that a newer load has overtaken is dropped. Deletion and a
 * completed check do not edit the rows; they add an initial event that fetches them again. The
 * handlers are coroutines, so the state can change, or the bloc be closed, while one of them
 * waits.
 */
#include "accounts/state/platform_bloc.h"

#include "accounts/connectors/platform_reply_error.h"
#include "accounts/models/platform_entity.h"
#include "accounts/services/cookie_store.h"
#include "accounts/state/account_login_check.h"
#include "core/logging/log.h"
#include "core/user/run_sign_in.h"
#include "kit/i18n/localization.h"
#include "records/json_parse.h"
#include "records/json_read.h"

#include <exception>
#include <vector>

namespace mofan {

namespace {

// How one account's check came out.
enum class AccountCheckOutcome { valid, invalid, noAnswer };

QString platformBlocErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// One account's check, its errors sorted: a platform that answered with a
// reply that cannot be read makes the account invalid; no answer at all (and
// a failure on our side before asking) leaves it out.
QCoro::Task<AccountCheckOutcome> checkOneAccount(PlatformEntity account, std::shared_ptr<CookieStore> cookies)
{
    // Copied first because the account is moved into the check, while the log line at the end
    // still needs its platform.
    const QString platform = account.platform;
    QString failure;
    try {
        const bool valid = co_await checkAccountLogin(std::move(account), std::move(cookies));
        co_return valid ? AccountCheckOutcome::valid : AccountCheckOutcome::invalid;
    } catch (const JsonParseError&) {
        co_return AccountCheckOutcome::invalid;
    } catch (const JsonReadError&) {
        co_return AccountCheckOutcome::invalid;
    } catch (const PlatformReplyError&) {
        co_return AccountCheckOutcome::invalid;
    } catch (const std::exception& e) {
        // Handlers are tried in order, so this general one has to stay last; placed earlier, it
        // would take the reply errors that derive from std::exception and report them as noAnswer.
        failure = platformBlocErrorText(e);
    }
    logError(QStringLiteral("【") + platform + QStringLiteral(":请求平台登录信息失败】 ") + failure);
    co_return AccountCheckOutcome::noAnswer;
}

// Built outside the coroutine: GCC 12 can lose values built inside one.
QList<PlatformEntity> platformEntitiesOf(const PaginatedList& list)
{
    // The accounts keep the order of the list's items; validateLoginStatus pairs them with the
    // check outcomes by index.
    QList<PlatformEntity> accounts;
    accounts.reserve(list.items.size());
    for (const Json& item : list.items)
        accounts.append(PlatformEntity::fromJson(item));
    return accounts;
}

QList<PlatformAccountStatus> platformStatusBatch(const QList<PlatformEntity>& accounts,
                                                 const std::vector<AccountCheckOutcome>& outcomes)
{
    // Puts the invalid accounts first, then the valid ones, each group in list order, and leaves
    // out noAnswer. Accounts a, b, c, d with valid, noAnswer, invalid, valid give c true, a false,
    // d false. There must be an outcome for every account, since the index is not checked.
    QList<PlatformAccountStatus> batch;
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        if (outcomes[std::size_t(i)] == AccountCheckOutcome::invalid)
            batch.append({accounts[i].id, true});
    }
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        if (outcomes[std::size_t(i)] == AccountCheckOutcome::valid)
            batch.append({accounts[i].id, false});
    }
    return batch;
}

// The reload after a deletion or a check.
PlatformEvent platformReloadEvent(std::int64_t page)
{
    // loadInitial sends no filters, so this reload shows the given page of the unfiltered list,
    // even after a search.
    return PlatformEventInitial{page};
}

QString platformCheckDoneText(qsizetype valid, qsizetype invalid)
{
    return QStringLiteral("账号状态检查完成，有效 %1 个，失效 %2 个").arg(valid).arg(invalid);
}

} // namespace

PlatformBloc::PlatformBloc(std::shared_ptr<CookieStore> cookies, std::int64_t initialPageSize)
    : Bloc(PlatformState{}), cookies_(std::move(cookies)), initialPageSize_(initialPageSize)
{
    // The lambdas hold a bare this; each handler therefore begins with keepAlive(), so that the
    // bloc outlasts its waits.
    on<PlatformEventInitial>([this](const PlatformEventInitial& e) { return loadInitial(e); });
    on<PlatformEventPagination>([this](const PlatformEventPagination& e) { return loadPage(e); });
    on<PlatformEventDeletePlatform>([this](const PlatformEventDeletePlatform& e) { return deletePlatform(e); });
    on<PlatformEventValidateLoginStatus>(
        [this](const PlatformEventValidateLoginStatus& e) { return validateLoginStatus(e); });
}

void PlatformBloc::emitChanged(const std::function<void(PlatformState&)>& change)
{
    // The copy is taken at the moment of the change, not when a handler starts, so whatever other
    // handlers emitted during a wait is kept. Fields the callback leaves alone carry over: a
    // failed load sets errorMessage and the old rows stay.
    PlatformState next = state();
    change(next);
    emit(std::move(next));
}

QCoro::Task<> PlatformBloc::loadInitial(PlatformEventInitial event)
{
    auto self = keepAlive();
    // Taken before the first wait, so tickets follow the order of the requests and not of the
    // replies. If page 2 is asked for while page 1 is still on its way, page 1's reply no longer
    // holds the latest ticket and is ignored.
    const RequestOrder::Ticket ticket = listOrder_.take();
    const std::int64_t page = event.page.valueOr(std::int64_t{0});
    const std::int64_t size = initialPageSize_;
    const Nullable<QString> noFilter;
    std::optional<PaginatedList> loaded;
    // A refusal by the server and an exception both leave loaded empty, so they end in the same
    // message.
    try {
        const Result<PaginatedList> result = co_await api_.fetchPlatformAccounts(page, size, noFilter, noFilter, noFilter);
        if (result.isRight())
            loaded = result.value();
    } catch (const std::exception&) {
        loaded.reset();
    }
    // Stands before the failure branch as well, so that a late error cannot show up over the
    // result of a newer load.
    if (isClosed() || !listOrder_.isLatest(ticket))
        co_return;
    if (!loaded) {
        const QString failed = i18n("network.requestFailed");
        emitChanged([&failed](PlatformState& s) { s.errorMessage = failed; });
        co_return;
    }
    emitChanged([&loaded](PlatformState& s) { s.paginationResult = *loaded; });
}

QCoro::Task<> PlatformBloc::loadPage(PlatformEventPagination event)
{
    auto self = keepAlive();
    const RequestOrder::Ticket ticket = listOrder_.take();
    const std::int64_t page = event.page;
    // Does not follow initialPageSize_. A view that uses both loads must build the bloc with a
    // size of 10, or the same page number would stand for different rows.
    const std::int64_t size = 10;
    // A present but empty text, so the query carries an empty platform and not the word null as in
    // loadInitial.
    const Nullable<QString> platform = QString();
    const Nullable<QString> username = event.username;
    const Nullable<QString> invalid = event.invalid;
    const Result<PaginatedList> result = co_await api_.fetchPlatformAccounts(page, size, platform, username, invalid);
    // The page chosen last (or the search typed last) owns the list.
    if (isClosed() || !listOrder_.isLatest(ticket))
        co_return;
    if (result.isLeft()) {
        addError(QStringLiteral("加载账号列表失败: ") + result.failure().msg);
        co_return;
    }
    const PaginatedList loaded = result.value();
    emitChanged([&loaded](PlatformState& s) { s.paginationResult = loaded; });
}

QCoro::Task<> PlatformBloc::deletePlatform(PlatformEventDeletePlatform event)
{
    auto self = keepAlive();
    const QString id = event.id;
    const std::int64_t page = event.page;
    const Result<ApiResult> result = co_await api_.deletePlatformAccount(id);
    if (isClosed())
        co_return;
    if (result.isLeft()) {
        addError(QStringLiteral("删除账号失败: ") + result.failure().msg);
        co_return;
    }
    // The initial event's handler takes a new ticket. That also outdates a load begun before the
    // deletion, whose reply could still contain the deleted account.
    add(platformReloadEvent(page));
}

QCoro::Task<> PlatformBloc::validateLoginStatus(PlatformEventValidateLoginStatus event)
{
    auto self = keepAlive();
    const std::int64_t page = event.page;
    // Leaves before checkLoginStatus is raised, so there is no flag to lower again.
    if (!state().paginationResult || state().paginationResult->size == 0)
        co_return;
    // A copy, because a load may replace the state's list while the checks run, and the statuses
    // sent must belong to the rows that were checked.
    const PaginatedList list = *state().paginationResult;
    emitChanged([](PlatformState& s) { s.checkLoginStatus = true; });
    const RunSignIn signIn = co_await RunSignIn::current();

    bool reload = false;
    try {
        const QList<PlatformEntity> accounts = platformEntitiesOf(list);
        std::vector<QCoro::Task<AccountCheckOutcome>> checks;
        checks.reserve(std::size_t(accounts.size()));
        // A QCoro task starts running when it is created, so the checks overlap and the wait is
        // closer to the slowest one than to their sum.
        for (const PlatformEntity& account : accounts)
            checks.push_back(checkOneAccount(account, cookies_));
        std::vector<AccountCheckOutcome> outcomes;
        outcomes.reserve(checks.size());
        for (QCoro::Task<AccountCheckOutcome>& check : checks) {
            // Awaiting in the order of creation keeps outcomes[i] with accounts[i], whichever
            // check finishes first. checkOneAccount turns ordinary exceptions into outcomes, so
            // one failing platform does not end the others.
            const AccountCheckOutcome outcome = co_await check;
            outcomes.push_back(outcome);
        }
        const QList<PlatformAccountStatus> batch = platformStatusBatch(accounts, outcomes);
        qsizetype invalidCount = 0;
        for (const PlatformAccountStatus& status : batch)
            invalidCount += status.isInvalid ? 1 : 0;
        // Counted from the batch, so accounts that gave no answer appear in neither number. Five
        // accounts with one invalid and one unanswered report 3 valid and 1 invalid.
        const qsizetype validCount = batch.size() - invalidCount;

        // The accounts are the user's who asked: nothing is sent for another one.
        const bool holds = co_await signIn.holds();
        // Ends with the flag lowered but with no message and no reload.
        if (!holds) {
            emitChanged([](PlatformState& s) { s.checkLoginStatus = false; });
            co_return;
        }
        const Result<ApiResult> sent = co_await api_.updateAccountStatuses(batch);
        if (isClosed())
            co_return;
        if (sent.isLeft()) {
            emitChanged([](PlatformState& s) {
                s.checkLoginStatus = false;
                s.checkLoginStatusMsg = QStringLiteral("更新账号状态失败, 请重试~");
            });
            co_return;
        }
        const QString done = platformCheckDoneText(validCount, invalidCount);
        // The flag and the message change in one emission, so no state in between shows the check
        // as finished without its result.
        emitChanged([&done](PlatformState& s) {
            s.checkLoginStatus = false;
            s.checkLoginStatusMsg = done;
        });
        reload = true;
    } catch (const std::exception& e) {
        // An item that PlatformEntity::fromJson cannot read ends up here too, before any check has
        // started. reload is still false then, so the list stays as it is.
        logError(QStringLiteral("validateLoginStatus error: ") + platformBlocErrorText(e));
    }
    if (isClosed())
        co_return;
    // After an exception this is what lowers the flag; after a success it is already down. The
    // reload is added last, once the check's own state is settled.
    emitChanged([](PlatformState& s) { s.checkLoginStatus = false; });
    if (reload)
        add(platformReloadEvent(page));
}

} // namespace mofan
