#pragma once
// One file of the user's cloud space as the files screens hold it: the
// server's record, shared and compared by identity, so a selection keeps
// pointing at the very objects listed even when an equal one is loaded again.
#include "core/cloud/cloud_file.h"
#include "records/ref.h"

#include <QList>

namespace mofan {

using UserResource = Ref<CloudFile>;
using UserResourceList = QList<UserResource>;

// Whether the server files it as a picture ("file_type" "image"); only those
// get previews and a resolution.
bool isImageResource(const UserResource& resource);

} // namespace mofan
