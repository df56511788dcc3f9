#pragma once
// The typed replies of the user lookups of WeChat Official Accounts aside:
// Bilibili, AcFun, Miaopai, Yidian, Weibo, NetEase, Pinduoduo video and Sohu.
// Each reads its reply whole: every key with its type, a missing key or a
// value of another kind throws JsonReadError unless the key has a default
// (named beside it). Sohu alone reads leniently.
#include "records/json.h"
#include "records/maybe.h"
#include "records/value.h" // the equality of Nullable members

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

// ---- Bilibili: GET /x/web-interface/nav ----

struct BilibiliLevelInfo {
    std::int64_t currentLevel = 0;
    std::int64_t currentMin = 0;
    std::int64_t currentExp = 0;
    std::int64_t nextExp = 0;
    friend bool operator==(const BilibiliLevelInfo&, const BilibiliLevelInfo&) = default;
};

struct BilibiliOfficial {
    std::int64_t role = 0;
    QString title;
    QString desc;
    std::int64_t type = 0;
    friend bool operator==(const BilibiliOfficial&, const BilibiliOfficial&) = default;
};

struct BilibiliOfficialVerify {
    std::int64_t type = 0;
    QString desc;
    friend bool operator==(const BilibiliOfficialVerify&, const BilibiliOfficialVerify&) = default;
};

struct BilibiliWallet {
    std::int64_t mid = 0;
    std::int64_t bcoinBalance = 0;
    std::int64_t couponBalance = 0;
    std::int64_t couponDueTime = 0;
    friend bool operator==(const BilibiliWallet&, const BilibiliWallet&) = default;
};

struct BilibiliNavInfo {
    bool isLogin = false;
    std::int64_t emailVerified = 0;
    QString face;
    BilibiliLevelInfo levelInfo;
    std::int64_t mid = 0;
    std::int64_t mobileVerified = 0;
    double money = 0.0;
    std::int64_t moral = 0;
    BilibiliOfficial official;
    BilibiliOfficialVerify officialVerify;
    std::int64_t scores = 0;
    QString uname;
    BilibiliWallet wallet;
    bool hasShop = false;
    QString shopUrl;
    std::int64_t allowanceCount = 0;
    std::int64_t answerStatus = 0;
    std::int64_t isSeniorMember = 0;

    static BilibiliNavInfo fromJson(const Json& json);
    // The keys in reading order, money as a real.
    Json toJson() const;
    friend bool operator==(const BilibiliNavInfo&, const BilibiliNavInfo&) = default;
};

struct BilibiliNavReply {
    std::int64_t code = 0;
    QString message;
    BilibiliNavInfo data;

    static BilibiliNavReply fromJson(const Json& json);
    Json toJson() const;
    friend bool operator==(const BilibiliNavReply&, const BilibiliNavReply&) = default;
};

// ---- AcFun: POST /common/api/getPersonalInfo ----

struct AcfunInfo {
    std::int64_t userId = 0;
    std::int64_t gender = 0;
    std::int64_t banana = 0;
    std::int64_t followedNum = 0;
    QString contentCount;
    QString headUrl;
    QString userName;
    QString shareUrl;
    friend bool operator==(const AcfunInfo&, const AcfunInfo&) = default;
};

struct AcfunErrorMessage {
    QString message; // absent: ""
    QString name;    // absent: ""
    friend bool operator==(const AcfunErrorMessage&, const AcfunErrorMessage&) = default;
};

struct AcfunInfoReply {
    std::int64_t result = 0;
    AcfunInfo info;           // absent: read from an empty object
    AcfunErrorMessage errMsg; // absent: read from an empty object
    bool isError = false;     // absent: false

    static AcfunInfoReply fromJson(const Json& json);
    friend bool operator==(const AcfunInfoReply&, const AcfunInfoReply&) = default;
};

// ---- Miaopai: GET /profile/getInfo ----

