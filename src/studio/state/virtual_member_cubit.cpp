/*
 * Keeps optimistic edits of a member list consistent with reloads that may land at any time
 * between them. An edit sent to the server is written into the state at once and also kept as a
 * shared record in changes_. The coroutine awaiting the server holds the same record, so both
 * sides see its done and held flags. loadMembers replays the kept records over the fetched list
 * before that list replaces the shown one. After a wait the state is read afresh, never from a
 * copy taken before it, and tickets drop answers that a newer request has overtaken.
 */
#include "studio/state/virtual_member_cubit.h"

#include "studio/models/member_rules.h"
#include "studio/services/studio_api_service.h"

#include "core/api/service_error.h"
#include "core/clock/clock.h"
#include "core/logging/log_text.h"
#include "core/state/awaited_outcome.h"

#include <QDebug>

#include <algorithm>
#include <exception>
#include <optional>

namespace mofan {

// Every task is named before it is awaited: GCC 12 destroys the temporaries
// of an awaited call's arguments twice.

namespace {

void memberLine(const QString& text)
{
    // Without noquote, QDebug would put the text in quotes and escape its Chinese characters.
    qDebug().noquote() << QStringLiteral("[VirtualMemberCubit] ") + text;
}

// A linear search that gives the first match, or -1 for an unknown id. An index found here holds
// only until the next co_await, since the list may change during the wait.
qsizetype indexOfMember(const QList<AIStudioMember>& members, const QString& id)
{
    const auto it = std::find_if(members.begin(), members.end(), [&id](const AIStudioMember& m) { return m.id == id; });
    return it == members.end() ? -1 : qsizetype(it - members.begin());
}

} // namespace

VirtualMemberCubit::VirtualMemberCubit(std::shared_ptr<StudioApiServiceImpl> service,
                                       std::shared_ptr<AvailableVirtualHumanApi> available)
    : BaseCubit(VirtualMemberState{}), service_(std::move(service)), available_(std::move(available))
{
}

// The list and the calling coroutine share one record. Setting done or member through the returned
// pointer is therefore seen by applyChanges without another lookup.
VirtualMemberCubit::Change VirtualMemberCubit::beginChange(MemberChange change)
{
    auto held = std::make_shared<MemberChange>(std::move(change));
    changes_.append(held);
    return held;
}

// Compares pointers, so only this very record goes even if another has the same content. It does
// nothing when a reset has already emptied the list.
void VirtualMemberCubit::forgetChange(const Change& change)
{
    changes_.removeAll(change);
}

// Done records stay until a load drops them, because a read that was asked before the server took
// the change may still answer without it.
void VirtualMemberCubit::forgetDoneChanges()
{
    changes_.removeIf([](const Change& change) { return change->done; });
}

// Replays the records in the order they were made, so the last of two status changes for one
// member wins. Each case also copes with an answer that already shows the change, which keeps the
// replay from adding a row twice.
void VirtualMemberCubit::applyChanges(QList<AIStudioMember>& members) const
{
    for (const Change& change : changes_) {
        switch (change->kind) {
        case MemberChange::Kind::add: {
            const AIStudioMember& added = change->member;
            // Once done, the record holds the server's member, so its id alone tells whether the
            // answer lists it.
            if (change->done) {
                if (indexOfMember(members, added.id) < 0)
                    members.append(added);
                break;
            }
            // A list that has the virtual human already shows the add the
            // server made before answering it.
            const bool listed = std::any_of(members.begin(), members.end(), [&added](const AIStudioMember& m) {
                // A pending add has only its temporary id, which no server list contains, so the
                // virtual human decides. If temp_1 adds human v7 and the answer lists m42 with v7,
                // nothing is appended; when the add's own answer brings m42, addMember finds it
                // listed and leaves the list as it is.
                return m.id == added.id || m.virtualHumanId == added.virtualHumanId;
            });
            if (!listed)
                members.append(added);
            break;
        }
        case MemberChange::Kind::remove:
            members.removeIf([&change](const AIStudioMember& m) { return m.id == change->memberId; });
            break;
        case MemberChange::Kind::status: {
            // A member missing from the answer, or taken out by an earlier record, gives -1 and
            // the status change is skipped.
            const qsizetype at = indexOfMember(members, change->memberId);
            if (at >= 0)
                members[at] = withMemberStatus(members[at], change->status);
            break;
        }
        }
    }
}

// Arguments are taken by value because the coroutine outlives the call that started it; references
// could dangle after the first wait.
QCoro::Task<> VirtualMemberCubit::loadMembers(QString studioId)
{
    // Holds the cubit for as long as the coroutine runs, so the members used after the wait still
    // exist even if its owner has let go.
    auto self = keepAlive();
    if (isClosed())
        co_return;
    const RequestOrder::Ticket ticket = memberReads_.take();
    // What went through before this read is in its answer.
    forgetDoneChanges();
    {
        VirtualMemberState loading = state();
        loading.isLoading = true;
        loading.errorMessage = {};
        emit(std::move(loading));
    }
    memberLine(QStringLiteral("调用API获取成员数据..."));
    // The outcome carries a failure as text instead of throwing, which lets both results go
    // through the same staleness check below.
    auto read = awaitOutcome(service_->fetchStudioMembers(studioId));
    AwaitedOutcome<QList<AIStudioMember>> answer = co_await std::move(read);
    if (!answer.value)
        memberLine(QStringLiteral("加载成员数据失败: ") + answer.error);
    // An overtaken load leaves isLoading alone: the newer load has set it and will clear it
    // itself.
    if (isClosed() || !memberReads_.isLatest(ticket))
        co_return;
    // On failure the shown members stay and only the error is added.
    VirtualMemberState next = state();
    next.studioId = studioId;
    next.isLoading = false;
    next.errorMessage = {};
    if (!answer.value) {
        next.errorMessage = answer.error;
    } else {
        QList<AIStudioMember>& members = *answer.value;
        // Replay comes before forgetting: a change that went through while this read was on its
        // way is done, but may be missing from the answer. Dropped first, it would vanish from the
        // list. Pending records remain for the next load.
        applyChanges(members);
        forgetDoneChanges();
        next.members = members;
    }
    emit(std::move(next));
}

QCoro::Task<> VirtualMemberCubit::loadAvailable(bool loadMore, QString searchQuery)
{
    auto self = keepAlive();
    if (isClosed())
        co_return;
    // Searches and further pages are numbered apart, so asking for a further page does not make a
    // running search stale.
    RequestOrder& order = loadMore ? furtherPages_ : searches_;
    const RequestOrder::Ticket ticket = order.take();
    // With currentPage 0 a further page asks for page 1. currentPage moves only when an answer
    // lands, so a failed page is asked again by the next call.
    const std::int64_t page = loadMore ? state().currentPage + 1 : 0;
    const QString search = loadMore ? state().availableSearch : searchQuery;
    if (!loadMore) {
        // A further page on its way continues the list this search replaces.
        furtherPages_.supersede();
        VirtualMemberState loading = state();
        loading.isLoadingAvailable = true;
        loading.availableError = {};
        emit(std::move(loading));
    }
    auto ask = awaitOutcome(available_->fetchAvailableVirtualHumans(page, search));
    const AwaitedOutcome<AvailableVirtualHumanPage> answer = co_await std::move(ask);
    const std::optional<AvailableVirtualHumanPage>& reply = answer.value;
    if (isClosed() || !order.isLatest(ticket))
        co_return;
    VirtualMemberState next = state();
    if (!loadMore) {
        // Superseded a second time, because a further page may have been asked while this search
        // was on its way. It would continue the old list, and its rows must not be appended to the
        // new one.
        furtherPages_.supersede();
        next.isLoadingAvailable = false;
    }
    next.availableError = {};
    if (reply) {
        // Appends to the list as it is now; the ticket check has made sure that it is still the
        // one this page continues.
        next.availableVirtualHumans =
            loadMore ? state().availableVirtualHumans + reply->virtualHumans : reply->virtualHumans;
        next.availableSearch = search;
        next.currentPage = reply->page;
        next.hasMore = reply->hasMore;
    } else {
        next.availableError = answer.error;
    }
    emit(std::move(next));
}

// The row appears under a temporary id before the request is sent, and that id is how the row is
// found again when the answer comes, since its position may have shifted by then.
QCoro::Task<> VirtualMemberCubit::addMember(QString studioId, AddStudioMemberRequest request)
{
    auto self = keepAlive();
    const AIStudioMember temporary = buildTemporaryMember(studioId, request, Clock::instance().now());
    MemberChange adding;
    adding.kind = MemberChange::Kind::add;
    adding.member = temporary;
    const Change change = beginChange(std::move(adding));
    {
        VirtualMemberState next = state();
        next.members.append(temporary);
        next.errorMessage = {};
        emit(std::move(next));
    }
    std::exception_ptr error;
    try {
        auto call = service_->addStudioMember(studioId, request);
        const AIStudioMember created = co_await std::move(call);
        // The record takes the server's member before done is set and before any list is touched,
        // so a reload landing later looks for the real id instead of the temporary one.
        change->member = created;
        change->done = true;
        if (!isClosed() && change->held) {
            // Into the list as it is now: other changes and a reload may have
            // come meanwhile, and a reload may list the new member already.
            VirtualMemberState next = state();
            // Four cases come from two questions. With both rows present the temporary one goes,
            // and with only the temporary one it is replaced in place. With neither, the member is
            // appended, as after the temporary row was removed locally; with only the server's,
            // nothing changes.
            const qsizetype at = indexOfMember(next.members, temporary.id);
            const bool listed = indexOfMember(next.members, created.id) >= 0;
            if (at >= 0 && listed)
                next.members.removeAt(at);
            else if (at >= 0)
                next.members[at] = created;
            else if (!listed)
                next.members.append(created);
            next.errorMessage = {};
            emit(std::move(next));
        }
    } catch (...) {
        // The exception is kept so that the undo runs outside the handler and the caller still
        // gets the original type from rethrow_exception.
        error = std::current_exception();
    }
    if (!error)
        co_return;
    // The record must go before anything else can load, or a later replay would bring the refused
    // row back.
    forgetChange(change);
    if (!isClosed() && change->held) {
        // Only this add's row goes: what other changes brought in meanwhile stays.
        VirtualMemberState next = state();
        next.members.removeIf([&temporary](const AIStudioMember& m) { return m.id == temporary.id; });
        next.errorMessage = QStringLiteral("添加虚拟人失败: ") + describeException(error);
        emit(std::move(next));
    }
    std::rethrow_exception(error);
}

QCoro::Task<> VirtualMemberCubit::removeMember(QString studioId, QString memberId)
{
    auto self = keepAlive();
    memberLine(QStringLiteral("开始移除虚拟人成员（乐观模式）..."));
    memberLine(QStringLiteral("工作室ID: ") + studioId);
    memberLine(QStringLiteral("成员ID: ") + memberId);
    // Position and member are both remembered here, as the undo needs them after the row has left
    // the list. An unknown id throws before any record or state change is made.
    const qsizetype at = indexOfMember(state().members, memberId);
    if (at < 0)
        throw ServiceError(QStringLiteral("未找到要删除的成员"));
    const AIStudioMember member = state().members[at];
    memberLine(QStringLiteral("找到要删除的成员: ") + member.nickname.valueOr(member.virtualHumanId));
    const bool temporary = isTemporaryMember(member);
    if (!temporary && member.status == AIStudioMemberStatus::offline)
        memberLine(QStringLiteral("警告：尝试删除离线成员 ") + memberId);

    if (temporary) {
        // The server does not know this id, so there is nothing to ask it. Only the record is
        // dropped; the add itself runs on and keeps its own pointer to it.
        memberLine(QStringLiteral("发现临时成员，直接从本地移除"));
        // A reload no longer brings the row back; the add's answer still
        // shows the member the server made.
        changes_.removeIf([&memberId](const Change& change) {
            return change->kind == MemberChange::Kind::add && !change->done && change->member.id == memberId;
        });
        QList<AIStudioMember> without = state().members;
        without.removeIf([&memberId](const AIStudioMember& m) { return m.id == memberId; });
        if (without.size() < state().members.size() && !isClosed()) {
            VirtualMemberState next = state();
            next.members = without;
            next.errorMessage = {};
            emit(std::move(next));
        }
        memberLine(QStringLiteral("临时成员已移除，当前成员数: ") + QString::number(without.size()));
        co_return;
    }

    QList<AIStudioMember> without = state().members;
    without.removeIf([&memberId](const AIStudioMember& m) { return m.id == memberId; });
    memberLine(QStringLiteral("乐观更新：立即移除成员，剩余成员数: ") + QString::number(without.size()));
    MemberChange removing;
    removing.kind = MemberChange::Kind::remove;
    removing.memberId = memberId;
    // Recorded before the request goes out, so a reload that still lists the member does not show
    // it again.
    const Change change = beginChange(std::move(removing));
    if (!isClosed()) {
        VirtualMemberState next = state();
        next.members = without;
        next.errorMessage = {};
        emit(std::move(next));
    }

    memberLine(QStringLiteral("调用API删除成员..."));
    std::exception_ptr error;
    try {
        auto call = service_->removeStudioMember(studioId, memberId);
        co_await std::move(call);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) {
        change->done = true;
        memberLine(QStringLiteral("API调用成功，成员已成功删除"));
        // The row has been gone since the optimistic step, so success only clears the error. After
        // a reset the state belongs to another list and is left alone.
        if (!isClosed() && change->held) {
            VirtualMemberState next = state();
            next.errorMessage = {};
            emit(std::move(next));
        }
        memberLine(QStringLiteral("删除完成，当前成员数: ") + QString::number(state().members.size()));
        co_return;
    }
    forgetChange(change);
    const QString printed = describeException(error);
    memberLine(QStringLiteral("API调用失败，回滚删除操作: ") + printed);
    const QString wording = describeMemberRemovalError(printed);
    if (!isClosed() && change->held) {
        // The member back where it was; what changed meanwhile stays.
        VirtualMemberState next = state();
        // If the member stood at index 3 and only two rows are left, std::min puts it at 2, the
        // end. The id check keeps it from standing in the list twice.
        if (indexOfMember(next.members, memberId) < 0)
            next.members.insert(std::min(at, next.members.size()), member);
        next.errorMessage = QStringLiteral("删除虚拟人失败: ") + wording;
        emit(std::move(next));
    }
    memberLine(QStringLiteral("已回滚到原始状态，成员数: ") + QString::number(state().members.size()));
    throw ServiceError(wording);
}

QCoro::Task<> VirtualMemberCubit::updateMemberStatus(QString studioId, QString memberId, AIStudioMemberStatus status)
{
    auto self = keepAlive();
    // No wait lies between this lookup and the write below, so the index still holds there.
    const qsizetype at = indexOfMember(state().members, memberId);
    if (at < 0) {
        const QString missing = QStringLiteral("未找到要更新的成员");
        setError(missing);
        throw ServiceError(missing);
    }
    // Kept for the undo, which has to restore this value rather than simply the opposite one.
    const AIStudioMemberStatus previous = state().members[at].status;
    if (previous == status)
        co_return;
    MemberChange changing;
    changing.kind = MemberChange::Kind::status;
    changing.memberId = memberId;
    changing.status = status;
    const Change change = beginChange(std::move(changing));
    if (!isClosed()) {
        VirtualMemberState next = state();
        next.members[at] = withMemberStatus(next.members[at], status);
        next.errorMessage = {};
        emit(std::move(next));
    }
    std::exception_ptr error;
    try {
        auto call = service_->updateMemberStatus(studioId, memberId, status);
        co_await std::move(call);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) {
        change->done = true;
        if (!isClosed() && change->held) {
            VirtualMemberState next = state();
            next.errorMessage = {};
            emit(std::move(next));
        }
        co_return;
    }
    forgetChange(change);
    if (!isClosed() && change->held) {
        // The member's status as it was, unless a later change set another.
        VirtualMemberState next = state();
        const qsizetype now = indexOfMember(next.members, memberId);
        // Suppose online became offline, and a second call set online again before the first was
        // refused. The row now shows online, not this call's offline, so the undo leaves it alone.
        if (now >= 0 && next.members[now].status == status)
            next.members[now] = withMemberStatus(next.members[now], previous);
        next.errorMessage = QStringLiteral("更新成员状态失败: ") + describeException(error);
        emit(std::move(next));
    }
    std::rethrow_exception(error);
}

void VirtualMemberCubit::resetMemberState()
{
    memberReads_.supersede();
    searches_.supersede();
    furtherPages_.supersede();
    // Clearing the list alone would not reach the coroutines, which hold their own pointers. The
    // held flag tells them that the list they changed is gone, so neither an answer nor a refusal
    // writes into the new state.
    for (const Change& change : changes_)
        change->held = false;
    changes_.clear();
    emit(VirtualMemberState{});
}

} // namespace mofan
