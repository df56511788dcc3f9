#pragma once
// The AI editing part of every run: the registry that hands AI assistant
// blocks their service, made on first use and dropped with the run, so no
// task of a previous user survives.
namespace mofan {

class AppComposition;

void registerAiEditing(AppComposition& app);

} // namespace mofan
