#pragma once
// Publishing's part of every run: the creation page "/creationII" with the
// run's document service and the user's editor key bindings.
namespace mofan {

class AppComposition;

void registerPublishing(AppComposition& app);

} // namespace mofan
