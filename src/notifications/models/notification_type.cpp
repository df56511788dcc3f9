#include "notifications/models/notification_type.h"

namespace mofan {

QString notificationTypeLabel(NotificationType type)
{
    switch (type) {
    case NotificationType::taskStatusChanged:
        return QStringLiteral("任务状态变更");
    case NotificationType::taskAssigned:
        return QStringLiteral("任务分配");
    case NotificationType::taskCompleted:
        return QStringLiteral("任务完成");
    case NotificationType::taskFailed:
        return QStringLiteral("任务失败");
    case NotificationType::taskDeadlineWarning:
        return QStringLiteral("截止提醒");
    case NotificationType::taskStarted:
        return QStringLiteral("任务开始");
    case NotificationType::taskPaused:
        return QStringLiteral("任务暂停");
    case NotificationType::taskCancelled:
        return QStringLiteral("任务取消");
    case NotificationType::memberJoinedStudio:
        return QStringLiteral("成员加入");
    case NotificationType::memberLeftStudio:
        return QStringLiteral("成员离开");
    case NotificationType::studioCreated:
        return QStringLiteral("工作室创建");
    case NotificationType::studioUpdated:
        return QStringLiteral("工作室更新");
    case NotificationType::systemAlert:
        return QStringLiteral("系统通知");
    case NotificationType::capabilityUsed:
        return QStringLiteral("能力调用");
    }
    return {};
}

} // namespace mofan
