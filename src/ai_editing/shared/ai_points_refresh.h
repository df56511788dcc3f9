#pragma once
// After an AI block's run that cost points: the points balance of the window
// around `context` reloads, and the console says whether it could
// ("✅ 已刷新用户积分" / "❌ 刷新用户积分失败: "). Reloading twice is harmless.
class QWidget;

namespace mofan {

void refreshPointsAfterAiRun(const QWidget* context);

} // namespace mofan
