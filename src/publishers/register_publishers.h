#pragma once
// Registers the platform engines with publishing, which finds them in the
// registry as its PublishEngines.

namespace mofan {

class AppComposition;

void registerPublishers(AppComposition& app);

} // namespace mofan
