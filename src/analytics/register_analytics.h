#pragma once
// The analytics' part of every run: the step that reports the statistics of
// published content at once and every hour, and the data page.
namespace mofan {

class AppComposition;

void registerAnalytics(AppComposition& app);

} // namespace mofan
