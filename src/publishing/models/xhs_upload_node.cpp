#include "publishing/models/xhs_upload_node.h"

#include "records/json_read.h"

namespace mofan {

XhsUploadNode XhsUploadNode::fromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("upload permit", "is not an object");
    XhsUploadNode node;
    for (const Json& fileId : requireList(json, "fileIds")) {
        if (!fileId.is_string())
            throw JsonReadError("fileIds", "holds an element that is not a text");
        node.fileIds.append(QString::fromUtf8(fileId.get_ref<const std::string&>()));
    }
    node.token = Secret(requireText(json, "token"));
    node.expireTime = requireInt(json, "expireTime");
    node.qos = requireInt(json, "qos");
    node.cloudType = requireInt(json, "cloudType");
    node.uploadAddr = requireText(json, "uploadAddr");
    node.bucket = requireText(json, "bucket");
    node.region = requireText(json, "region");
    node.uploadId = requireInt(json, "uploadId");
    return node;
}

} // namespace mofan
