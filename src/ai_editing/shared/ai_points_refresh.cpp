/*
 * Triggers the points reload and only logs the outcome: a false result and a standard exception
 * both end here, so a failed reload cannot disturb the finished run.
 */
#include "ai_editing/shared/ai_points_refresh.h"

#include "shell/main_frame/refresh_points.h"

#include <QDebug>
#include <QString>

#include <exception>

namespace mofan {

void refreshPointsAfterAiRun(const QWidget* context)
{
    try {
        if (refreshPoints(context))
            qDebug().noquote() << QStringLiteral("✅ 已刷新用户积分");
        else
            qDebug().noquote() << QStringLiteral("❌ 刷新用户积分失败: 找不到积分余额");
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("❌ 刷新用户积分失败: ") + QString::fromUtf8(e.what());
    }
}

} // namespace mofan
