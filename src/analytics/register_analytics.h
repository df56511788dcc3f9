#pragma once
// The analytics' part of every run: the step that reports the statistics of
// published content at once and every hour.
namespace mofan {

class LaunchComposition;

void registerAnalytics(LaunchComposition& launch);

} // namespace mofan
