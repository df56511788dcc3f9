/*
 * Reads a media group from JSON and writes it back. ChannelsPostMedia handles the outer object and
 * passes each entry of its "media" list to ChannelsMediaItem, in both directions. An error in one
 * entry leaves through the outer reader, so a group is read whole or not at all.
 */
#include "publishing/models/channels_post_media.h"

#include "records/json_read.h"

namespace mofan {

ChannelsMediaItem ChannelsMediaItem::fromJson(const Json& json)
{
    // An entry of the list can be of any kind, so it is checked before its keys are read. The
    // error names the list's key, "media", not the position of the entry.
    if (!json.is_object())
        throw JsonReadError("media", "is not a list of objects");
    const auto text = [&json](const char* key) { return optionalText(json, key); };
    const auto number = [&json](const char* key) { return optionalWholeNumber(json, key); };
    // Braced, so the fields are read (and the first of another kind fails) in order.
    return ChannelsMediaItem{text("url"), text("thumbUrl"), text("fullThumbUrl"), number("mediaType"),
                             number("videoPlayLen"), number("width"), number("height"), text("md5sum"),
                             text("coverUrl")};
}

Json ChannelsMediaItem::toJson() const
{
    return Json{{"url", jsonNullableText(url)},
                {"thumbUrl", jsonNullableText(thumbUrl)},
                {"fullThumbUrl", jsonNullableText(fullThumbUrl)},
                {"mediaType", jsonNullable(mediaType)},
                {"videoPlayLen", jsonNullable(videoPlayLen)},
                {"width", jsonNullable(width)},
                {"height", jsonNullable(height)},
                {"md5sum", jsonNullableText(md5sum)},
                {"coverUrl", jsonNullableText(coverUrl)}};
}

ChannelsPostMedia ChannelsPostMedia::fromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("desc", "is not an object");
    ChannelsPostMedia group{optionalText(json, "description"), optionalWholeNumber(json, "mediaType"), {}};
    if (const Json* list = optionalList(json, "media")) {
        QList<ChannelsMediaItem> items;
        for (const Json& entry : *list)
            items << ChannelsMediaItem::fromJson(entry);
        // Reached only when the key holds a list: {"media": []} gives a present but empty list,
        // while an absent list leaves media none.
        group.media = items;
    }
    return group;
}

Json ChannelsPostMedia::toJson() const
{
    // Stays null when media is none. The explicit array below makes an empty list come out as []
    // and not as null, so the reader can tell the two apart again.
    Json list = nullptr;
    if (media) {
        list = Json::array();
        for (const ChannelsMediaItem& item : *media)
            list.push_back(item.toJson());
    }
    return Json{{"description", jsonNullableText(description)},
                {"mediaType", jsonNullable(mediaType)},
                {"media", std::move(list)}};
}

} // namespace mofan