struct MiaopaiInfo {
    std::int64_t id = 0;
    QString birthday;
    QString email;
    QString phone;
    QString nick;
    QString area;
    std::int64_t gender = 0;
    std::int64_t createTime = 0;
    QString createTimeNice;
    QString iconSafe;
    QString icon;
    QString lastModifyTime;
    QString desc;
    QString loginName;
    std::int64_t otherLoginMode = 0;
    QString coverSafe;
    QString cover;
    QString profileUrl;
    friend bool operator==(const MiaopaiInfo&, const MiaopaiInfo&) = default;
};

struct MiaopaiInfoReply {
    std::int64_t code = 0;
    QString msg;
    MiaopaiInfo data;

    static MiaopaiInfoReply fromJson(const Json& json);
    friend bool operator==(const MiaopaiInfoReply&, const MiaopaiInfoReply&) = default;
};

// ---- Yidian: the "window.mpuser" object of its media platform's page ----

struct YidianMpUser {
    Nullable<std::int64_t> copyright;
    Nullable<QString> mediaName;
    Nullable<std::int64_t> id;
    Nullable<QString> mediaPic;
    Nullable<QString> uid;
    Nullable<QString> mediaSummary;

    static YidianMpUser fromJson(const Json& json);
    friend bool operator==(const YidianMpUser&, const YidianMpUser&) = default;
};

// ---- Weibo: the "window.$CONFIG" object of its home page ----

struct WeiboWatermark {
    std::int64_t markpos = 0;
    Json nick; // any value
    friend bool operator==(const WeiboWatermark&, const WeiboWatermark&) = default;
};

struct WeiboUser {
    std::int64_t id = 0;
    QString idstr;
    std::int64_t pcNew = 0;
    QString screenName;
    QString profileImageUrl;
    QString profileUrl;
    bool verified = false;
    std::int64_t verifiedType = 0;
    QString avatarLarge;
    QString avatarHd;
    bool followMe = false;
    bool following = false;
    std::int64_t vPlus = 0;
    bool planetVideo = false;
    QString verifiedReason; // absent: ""
    QString description;
    QString location;
    std::int64_t followersCount = 0;
    QString followersCountStr;
    std::int64_t friendsCount = 0;
    std::int64_t statusesCount = 0;
    std::int64_t svip = 0;
    std::int64_t vvip = 0;
    QString coverImagePhone;
    WeiboWatermark watermark;

    static WeiboUser fromJson(const Json& json);
    friend bool operator==(const WeiboUser&, const WeiboUser&) = default;
};

struct WeiboPageConfig {
    std::int64_t code = 0; // absent: 0
    QString msg;           // absent: ""
    Nullable<WeiboUser> user;

    static WeiboPageConfig fromJson(const Json& json);
    friend bool operator==(const WeiboPageConfig&, const WeiboPageConfig&) = default;
};

// ---- NetEase: GET /wemedia/navinfo.do ----

// The 99 keys of the navigation info, by kind.
#define MOFAN_NETEASE_NAV_FLAGS(X)                                                                                     \
    X(aiOnline) X(aiImgOnline) X(fetchFlag) X(liveRoomFlag) X(pushFlag) X(repostFlag) X(authorityFlag)                 \
    X(shortInfoFlag) X(essayActivityFlag) X(paidContentSign) X(canApplyIdentity) X(hotEventFlag) X(poiFlag)             \
    X(piyaoFlag) X(customizeTabFlag) X(keepSilent) X(playListAuthorityFlag) X(certificationFlag) X(idcardFlag)          \
    X(faceDetectFlag) X(achieveRewardFlag) X(publishReaderFlag) X(publishInspireFlag) X(schoolInspireFlag)              \
    X(dynamicUmcnMainFlag) X(activityBillFlag) X(incomeCategoryFlag) X(selfRecommendFlag) X(userInviteRegisterVideo)    \
    X(pkVoteFlag) X(videoVoteFlag) X(articleAssistantFlag) X(videoBackendFlag) X(xianzhiFlag) X(eleContractFlag)        \
    X(verifyFlag) X(quickDynamicFlag) X(shareIncome) X(admin) X(shareIncomeOpen) X(comment)

