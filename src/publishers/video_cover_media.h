#pragma once
// The cover of a video platform's pending-publish record on the server: a
// media entry of the record, added with the uploaded picture's object key,
// pointed at another picture, or deleted. Douyin, Kuaishou and WeChat
// Channels differ only in their paths and in the key that names the record
// (WeChat Channels also says the media is an image).
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mofan {

struct VideoCoverMediaPaths {
    const char* add;
    const char* update;
    const char* remove;
    const char* recordKey; // names the record in an add
    bool typed = false;    // an add says "media_type": "image"
};

const VideoCoverMediaPaths& douyinCoverMediaPaths();
const VideoCoverMediaPaths& kuaishouCoverMediaPaths();
const VideoCoverMediaPaths& shipinhaoCoverMediaPaths();

// {recordKey: the record's id, "media_url": [objectKey]}: the "id" of the
// first entry of the reply's data; none when the call failed or gave none.
QCoro::Task<std::optional<QString>> addVideoCoverMedia(VideoCoverMediaPaths paths, QString recordId,
                                                       QString objectKey);
// {"id": the cover's id, "media_url": objectKey}: whether it was accepted.
QCoro::Task<bool> updateVideoCoverMedia(VideoCoverMediaPaths paths, QString mediaId, QString objectKey);
// {"id": the cover's id}: whether it was accepted.
QCoro::Task<bool> removeVideoCoverMedia(VideoCoverMediaPaths paths, QString mediaId);

} // namespace mofan
