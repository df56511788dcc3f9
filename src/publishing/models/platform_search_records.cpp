/*
 * Converts the answers of Douyin and Kuaishou into records, and some of those records back into
 * JSON. The parse functions at the end take a whole answer and call the fromJson of the record for
 * each list entry; one bad entry throws and discards the whole result. Status values are checked
 * for their kind or stored, but never judged here, so deciding whether an answer means success is
 * left to the caller. Optional counts that are absent become 0.
 */
#include "publishing/models/platform_search_records.h"

#include "records/json_read.h"

namespace mofan {

namespace {

// A text member that some answers send as a number.
QString requireDouyinTextOrNumber(const Json& json, std::string_view key)
{
    // Only a number is handled here. A missing key or any other kind falls through to requireText,
    // which accepts a text and throws otherwise. So "uid": 42 takes the first branch and "uid":
    // "42" the second.
    const Json* value = findMember(json, key);
    if (value && value->is_number())
        return jsonTextForm(*value);
    return requireText(json, key);
}

Json kuaishouUsersOrNull(const Nullable<QList<KuaishouUser>>& users)
{
    // None becomes null, while a present but empty list becomes [].
    if (!users)
        return nullptr;
    Json list = Json::array();
    for (const KuaishouUser& user : *users)
        list.push_back(user.toJson());
    return list;
}

} // namespace

DouyinUser DouyinUser::fromJson(const Json& json)
{
    DouyinUser user;
    const Json& avatar = requireObject(json, "avatar_thumb");
    // The list itself is required but may be empty, which leaves the user without avatar
    // addresses. A single entry that is no text rejects the whole user.
    for (const Json& url : requireList(avatar, "url_list")) {
        if (!url.is_string())
            throw JsonReadError("url_list", "is not a list of texts");
        user.avatarThumbUrls << QString::fromStdString(url.get<std::string>());
    }
    user.awemeCount = requireWholeNumber(json, "aweme_count");
    // An absent count and a real 0 look the same from here on; toJson writes 0 for both.
    const Nullable<std::int64_t> favoriting = optionalWholeNumber(json, "favoriting_count");
    user.favoritingCount = favoriting ? *favoriting : 0;
    user.followerCount = requireWholeNumber(json, "follower_count");
    user.followingCount = requireWholeNumber(json, "following_count");
    user.nickname = requireText(json, "nickname");
    user.region = requireText(json, "region");
    user.secUid = requireText(json, "sec_uid");
    // These ids and the like total are kept as text, so toJson writes them as texts even when the
    // platform sent numbers.
    user.shortId = requireDouyinTextOrNumber(json, "short_id");
    user.totalFavorited = requireDouyinTextOrNumber(json, "total_favorited");
    user.uid = requireDouyinTextOrNumber(json, "uid");
    user.uniqueId = requireText(json, "unique_id");
    return user;
}

Json DouyinUser::toJson() const
{
    return Json{{"avatar_thumb", Json{{"url_list", jsonTextList(avatarThumbUrls)}}},
                {"aweme_count", awemeCount},
                {"favoriting_count", favoritingCount},
                {"follower_count", followerCount},
                {"following_count", followingCount},
                {"nickname", jsonText(nickname)},
                {"region", jsonText(region)},
                {"sec_uid", jsonText(secUid)},
                {"short_id", jsonText(shortId)},
                {"total_favorited", jsonText(totalFavorited)},
                {"uid", jsonText(uid)},
                {"unique_id", jsonText(uniqueId)}};
}

DouyinMediaUserInfo DouyinMediaUserInfo::fromJson(const Json& json)
{
    DouyinMediaUserInfo info;
    info.user = DouyinUser::fromJson(requireObject(json, "user"));
    info.statusCode = requireInt(json, "status_code");
    info.statusMsg = optionalText(json, "status_msg");
    // The results are dropped on purpose: the three calls only check kinds, and without them an
    // answer with, say, a text in "roles" would be accepted.
    optionalBool(json, "is_commerce_user");
    optionalBool(json, "is_registered");
    optionalList(json, "roles");
    return info;
}

DouyinChallenge DouyinChallenge::fromJson(const Json& json)
{
    // The values fill the fields by position, so they must follow the order in the struct. chaName
    // and cid are both texts, and swapping them would still compile.
    return DouyinChallenge{requireText(json, "cha_name"), requireWholeNumber(json, "view_count"),
                           requireText(json, "cid")};
}

KuaishouUser KuaishouUser::fromJson(const Json& json)
{
    KuaishouUser user;
    user.userName = requireText(json, "userName");
    user.userId = requireWholeNumber(json, "userId");
    // Fan count and head address may be absent and then become 0 and an empty text; the name and
    // id above must be there.
    const Nullable<std::int64_t> fans = optionalWholeNumber(json, "fansCount");
    user.fansCount = fans ? *fans : 0;
    const Nullable<QString> head = optionalText(json, "headUrl");
    user.headUrl = head ? *head : QString();
    return user;
}

Json KuaishouUser::toJson() const
{
    return Json{{"userName", jsonText(userName)}, {"userId", userId}, {"fansCount", fansCount}, {"headUrl", jsonText(headUrl)}};
}

Json KuaishouListAnswer::toJson() const
{
    // parseKuaishouList does not set hostName, so an answer that comes from it writes null under
    // that key.
    return Json{{"result", result},
                {"currentTime", currentTime},
                {"hostName", jsonNullableText(hostName)},
                {"message", jsonText(message)},
                {"list", kuaishouUsersOrNull(list)}};
}

KuaishouCollection KuaishouCollection::fromJson(const Json& json)
{
    KuaishouCollection collection;
    collection.collectionId = requireWholeNumber(json, "collectionId");
    const Nullable<std::int64_t> size = optionalWholeNumber(json, "photoSize");
    collection.photoSize = size ? *size : 0;
    collection.title = requireText(json, "title");
    return collection;
}

Json KuaishouCollection::toJson() const
{
    return Json{{"collectionId", collectionId}, {"photoSize", photoSize}, {"title", jsonText(title)}};
}

KuaishouTagResult KuaishouTagResult::fromJson(const Json& json)
{
    KuaishouTagResult result;
    // The tag's map is kept whole and its keys are not checked, so code that reads them must
    // expect any of them to be missing.
    result.tag = requireObject(json, "tag");
    const Nullable<std::int64_t> views = optionalWholeNumber(json, "viewCount");
    result.viewCount = views ? *views : 0;
    return result;
}

DouyinUserSearchResult parseDouyinUserSearch(const Json& answer)
{
    // Checks the kind only and drops the value: an answer that reports a failure but still carries
    // a valid "user_list" is read like any other.
    optionalInt(answer, "status_code");
    optionalText(answer, "status_msg");
    DouyinUserSearchResult result;
    for (const Json& entry : requireList(answer, "user_list"))
        result.users << DouyinUser::fromJson(entry);
    // Only a present true counts as more: absent gives false, and so does a present false.
    const Nullable<bool> hasMore = optionalBool(answer, "has_more");
    result.hasMore = hasMore && *hasMore;
    optionalInt(answer, "cursor");
    return result;
}

DouyinChallengeSearchResult parseDouyinChallengeSearch(const Json& answer)
{
    DouyinChallengeSearchResult result;
    // The topics are read before the status keys, so a bad topic is the error reported when both
    // are wrong.
    for (const Json& entry : requireList(answer, "challenge_list"))
        result.challenges << DouyinChallenge::fromJson(entry);
    optionalInt(answer, "status_code");
    optionalText(answer, "status_msg");
    return result;
}

KuaishouListAnswer parseKuaishouList(const Json& answer)
{
    KuaishouListAnswer parsed;
    // These three keys are needed even when the answer carries no users. The result code is stored
    // for the caller and does not stop the reading.
    parsed.result = requireInt(answer, "result");
    parsed.currentTime = requireInt(answer, "currentTime");
    parsed.message = requireText(answer, "message");
    // Both levels are optional, and list stays none if either is absent. {"data": {"list": []}}
    // instead gives a present, empty list.
    if (const Json* data = optionalObject(answer, "data")) {
        if (const Json* list = optionalList(*data, "list")) {
            QList<KuaishouUser> users;
            for (const Json& entry : *list)
                users << KuaishouUser::fromJson(entry);
            parsed.list = users;
        }
    }
    return parsed;
}

} // namespace mofan
