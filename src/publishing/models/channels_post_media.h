#pragma once
// The media group of a WeChat Channels post as the assistant writes it in a
// post's "desc": the description, its media kind and the media entries.
// Every field may be absent; fromJson throws JsonReadError at a field of
// another kind and cuts numbers to integers; toJson writes every key in
// field order, absent ones as null.
#include "records/json.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct ChannelsMediaItem {
    Nullable<QString> url, thumbUrl, fullThumbUrl;
    Nullable<std::int64_t> mediaType, videoPlayLen, width, height;
    Nullable<QString> md5sum, coverUrl;

    static ChannelsMediaItem fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ChannelsMediaItem, url, thumbUrl, fullThumbUrl, mediaType, videoPlayLen, width, height, md5sum, coverUrl)

struct ChannelsPostMedia {
    Nullable<QString> description;
    Nullable<std::int64_t> mediaType;
    Nullable<QList<ChannelsMediaItem>> media;

    static ChannelsPostMedia fromJson(const Json& json);
    // {"description", "mediaType", "media": [{...}, ...]}
    Json toJson() const;
};
MOFAN_RECORD(ChannelsPostMedia, description, mediaType, media)

} // namespace mofan
