#pragma once
// Publishing's part of every run: the creation page "/creationII" with the
// run's document service, the user's editor key bindings, and for its account
// panel the key-value store, the platform forms and the accounts' cookies;
// the publish history "/history"; and the scheduled-task runner's publishing
// of each run (`TaskPublishingSource`).
#include <memory>

namespace mofan {

class AppComposition;
class DocumentAppearanceCubit;
class ServiceRegistry;
struct PublishPageServices;

void registerPublishing(AppComposition& app);

// What a publish page, or a scheduled task's publish work area, is made with:
// the registered parts as far as they are part of the app.
PublishPageServices publishPageServices(ServiceRegistry& registry,
                                        std::shared_ptr<DocumentAppearanceCubit> documentAppearance = {});

} // namespace mofan