// Integers; D marks the two with a default of 0 when absent.
#define MOFAN_NETEASE_NAV_INTEGERS(X, D)                                                                               \
    X(unreadCnt) X(auditState) X(accountType) X(onlineState) X(local) X(thresh) X(articleCount) X(original)             \
    X(originalVideo) D(applyOriginalFlag) D(applyOriginalVideoFlag) X(star) X(newProminent) X(transFlag) X(ownerType)   \
    X(accountQuality) X(videoQuality) X(verifyState) X(paidContentType) X(paidVideoType) X(paidCopyrightFlag)           \
    X(paidShortPlayType) X(creditLevel) X(videoSync) X(mcnUnreadCnt) X(videoContract) X(todayPubCount)                  \
    X(maxDailyPublishCount) X(videoTodayPubCount) X(videoMaxDailyPublishCount) X(silentTTL) X(openCourseOffLine)        \
    X(availableFaceDetectCount) X(receivedAchieveIntegral) X(unReceivedAchieveIntegral) X(middleQualityType) X(remake)  \
    X(videoAccountClassify) X(selfRecommendCount) X(videoTag) X(ts)

// Texts; D marks the two with a default of "" when absent.
#define MOFAN_NETEASE_NAV_TEXTS(X, D)                                                                                  \
    X(wemediaId) X(ename) X(tname) X(cname) X(icon) X(tdesc) X(nftIcon) X(loginUser) X(userId) X(realUserId)            \
    D(refuseOriginalReason) D(refuseOriginalVideoReason) X(tid) X(paidContentAuth) X(newDailyTaskStartTime)             \
    X(indexLastStateDate) X(newsLicenseExpireDate)

struct NeteaseNavData {
#define MOFAN_NETEASE_FLAG_FIELD(name) bool name = false;
#define MOFAN_NETEASE_INTEGER_FIELD(name) std::int64_t name = 0;
#define MOFAN_NETEASE_TEXT_FIELD(name) QString name;
    MOFAN_NETEASE_NAV_FLAGS(MOFAN_NETEASE_FLAG_FIELD)
    MOFAN_NETEASE_NAV_INTEGERS(MOFAN_NETEASE_INTEGER_FIELD, MOFAN_NETEASE_INTEGER_FIELD)
    MOFAN_NETEASE_NAV_TEXTS(MOFAN_NETEASE_TEXT_FIELD, MOFAN_NETEASE_TEXT_FIELD)
#undef MOFAN_NETEASE_FLAG_FIELD
#undef MOFAN_NETEASE_INTEGER_FIELD
#undef MOFAN_NETEASE_TEXT_FIELD

    static NeteaseNavData fromJson(const Json& json);
    // The keys read, in reading order (flags, integers, texts).
    static QStringList keys();
    friend bool operator==(const NeteaseNavData&, const NeteaseNavData&) = default;
};

struct NeteaseNavReply {
    std::int64_t code = 0; // absent: 0
    QString msg;           // absent: ""
    NeteaseNavData data;

    static NeteaseNavReply fromJson(const Json& json);
    friend bool operator==(const NeteaseNavReply&, const NeteaseNavReply&) = default;
};

// ---- Pinduoduo video: GET /sprite/obs/anchor/info ----

struct PinduoduoObsOfflineInfo {
    bool inWhitelist = false;
    bool isLiving = false;
    friend bool operator==(const PinduoduoObsOfflineInfo&, const PinduoduoObsOfflineInfo&) = default;
};

struct PinduoduoAnchor {
    QString roomId;
    QString name;
    QString image;
    QString fansNumTip;
    QString fansNumDataTip;
    QString fansNumSuffixTip;
    std::int64_t showNum = 0;
    std::int64_t userCertificationStatus = 0;
    std::int64_t platformJudgeResult = 0;
    std::int64_t goodsLimit = 0;
    std::int64_t hideGoodsMaxCount = 0;
    std::int64_t showGoodsMaxCount = 0;
    std::int64_t anchorUid = 0;
    bool hideSellInfo = false;
    std::int64_t cashRemain = 0;
    std::int64_t sourceType = 0;
    bool supportRelay = false;
    std::int64_t pidType = 0;
    PinduoduoObsOfflineInfo webObsOfflineInfo;
    bool canUseThirdObs = false; // "grayControlMap"."canUseThirdObs"
    friend bool operator==(const PinduoduoAnchor&, const PinduoduoAnchor&) = default;
};

