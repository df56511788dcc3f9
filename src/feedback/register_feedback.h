#pragma once
// The feedback's part of every run: the page "/feedback".
namespace mofan {

class AppComposition;

void registerFeedback(AppComposition& app);

} // namespace mofan
