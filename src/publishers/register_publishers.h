#pragma once
// Registers the platform engines and forms with publishing, which finds them
// in the registry as its PublishEngines and PublishForms.

namespace mofan {

class AppComposition;

void registerPublishers(AppComposition& app);

} // namespace mofan
