#pragma once
// The engines of the seven platforms publishing serves, one per platform key.
#include <memory>

namespace mofan {

class PublishEngines;

std::shared_ptr<PublishEngines> platformPublishEngines();

} // namespace mofan
