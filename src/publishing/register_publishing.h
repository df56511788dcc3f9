#pragma once
// Publishing's part of every run: the creation page "/creationII" with the
// run's document service, the user's editor key bindings, and for its account
// panel the key-value store, the platform forms and the accounts' cookies.
namespace mofan {

class AppComposition;

void registerPublishing(AppComposition& app);

} // namespace mofan
