/*
 * Turns a failure's optional data into a UserFolder; absent data gives empty ids.
 */
#include "signin/models/user_folder.h"

#include "records/json_read.h"

namespace mofan {

UserFolder UserFolder::fromFailureData(const Nullable<Json>& data)
{
    if (!data)
        return {};
    return UserFolder{readText(*data, "uid"), readText(*data, "workspaceId")};
}

} // namespace mofan
