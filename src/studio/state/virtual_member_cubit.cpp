#include "studio/state/virtual_member_cubit.h"

#include "studio/models/member_rules.h"
#include "studio/services/studio_api_service.h"

#include "core/api/service_error.h"
#include "core/clock/clock.h"
#include "core/logging/log_text.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace mofan {

// Every task is named before it is awaited: GCC 12 destroys the temporaries
// of an awaited call's arguments twice.

namespace {

void memberLine(const QString& text)
{
    qDebug().noquote() << QStringLiteral("[VirtualMemberCubit] ") + text;
}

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

QCoro::Task<> VirtualMemberCubit::loadMembers(QString studioId)
{
    auto service = service_;
    auto run = safeAsync(
        [service, studioId]() -> QCoro::Task<QList<AIStudioMember>> {
            memberLine(QStringLiteral("调用API获取成员数据..."));
            co_return co_await service->fetchStudioMembers(studioId);
        },
        [this, studioId](const QList<AIStudioMember>& members) {
            VirtualMemberState next = state();
            next.studioId = studioId;
            next.members = members;
            next.isLoading = false;
            next.errorMessage = {};
            emit(std::move(next));
        },
        [this, studioId](const QString& error) {
            memberLine(QStringLiteral("加载成员数据失败: ") + error);
            if (isClosed())
                return;
            VirtualMemberState next = state();
            next.studioId = studioId;
            next.isLoading = false;
            next.errorMessage = error;
            emit(std::move(next));
        });
    co_await std::move(run);
}

QCoro::Task<> VirtualMemberCubit::loadAvailable(bool loadMore, QString searchQuery)
{
    const std::int64_t page = loadMore ? state().currentPage + 1 : 0;
    auto available = available_;
    auto run = safeAsync(
        [available, page, searchQuery]() -> QCoro::Task<AvailableVirtualHumanPage> {
            co_return co_await available->fetchAvailableVirtualHumans(page, searchQuery);
        },
        [this, loadMore](const AvailableVirtualHumanPage& reply) {
            VirtualMemberState next = state();
            next.availableVirtualHumans =
                loadMore ? state().availableVirtualHumans + reply.virtualHumans : reply.virtualHumans;
            next.currentPage = reply.page;
            next.hasMore = reply.hasMore;
            next.isLoading = false;
            next.errorMessage = {};
            emit(std::move(next));
        },
        nullptr, !loadMore);
    co_await std::move(run);
}

QCoro::Task<> VirtualMemberCubit::addMember(QString studioId, AddStudioMemberRequest request)
{
    auto self = keepAlive();
    const AIStudioMember temporary = buildTemporaryMember(studioId, request, Clock::instance().now());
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
        if (!isClosed()) {
            // Into the list as it is now: another add may have put its own row
            // in (or taken its row out) meanwhile.
            VirtualMemberState next = state();
            const qsizetype at = indexOfMember(next.members, temporary.id);
            if (at >= 0)
                next.members[at] = created;
            else if (indexOfMember(next.members, created.id) < 0)
                next.members.append(created);
            next.isLoading = false;
            next.errorMessage = {};
            emit(std::move(next));
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        co_return;
    if (!isClosed()) {
        // Only this add's row goes: what other adds brought in meanwhile stays.
        VirtualMemberState next = state();
        next.members.removeIf([&temporary](const AIStudioMember& m) { return m.id == temporary.id; });
        next.isLoading = false;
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
    const qsizetype at = indexOfMember(state().members, memberId);
    if (at < 0)
        throw ServiceError(QStringLiteral("未找到要删除的成员"));
    const AIStudioMember member = state().members[at];
    memberLine(QStringLiteral("找到要删除的成员: ") + member.nickname.valueOr(member.virtualHumanId));
    const bool temporary = isTemporaryMember(member);
    if (!temporary && member.status == AIStudioMemberStatus::offline)
        memberLine(QStringLiteral("警告：尝试删除离线成员 ") + memberId);

    if (temporary) {
        memberLine(QStringLiteral("发现临时成员，直接从本地移除"));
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

    const QList<AIStudioMember> before = state().members;
    QList<AIStudioMember> without = before;
    without.removeIf([&memberId](const AIStudioMember& m) { return m.id == memberId; });
    memberLine(QStringLiteral("乐观更新：立即移除成员，剩余成员数: ") + QString::number(without.size()));
    if (!isClosed() && indexOfMember(state().members, memberId) >= 0) {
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
        memberLine(QStringLiteral("API调用成功，成员已成功删除"));
        if (!isClosed()) {
            VirtualMemberState next = state();
            next.isLoading = false;
            next.errorMessage = {};
            emit(std::move(next));
        }
        memberLine(QStringLiteral("删除完成，当前成员数: ") + QString::number(state().members.size()));
        co_return;
    }
    const QString printed = describeException(error);
    memberLine(QStringLiteral("API调用失败，回滚删除操作: ") + printed);
    const QString wording = describeMemberRemovalError(printed);
    if (!isClosed()) {
        VirtualMemberState next = state();
        next.members = before;
        next.isLoading = false;
        next.errorMessage = QStringLiteral("删除虚拟人失败: ") + wording;
        emit(std::move(next));
    }
    memberLine(QStringLiteral("已回滚到原始状态，成员数: ") + QString::number(before.size()));
    throw ServiceError(wording);
}

QCoro::Task<> VirtualMemberCubit::updateMemberStatus(QString studioId, QString memberId, AIStudioMemberStatus status)
{
    auto self = keepAlive();
    const QList<AIStudioMember> before = state().members;
    const qsizetype at = indexOfMember(before, memberId);
    if (at < 0) {
        const QString missing = QStringLiteral("未找到要更新的成员");
        setError(missing);
        throw ServiceError(missing);
    }
    if (before[at].status == status)
        co_return;
    if (!isClosed()) {
        VirtualMemberState next = state();
        next.members = before;
        next.members[at] = withMemberStatus(before[at], status);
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
        if (!isClosed()) {
            VirtualMemberState next = state();
            next.isLoading = false;
            next.errorMessage = {};
            emit(std::move(next));
        }
        co_return;
    }
    if (!isClosed()) {
        VirtualMemberState next = state();
        next.members = before;
        next.errorMessage = QStringLiteral("更新成员状态失败: ") + describeException(error);
        emit(std::move(next));
    }
    std::rethrow_exception(error);
}

void VirtualMemberCubit::resetMemberState()
{
    emit(VirtualMemberState{});
}

} // namespace mofan
