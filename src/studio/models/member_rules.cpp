/*
 * Words failed member removals for the user and makes changed or provisional members.
 * buildTemporaryMember and isTemporaryMember are tied by the id prefix alone: the first puts it
 * on, the second looks for it, so a member counts as temporary by its id and no other field.
 */
#include "studio/models/member_rules.h"

namespace mofan {

QString describeMemberRemovalError(const QString& errorText)
{
    const QString lower = errorText.toLower();
    const auto mentions = [&lower](const char* english, const char* chinese) {
        return lower.contains(QLatin1String(english)) || lower.contains(QString::fromUtf8(chinese));
    };
    // The first match wins, so "network timeout" gets the network wording. The English words must
    // be given in lowercase, as they are sought in the lowercased text.
    if (mentions("not found", "未找到"))
        return QStringLiteral("该成员可能已经被删除或不存在");
    if (mentions("permission", "权限"))
        return QStringLiteral("没有删除该成员的权限");
    if (mentions("network", "网络"))
        return QStringLiteral("网络连接失败，请检查网络后重试");
    if (!mentions("timeout", "超时")) {
        // Works on the original text to keep its case: "Exception: 删除虚拟人失败: Boom" becomes "Boom".
        QString text = errorText;
        text.remove(QStringLiteral("Exception: "));
        text.remove(QStringLiteral("从工作室移除虚拟人失败: "));
        text.remove(QStringLiteral("删除虚拟人失败: "));
        return text;
    }
    return QStringLiteral("请求超时，请稍后重试");
}

AIStudioMember withMemberStatus(const AIStudioMember& member, AIStudioMemberStatus status)
{
    AIStudioMember changed = member;
    changed.status = status;
    return changed;
}

AIStudioMember buildTemporaryMember(const QString& studioId, const AddStudioMemberRequest& request,
                                    const QDateTime& now)
{
    AIStudioMember member;
    // Virtual human "vh7" at 1500 ms gives "temp_vh7_1500"; the same one added twice within a
    // millisecond gets the same id.
    member.id = QLatin1String(kTemporaryMemberPrefix) + request.virtualHumanId + QLatin1Char('_')
                + QString::number(now.toMSecsSinceEpoch());
    member.virtualHumanId = request.virtualHumanId;
    member.studioId = studioId;
    member.nickname = request.nickname;
    member.customRole = request.customRole;
    member.status = AIStudioMemberStatus::online;
    member.joinedAt = now;
    member.lastActiveAt = now;
    return member;
}

bool isTemporaryMember(const AIStudioMember& member)
{
    return member.id.startsWith(QLatin1String(kTemporaryMemberPrefix));
}

} // namespace mofan