struct PinduoduoAnchorReply {
    bool success = true;        // absent: true
    std::int64_t errorCode = 0; // absent: 0
    QString errorMsg;           // "error_msg", absent: ""
    PinduoduoAnchor result;

    static PinduoduoAnchorReply fromJson(const Json& json);
    friend bool operator==(const PinduoduoAnchorReply&, const PinduoduoAnchorReply&) = default;
};

// ---- Sohu: GET /mpbp/bp/account/listV2, read leniently ----
//
// Every key may be absent (null); a number is taken as an integer (its whole
// part), any other single value as text; a key whose kind is not given keeps
// a number as an integer and any other single value as text. Each level
// writes itself back with the same keys in the same order.

struct SohuAccount {
#define MOFAN_SOHU_ACCOUNT_INTEGERS(X)                                                                                 \
    X(id) X(accountType) X(status) X(auditType) X(orgId) X(level) X(channelId) X(fromWhere) X(createdTime)              \
    X(auditTime) X(createType) X(securityScore) X(registType) X(agreement) X(markBits) X(category) X(complaint)        \
    X(vipLevel) X(rejectType) X(modifiedTime) X(riskLevel) X(banStatus) X(freezeStatus) X(activeTime) X(bizCode)        \
    X(orderNum)
#define MOFAN_SOHU_ACCOUNT_TEXTS(X)                                                                                    \
    X(avatar) X(avatarAttachId) X(nickName) X(desc) X(accountTypeName) X(updateTime) X(syncPassport)                    \
    X(invitationCode) X(isgrab) X(channelName) X(homePage) X(banTime) X(professionIndustry) X(professionType)           \
    X(profession) X(professionDefine) X(freezeTime) X(registerIp) X(silentPeriod) X(newsId) X(inviteCode) X(vip)        \
    X(rights) X(identityVal) X(creativeGroupInfo) X(ext) X(banInfo) X(label) X(statusName)
#define MOFAN_SOHU_INTEGER_FIELD(name) Nullable<std::int64_t> name;
#define MOFAN_SOHU_TEXT_FIELD(name) Nullable<QString> name;
    MOFAN_SOHU_ACCOUNT_INTEGERS(MOFAN_SOHU_INTEGER_FIELD)
    MOFAN_SOHU_ACCOUNT_TEXTS(MOFAN_SOHU_TEXT_FIELD)
#undef MOFAN_SOHU_INTEGER_FIELD
#undef MOFAN_SOHU_TEXT_FIELD
    Nullable<bool> showHomePage;

    static SohuAccount fromJson(const Json& json);
    Json toJson() const;
    friend bool operator==(const SohuAccount&, const SohuAccount&) = default;
};

struct SohuOrganisation {
    Json orgId; // null, an integer or a text
    Json orgName;
    Json orgType;
    Json orgStatus;
    Json orgStatusName;
    Nullable<bool> isOwner;
    Json accountInfoVMList; // kept as it came
    Json accounts;          // kept as it came
    Nullable<QList<SohuAccount>> accountInfos;
    Nullable<QList<SohuAccount>> managerAccounts;
    Json managerUser; // kept as it came

    static SohuOrganisation fromJson(const Json& json);
    Json toJson() const;
    friend bool operator==(const SohuOrganisation&, const SohuOrganisation&) = default;
};

struct SohuAccountListData {
    Nullable<std::int64_t> total;
    Nullable<QList<SohuOrganisation>> data;
    Nullable<bool> innerUser;

    static SohuAccountListData fromJson(const Json& json);
    Json toJson() const;
    friend bool operator==(const SohuAccountListData&, const SohuAccountListData&) = default;
};

struct SohuAccountListReply {
    Nullable<SohuAccountListData> data;
    Json code; // null, an integer or a text
    Nullable<QString> msg;
    Nullable<bool> success;

    static SohuAccountListReply fromJson(const Json& json);
    Json toJson() const;
    friend bool operator==(const SohuAccountListReply&, const SohuAccountListReply&) = default;
};

} // namespace mofan
