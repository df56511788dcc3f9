/*
 * Turns the platforms' JSON replies into typed records and, for Bilibili and Sohu, back into JSON.
 * The records of Bilibili, AcFun, Miaopai, Weibo, NetEase and Pinduoduo demand their main fields
 * through the require readers and give a few others a fallback; Yidian's fields are all optional.
 * Sohu has its own lenient readers, which turn a value of the wrong kind into null so that one odd
 * field does not lose the whole reply. The NetEase record and the Sohu account get their fields
 * from macro lists, which keeps field names and JSON keys identical.
 */
#include "accounts/connectors/other_platform_replies.h"

#include "records/json_read.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace mofan {

namespace {

// An object member that may be absent: absent or null reads as the empty
// object, any other kind fails.
const Json& replyObjectOrEmpty(const Json& json, std::string_view key)
{
    // Static because the function returns a reference: a local empty object would be gone by the
    // time the caller reads from it.
    static const Json kEmptyObject = Json::object();
    const Json* member = optionalObject(json, key);
    // The result points into `json` when the member is there, so the caller must keep `json` alive
    // while using it.
    return member ? *member : kEmptyObject;
}

// The fallback stands in only for a value that was not read; a 0 in the reply stays 0 whatever the
// fallback.
std::int64_t replyIntOr(const Json& json, std::string_view key, std::int64_t fallback)
{
    return optionalInt(json, key).valueOr(fallback);
}

QString replyTextOr(const Json& json, std::string_view key, const QString& fallback = {})
{
    return optionalText(json, key).valueOr(fallback);
}

// ---- Sohu's lenient reading ----

Nullable<std::int64_t> lenientSohuInteger(const Json& json, std::string_view key)
{
    const Json* member = findMember(json, key);
    // Text is not converted: "12" gives null, not 12.
    if (!member || !member->is_number())
        return {};
    // Integers leave here and skip the double below, which is exact only up to 2^53 and would
    // change the last digits of long ids.
    if (member->is_number_integer())
        return member->get<std::int64_t>();
    const double value = member->get<double>();
    // Casting a NaN or an infinity to an integer is undefined, so both become null.
    if (!std::isfinite(value))
        return {};
    // Casting a double outside the range of int64 is undefined as well. The largest int64 is about
    // 9.223e18, and the limit sits a little below it: 9.21e18 already gives 9223372036854775807,
    // and the negative side mirrors this.
    if (value >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    // The cast cuts towards zero: 12.9 becomes 12 and -12.9 becomes -12.
    return static_cast<std::int64_t>(value);
}

// Accepts any single value: a number or a boolean comes back in its text form. Objects, arrays,
// null and an absent key give null.
Nullable<QString> lenientSohuText(const Json& json, std::string_view key)
{
    const Json* member = findMember(json, key);
    if (!member || member->is_null() || member->is_object() || member->is_array())
        return {};
    return jsonTextForm(*member);
}

// Only a JSON boolean counts; 1 or "true" gives null, not true.
Nullable<bool> lenientSohuFlag(const Json& json, std::string_view key)
{
    const Json* member = findMember(json, key);
    if (member && member->is_boolean())
        return member->get<bool>();
    return {};
}

// A key of no given kind: a number as an integer, any other single value as
// text, anything else null.
Json lenientSohuScalar(const Json& json, std::string_view key)
{
    const Json* member = findMember(json, key);
    if (!member || member->is_null() || member->is_object() || member->is_array())
        return nullptr;
    // Goes through lenientSohuInteger, so its rules hold here too: 3.7 is kept as 3, and a number
    // that is not finite as null.
    if (member->is_number()) {
        const Nullable<std::int64_t> number = lenientSohuInteger(json, key);
        return number ? Json(*number) : Json(nullptr);
    }
    return jsonText(jsonTextForm(*member));
}

// Copies the member whatever its kind, for keys whose content is passed along unread. An absent
// key and an explicit null look the same afterwards.
Json lenientSohuKept(const Json& json, std::string_view key)
{
    const Json* member = findMember(json, key);
    return member ? *member : Json(nullptr);
}

// Null when the key holds no array, an empty list when the array is empty; sohuListJson keeps that
// difference when writing. T needs a static fromJson that takes one item.
template <class T>
Nullable<QList<T>> lenientSohuList(const Json& json, std::string_view key)
{
    const Json* member = findMember(json, key);
    if (!member || !member->is_array())
        return {};
    QList<T> items;
    for (const Json& item : *member) {
        // Items that are no objects are skipped without a trace, so the list can be shorter than
        // the array: an object, a 3 and another object give two items, and positions shift
        // accordingly.
        if (item.is_object())
            items.append(T::fromJson(item));
    }
    return items;
}

// The counterpart of lenientSohuList: a null list is written as null and an empty one as an empty
// array. T needs a toJson.
template <class T>
Json sohuListJson(const Nullable<QList<T>>& list)
{
    if (!list)
        return nullptr;
    Json out = Json::array();
    for (const T& item : *list)
        out.push_back(item.toJson());
    return out;
}

} // namespace

// ---- Bilibili ----

BilibiliNavInfo BilibiliNavInfo::fromJson(const Json& json)
{
    // No field here has a fallback, so the reply must bring the full set, nested objects included.
    // A new field that the platform may leave out belongs to the optional readers instead.
    BilibiliNavInfo info;
    info.isLogin = requireBool(json, "isLogin");
    info.emailVerified = requireInt(json, "email_verified");
    info.face = requireText(json, "face");
    // A reference into `json`, as are the other nested objects below; nothing is copied until the
    // single fields are read.
    const Json& level = requireObject(json, "level_info");
    info.levelInfo.currentLevel = requireInt(level, "current_level");
    info.levelInfo.currentMin = requireInt(level, "current_min");
    info.levelInfo.currentExp = requireInt(level, "current_exp");
    info.levelInfo.nextExp = requireInt(level, "next_exp");
    info.mid = requireInt(json, "mid");
    info.mobileVerified = requireInt(json, "mobile_verified");
    // The only field of this record read as a double, so a fractional amount survives; toJson
    // writes it back through jsonReal.
    info.money = requireDouble(json, "money");
    info.moral = requireInt(json, "moral");
    // "official" and "officialVerify" are separate objects that both have a type and a desc; they
    // must not be read from one another.
    const Json& official = requireObject(json, "official");
    info.official.role = requireInt(official, "role");
    info.official.title = requireText(official, "title");
    info.official.desc = requireText(official, "desc");
    info.official.type = requireInt(official, "type");
    const Json& verify = requireObject(json, "officialVerify");
    info.officialVerify.type = requireInt(verify, "type");
    info.officialVerify.desc = requireText(verify, "desc");
    info.scores = requireInt(json, "scores");
    info.uname = requireText(json, "uname");
    const Json& wallet = requireObject(json, "wallet");
    info.wallet.mid = requireInt(wallet, "mid");
    info.wallet.bcoinBalance = requireInt(wallet, "bcoin_balance");
    info.wallet.couponBalance = requireInt(wallet, "coupon_balance");
    info.wallet.couponDueTime = requireInt(wallet, "coupon_due_time");
    info.hasShop = requireBool(json, "has_shop");
    info.shopUrl = requireText(json, "shop_url");
    info.allowanceCount = requireInt(json, "allowance_count");
    info.answerStatus = requireInt(json, "answer_status");
    info.isSeniorMember = requireInt(json, "is_senior_member");
    return info;
}

// Writes the same keys that fromJson reads, in the same nesting, so the two must be changed
// together. fetchBilibiliUser uses the result to log a refused reply.
Json BilibiliNavInfo::toJson() const
{
    Json json = Json::object();
    json["isLogin"] = isLogin;
    json["email_verified"] = emailVerified;
    json["face"] = jsonText(face);
    // In the Json type a braced list of pairs that each start with a string becomes an object, not
    // an array.
    json["level_info"] = Json{{"current_level", levelInfo.currentLevel},
                              {"current_min", levelInfo.currentMin},
                              {"current_exp", levelInfo.currentExp},
                              {"next_exp", levelInfo.nextExp}};
    json["mid"] = mid;
    json["mobile_verified"] = mobileVerified;
    json["money"] = jsonReal(money);
    json["moral"] = moral;
    Json officialJson = Json::object();
    officialJson["role"] = official.role;
    officialJson["title"] = jsonText(official.title);
    officialJson["desc"] = jsonText(official.desc);
    officialJson["type"] = official.type;
    // Moved only after its last key is set; officialJson must not be used below this line.
    json["official"] = std::move(officialJson);
    Json verifyJson = Json::object();
    verifyJson["type"] = officialVerify.type;
    verifyJson["desc"] = jsonText(officialVerify.desc);
    json["officialVerify"] = std::move(verifyJson);
    json["scores"] = scores;
    json["uname"] = jsonText(uname);
    json["wallet"] = Json{{"mid", wallet.mid},
                          {"bcoin_balance", wallet.bcoinBalance},
                          {"coupon_balance", wallet.couponBalance},
                          {"coupon_due_time", wallet.couponDueTime}};
    json["has_shop"] = hasShop;
    json["shop_url"] = jsonText(shopUrl);
    json["allowance_count"] = allowanceCount;
    json["answer_status"] = answerStatus;
    json["is_senior_member"] = isSeniorMember;
    return json;
}

BilibiliNavReply BilibiliNavReply::fromJson(const Json& json)
{
    BilibiliNavReply reply;
    reply.code = requireInt(json, "code");
    reply.message = requireText(json, "message");
    // Read without regard to the code, so "data" has to be an object in a refused reply too.
    // Judging the code is left to the caller.
    reply.data = BilibiliNavInfo::fromJson(requireObject(json, "data"));
    return reply;
}

Json BilibiliNavReply::toJson() const
{
    Json json = Json::object();
    json["code"] = code;
    json["message"] = jsonText(message);
    json["data"] = data.toJson();
    return json;
}

// ---- AcFun ----

AcfunInfoReply AcfunInfoReply::fromJson(const Json& json)
{
    AcfunInfoReply reply;
    reply.result = requireInt(json, "result");
    // An absent info does not fail here but at the first required field below, since the empty
    // object has no userId. fetchAcfunUser therefore tests the result before it calls this.
    const Json& info = replyObjectOrEmpty(json, "info");
    reply.info.userId = requireInt(info, "userId");
    reply.info.gender = requireInt(info, "gender");
    reply.info.banana = requireInt(info, "banana");
    reply.info.followedNum = requireInt(info, "followedNum");
    // The content count is demanded as text, unlike the integer counters around it.
    reply.info.contentCount = requireText(info, "contentCount");
    reply.info.headUrl = requireText(info, "headUrl");
    reply.info.userName = requireText(info, "userName");
    reply.info.shareUrl = requireText(info, "shareUrl");
    // Here the empty object is a normal case: without errMsg both of its texts are simply empty.
    const Json& errMsg = replyObjectOrEmpty(json, "errMsg");
    reply.errMsg.message = replyTextOr(errMsg, "message");
    reply.errMsg.name = replyTextOr(errMsg, "name");
    reply.isError = optionalBool(json, "isError").valueOr(false);
    return reply;
}

// ---- Miaopai ----

MiaopaiInfoReply MiaopaiInfoReply::fromJson(const Json& json)
{
    // Demands its whole field set, so fetchMiaopaiUser calls it only after the code has proved to
    // be 200.
    MiaopaiInfoReply reply;
    reply.code = requireInt(json, "code");
    reply.msg = requireText(json, "msg");
    const Json& data = requireObject(json, "data");
    // An alias for the record's own data, so the lines below fill the reply that is returned.
    MiaopaiInfo& info = reply.data;
    info.id = requireInt(data, "id");
    info.birthday = requireText(data, "birthday");
    info.email = requireText(data, "email");
    info.phone = requireText(data, "phone");
    info.nick = requireText(data, "nick");
    info.area = requireText(data, "area");
    info.gender = requireInt(data, "gender");
    info.createTime = requireInt(data, "createTime");
    info.createTimeNice = requireText(data, "createTimeNice");
    info.iconSafe = requireText(data, "iconSafe");
    info.icon = requireText(data, "icon");
    // The last change is read as text while createTime is an integer; the two cannot be compared
    // directly.
    info.lastModifyTime = requireText(data, "lastModifyTime");
    info.desc = requireText(data, "desc");
    info.loginName = requireText(data, "loginName");
    info.otherLoginMode = requireInt(data, "otherLoginMode");
    info.coverSafe = requireText(data, "coverSafe");
    info.cover = requireText(data, "cover");
    info.profileUrl = requireText(data, "profileUrl");
    return reply;
}

// ---- Yidian ----

YidianMpUser YidianMpUser::fromJson(const Json& json)
{
    // All six fields are optional, so an absent one stays distinct from an empty text or a 0. It
    // is up to the caller to check the id before using it, as fetchYidianUser does.
    YidianMpUser user;
    user.copyright = optionalInt(json, "copyright");
    user.mediaName = optionalText(json, "media_name");
    user.id = optionalInt(json, "id");
    user.mediaPic = optionalText(json, "media_pic");
    // uid is read as text although id is an integer.
    user.uid = optionalText(json, "uid");
    user.mediaSummary = optionalText(json, "media_summary");
    return user;
}

// ---- Weibo ----

WeiboUser WeiboUser::fromJson(const Json& json)
{
    WeiboUser user;
    // The id comes twice, as an integer here and as text in idstr; fetchWeiboUser uses the
    // integer.
    user.id = requireInt(json, "id");
    user.idstr = requireText(json, "idstr");
    user.pcNew = requireInt(json, "pc_new");
    user.screenName = requireText(json, "screen_name");
    user.profileImageUrl = requireText(json, "profile_image_url");
    user.profileUrl = requireText(json, "profile_url");
    user.verified = requireBool(json, "verified");
    user.verifiedType = requireInt(json, "verified_type");
    user.avatarLarge = requireText(json, "avatar_large");
    user.avatarHd = requireText(json, "avatar_hd");
    user.followMe = requireBool(json, "follow_me");
    user.following = requireBool(json, "following");
    user.vPlus = requireInt(json, "v_plus");
    user.planetVideo = requireBool(json, "planet_video");
    // The only text of this record with a fallback: when it is absent it reads as empty, where the
    // others are demanded.
    user.verifiedReason = replyTextOr(json, "verified_reason");
    user.description = requireText(json, "description");
    user.location = requireText(json, "location");
    user.followersCount = requireInt(json, "followers_count");
    user.followersCountStr = requireText(json, "followers_count_str");
    user.friendsCount = requireInt(json, "friends_count");
    user.statusesCount = requireInt(json, "statuses_count");
    user.svip = requireInt(json, "svip");
    user.vvip = requireInt(json, "vvip");
    user.coverImagePhone = requireText(json, "cover_image_phone");
    const Json& watermark = requireObject(json, "watermark");
    user.watermark.markpos = requireInt(watermark, "markpos");
    // Stored as raw JSON because no kind is demanded of it; when absent, the field keeps its
    // initial value.
    if (const Json* nick = findMember(watermark, "nick"))
        user.watermark.nick = *nick;
    return user;
}

WeiboPageConfig WeiboPageConfig::fromJson(const Json& json)
{
    WeiboPageConfig config;
    config.code = replyIntOr(json, "code", 0);
    config.msg = replyTextOr(json, "msg");
    // An absent or null user leaves config.user empty, which fetchWeiboUser treats as nobody
    // logged in. A user that is present has to satisfy all the demands of WeiboUser::fromJson.
    if (const Json* user = optionalObject(json, "user"))
        config.user = WeiboUser::fromJson(*user);
    return config;
}

// ---- NetEase ----

NeteaseNavData NeteaseNavData::fromJson(const Json& json)
{
    NeteaseNavData data;
// The lists named MOFAN_NETEASE_NAV_... call the macro they are given once per field name, and
// #name turns that name into the JSON key. For the name tname, the text reader expands to
// data.tname = requireText(json, "tname").
#define MOFAN_NETEASE_READ_FLAG(name) data.name = requireBool(json, #name);
#define MOFAN_NETEASE_READ_INTEGER(name) data.name = requireInt(json, #name);
#define MOFAN_NETEASE_READ_INTEGER_OR_ZERO(name) data.name = replyIntOr(json, #name, 0);
#define MOFAN_NETEASE_READ_TEXT(name) data.name = requireText(json, #name);
#define MOFAN_NETEASE_READ_TEXT_OR_EMPTY(name) data.name = replyTextOr(json, #name);
    // The integer and text lists take two macros: the first for names that must be there, the
    // second for names that may be absent and then read as 0 or as empty text. The flags take only
    // one, so they are all demanded.
    MOFAN_NETEASE_NAV_FLAGS(MOFAN_NETEASE_READ_FLAG)
    MOFAN_NETEASE_NAV_INTEGERS(MOFAN_NETEASE_READ_INTEGER, MOFAN_NETEASE_READ_INTEGER_OR_ZERO)
    MOFAN_NETEASE_NAV_TEXTS(MOFAN_NETEASE_READ_TEXT, MOFAN_NETEASE_READ_TEXT_OR_EMPTY)
#undef MOFAN_NETEASE_READ_FLAG
#undef MOFAN_NETEASE_READ_INTEGER
#undef MOFAN_NETEASE_READ_INTEGER_OR_ZERO
#undef MOFAN_NETEASE_READ_TEXT
#undef MOFAN_NETEASE_READ_TEXT_OR_EMPTY
    return data;
}

// Expands the same lists as fromJson, so the names returned cannot drift from the fields that are
// read. They come flags first, then integers, then texts.
QStringList NeteaseNavData::keys()
{
    QStringList keys;
#define MOFAN_NETEASE_KEY(name) keys.append(QStringLiteral(#name));
    // One macro fills both slots, so demanded and optional names are listed alike and cannot be
    // told apart in the result.
    MOFAN_NETEASE_NAV_FLAGS(MOFAN_NETEASE_KEY)
    MOFAN_NETEASE_NAV_INTEGERS(MOFAN_NETEASE_KEY, MOFAN_NETEASE_KEY)
    MOFAN_NETEASE_NAV_TEXTS(MOFAN_NETEASE_KEY, MOFAN_NETEASE_KEY)
#undef MOFAN_NETEASE_KEY
    return keys;
}

NeteaseNavReply NeteaseNavReply::fromJson(const Json& json)
{
    NeteaseNavReply reply;
    // The fallback 0 is not a success value here: fetchNeteaseUser accepts only 1.
    reply.code = replyIntOr(json, "code", 0);
    reply.msg = replyTextOr(json, "msg");
    reply.data = NeteaseNavData::fromJson(requireObject(json, "data"));
    return reply;
}

// ---- Pinduoduo ----

PinduoduoAnchorReply PinduoduoAnchorReply::fromJson(const Json& json)
{
    PinduoduoAnchorReply reply;
    // Absent means true, so a reply that says nothing about success is not refused for it.
    reply.success = optionalBool(json, "success").valueOr(true);
    // The 0 for an absent code differs from the 1000000 that fetchPinduoduoUser demands, and that
    // check is made on the raw JSON before this record exists.
    reply.errorCode = replyIntOr(json, "errorCode", 0);
    reply.errorMsg = replyTextOr(json, "error_msg");
    const Json& result = requireObject(json, "result");
    // An alias for the reply's own result, so the anchor's fields are filled in place.
    PinduoduoAnchor& anchor = reply.result;
    anchor.roomId = requireText(result, "roomId");
    anchor.name = requireText(result, "name");
    anchor.image = requireText(result, "image");
    anchor.fansNumTip = requireText(result, "fansNumTip");
    anchor.fansNumDataTip = requireText(result, "fansNumDataTip");
    anchor.fansNumSuffixTip = requireText(result, "fansNumSuffixTip");
    anchor.showNum = requireInt(result, "showNum");
    anchor.userCertificationStatus = requireInt(result, "userCertificationStatus");
    anchor.platformJudgeResult = requireInt(result, "platformJudgeResult");
    anchor.goodsLimit = requireInt(result, "goodsLimit");
    anchor.hideGoodsMaxCount = requireInt(result, "hideGoodsMaxCount");
    anchor.showGoodsMaxCount = requireInt(result, "showGoodsMaxCount");
    anchor.anchorUid = requireInt(result, "anchorUid");
    anchor.hideSellInfo = requireBool(result, "hideSellInfo");
    anchor.cashRemain = requireInt(result, "cashRemain");
    anchor.sourceType = requireInt(result, "sourceType");
    anchor.supportRelay = requireBool(result, "supportRelay");
    anchor.pidType = requireInt(result, "pidType");
    // The keys inside this object use underscores, unlike the mixed-case keys around it.
    const Json& obs = requireObject(result, "webObsOfflineInfo");
    anchor.webObsOfflineInfo.inWhitelist = requireBool(obs, "in_whitelist");
    anchor.webObsOfflineInfo.isLiving = requireBool(obs, "is_living");
    // Only this one switch of grayControlMap is kept, lifted up into the anchor itself; the map as
    // well as the switch must be present.
    anchor.canUseThirdObs = requireBool(requireObject(result, "grayControlMap"), "canUseThirdObs");
    return reply;
}

// ---- Sohu ----

SohuAccount SohuAccount::fromJson(const Json& json)
{
    SohuAccount account;
// Both macros take the field name as the key, so a name added to one of the account lists is read
// here and written by toJson without further edits.
#define MOFAN_SOHU_READ_INTEGER(name) account.name = lenientSohuInteger(json, #name);
#define MOFAN_SOHU_READ_TEXT(name) account.name = lenientSohuText(json, #name);
    MOFAN_SOHU_ACCOUNT_INTEGERS(MOFAN_SOHU_READ_INTEGER)
    MOFAN_SOHU_ACCOUNT_TEXTS(MOFAN_SOHU_READ_TEXT)
#undef MOFAN_SOHU_READ_INTEGER
#undef MOFAN_SOHU_READ_TEXT
    account.showHomePage = lenientSohuFlag(json, "showHomePage");
    return account;
}

// Writes the full set of keys whatever the reply contained, so a field that was not read still
// shows up, without a value. The reading macros and the writing macros run over the same lists.
Json SohuAccount::toJson() const
{
    Json json = Json::object();
#define MOFAN_SOHU_WRITE_INTEGER(name) json[#name] = jsonNullable(name);
#define MOFAN_SOHU_WRITE_TEXT(name) json[#name] = jsonNullableText(name);
    MOFAN_SOHU_ACCOUNT_INTEGERS(MOFAN_SOHU_WRITE_INTEGER)
    MOFAN_SOHU_ACCOUNT_TEXTS(MOFAN_SOHU_WRITE_TEXT)
#undef MOFAN_SOHU_WRITE_INTEGER
#undef MOFAN_SOHU_WRITE_TEXT
    json["showHomePage"] = jsonNullable(showHomePage);
    return json;
}

SohuOrganisation SohuOrganisation::fromJson(const Json& json)
{
    SohuOrganisation org;
    // These five are kept as JSON values because their kind is not fixed: a number stays a number
    // and a text stays a text. Objects and arrays are dropped to null.
    org.orgId = lenientSohuScalar(json, "orgId");
    org.orgName = lenientSohuScalar(json, "orgName");
    org.orgType = lenientSohuScalar(json, "orgType");
    org.orgStatus = lenientSohuScalar(json, "orgStatus");
    org.orgStatusName = lenientSohuScalar(json, "orgStatusName");
    org.isOwner = lenientSohuFlag(json, "isOwner");
    // Kept whole and unread, as are accounts and managerUser; only the two lists read as
    // SohuAccount below are taken apart.
    org.accountInfoVMList = lenientSohuKept(json, "accountInfoVMList");
    org.accounts = lenientSohuKept(json, "accounts");
    // The list fetchSohuUser takes its account from. It can be null or empty, so a user of it has
    // to test for both.
    org.accountInfos = lenientSohuList<SohuAccount>(json, "accountInfos");
    org.managerAccounts = lenientSohuList<SohuAccount>(json, "managerAccounts");
    org.managerUser = lenientSohuKept(json, "managerUser");
    return org;
}

Json SohuOrganisation::toJson() const
{
    Json json = Json::object();
    // The loosely kept members already are JSON and go out unchanged; the flag and the two typed
    // lists need their helpers.
    json["orgId"] = orgId;
    json["orgName"] = orgName;
    json["orgType"] = orgType;
    json["orgStatus"] = orgStatus;
    json["orgStatusName"] = orgStatusName;
    json["isOwner"] = jsonNullable(isOwner);
    json["accountInfoVMList"] = accountInfoVMList;
    json["accounts"] = accounts;
    // Built from the typed accounts, so keys that SohuAccount does not know and items skipped
    // while reading are not in the output.
    json["accountInfos"] = sohuListJson(accountInfos);
    json["managerAccounts"] = sohuListJson(managerAccounts);
    json["managerUser"] = managerUser;
    return json;
}

SohuAccountListData SohuAccountListData::fromJson(const Json& json)
{
    SohuAccountListData data;
    data.total = lenientSohuInteger(json, "total");
    // Reads the inner data, the organisations, and through SohuOrganisation their accounts in
    // turn.
    data.data = lenientSohuList<SohuOrganisation>(json, "data");
    data.innerUser = lenientSohuFlag(json, "innerUser");
    return data;
}

Json SohuAccountListData::toJson() const
{
    Json json = Json::object();
    json["total"] = jsonNullable(total);
    json["data"] = sohuListJson(data);
    json["innerUser"] = jsonNullable(innerUser);
    return json;
}

SohuAccountListReply SohuAccountListReply::fromJson(const Json& json)
{
    SohuAccountListReply reply;
    const Json* data = findMember(json, "data");
    // A payload of any other kind, such as null or a text, leaves reply.data empty and does not
    // fail, so that msg and success can still be read and the refusal logged.
    if (data && data->is_object())
        reply.data = SohuAccountListData::fromJson(*data);
    // Keeps the kind it came in: the number 5 stays a number and "5" stays a text, so a comparison
    // has to allow for both.
    reply.code = lenientSohuScalar(json, "code");
    reply.msg = lenientSohuText(json, "msg");
    reply.success = lenientSohuFlag(json, "success");
    return reply;
}

Json SohuAccountListReply::toJson() const
{
    Json json = Json::object();
    // The explicit Json(nullptr) gives both branches the same type and writes null for a reply
    // without a payload.
    json["data"] = data ? data->toJson() : Json(nullptr);
    json["code"] = code;
    json["msg"] = jsonNullableText(msg);
    json["success"] = jsonNullable(success);
    return json;
}

} // namespace mofan
