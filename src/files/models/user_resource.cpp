/*
 * Tells pictures from other files by their type text; a null resource is no picture.
 */
#include "files/models/user_resource.h"

namespace mofan {

bool isImageResource(const UserResource& resource)
{
    return resource && resource->fileType == QStringLiteral("image");
}

} // namespace mofan
