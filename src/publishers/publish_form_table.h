#pragma once
// The forms of the seven platforms publishing serves, by platform key, for
// whoever shows a record's form; `lookups` fill the lists no platform
// request of this app gives (by default none). Its forms share one read of
// the server's form settings per sign-in (`lookups.configs`, else its own).
#include "publishers/publish_form_lookups.h"

#include <memory>

namespace mofan {

class PublishForms;

std::shared_ptr<PublishForms> platformPublishForms(PublishFormLookups lookups = {});

} // namespace mofan
