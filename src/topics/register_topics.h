#pragma once
// The hot topics' part of every run: one overview for the whole interface
// (loading when made), its pages under "/my", and its reload each time the
// sidebar opens "/my".
namespace mofan {

class AppComposition;

void registerTopics(AppComposition& app);

} // namespace mofan
