// The rules of each platform, run in order on the publisher's record. A rule
// that cannot be judged (a media list that is absent, an "extra" that is no
// JSON, an image that cannot be fetched) ends the record's check with an
// entry under that rule's code holding the error text, so the user always
// sees why nothing was published.
#include "publishing/services/platform_publisher.h"
#include "publishing/services/publish_validation.h"

#include "core/images/cover_type.h"
#include "core/logging/log.h"
#include "kit/i18n/localization.h"
#include "publishing/services/publish_engine.h"
#include "records/json.h"
#include "records/json_parse.h"
#include "workspace/models/document_text.h"
#include "workspace/models/view_entity.h"

#include <QFileInfo>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace mofan {

namespace {

using ValidationErrors = OrderedMap<QString, QString>;

const char* const kLoginStatusErrorCode = "login_status_error";

// Thrown by a rule that cannot read what it judges.
class ValidationInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Counts code points, not UTF-16 units: a surrogate pair is stepped over as one and a lone
// surrogate still counts. "a😀" has size() 3 but gives 2 here. The three video platforms measure
// their texts with size() instead, so the two kinds of limit are not interchangeable.
qsizetype validationCodePoints(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

// Tells an absent list from an empty one: absent throws, empty is handed back for the caller to
// judge. The result refers into the argument, so it may be used only while that record lives.
template <class List>
const List& presentMediaList(const Nullable<List>& media)
{
    if (!media)
        throw ValidationInputError("The publish record has no media list.");
    return *media;
}

// Only the first bound account is asked; any failure of the check counts as
// a broken login.
QCoro::Task<void> runLoginRule(Nullable<PlatformEntity> account, PublishValidationServices services,
                               ValidationErrors* errors)
{
    // Starts as false so that a missing account or an unset checkLogin callback ends in the same
    // entry as a login that was refused.
    bool loggedIn = false;
    try {
        if (account && services.checkLogin) {
            const bool answer = co_await services.checkLogin(*account);
            loggedIn = answer;
        }
    } catch (const std::exception&) {
        loggedIn = false;
    }
    if (!loggedIn)
        errors->insert(QString::fromLatin1(kLoginStatusErrorCode), i18n("platform.publish_validate_account_invalid"));
}

// QFileInfo gives size 0 for a file that does not exist, so a missing local copy falls below a
// lower bound such as 500 instead of raising an error.
qint64 fetchedImageSize(const QString& localPath)
{
    return QFileInfo(localPath).size();
}

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// --- Video platforms -------------------------------------------------------

struct ValidationMediaItem {
    // "video" marks the clip and "image" the cover; runVideoRules passes over items of other
    // types.
    QString mediaType;
    // For the video this is opened directly as a local file path; for the cover it is an address
    // that goes through downloadImage first.
    QString mediaURL;
    // JSON text, of which only the video's "duration" is read.
    Nullable<QString> extra;
};

// Brings each platform's own media type into one shape, so that runVideoRules need not be a
// template. It throws on an absent list, so callers keep it inside a try; an empty list passes
// through and is later reported as a missing video and a missing cover.
template <class Media>
QList<ValidationMediaItem> validationMediaItems(const Nullable<QList<Media>>& media)
{
    QList<ValidationMediaItem> items;
    for (const Media& m : presentMediaList(media))
        items.append({m.mediaType, m.mediaURL, m.extra});
    return items;
}

// The three functions that build these rules fill the fields by position. A field that is added or
// moved here must be added or moved in each of them, or neighbouring values of the same type
// change places unnoticed.
struct VideoPlatformRules {
    const char* platformKey;
    const char* missingVideoMessage;
    // May be the same text as typeCode and the general video code, as for Kuaishou and Shipinhao,
    // where size, format and duration all report under "video_error".
    const char* sizeCode;
    QStringList extensions;
    // When true, "clip.MP4" is compared as "mp4" and accepted; when false the extension must match
    // the list exactly as written.
    bool lowerCaseExtension;
    const char* typeCode;
    // Read as 0 when absent (Kuaishou) or judged only when present.
    bool durationDefaultsToZero;
    // The highest duration that still passes, in the same unit as the "duration" in the media's
    // JSON; nothing is converted.
    double durationBound;
    const char* durationMessage;
    // Douyin only: a long video must not allow saving.
    bool checksAllowSave;
    qint64 coverMaximum;
    const char* coverMaximumMessage;
    qint64 coverMinimum; // 0: no lower bound
    const char* coverMinimumMessage;
    const char* missingCoverMessage;
};

const QString& kVideoErrorCode()
{
    static const QString code = QStringLiteral("video_error");
    return code;
}

// An absent or empty text, JSON that is no object, and a missing or null "duration" all mean that
// the duration is unknown. A duration of another type, such as "95" in quotes, throws, so that it
// is reported rather than taken for unknown. {"duration": 95.5} gives 95.5.
std::optional<double> videoDuration(const Nullable<QString>& extra)
{
    if (!extra || extra->isEmpty())
        return std::nullopt;
    const Json decoded = parseJsonText(extra->toUtf8());
    if (!decoded.is_object() || !decoded.contains("duration") || decoded["duration"].is_null())
        return std::nullopt;
    if (!decoded["duration"].is_number())
        throw ValidationInputError("The video's duration is not a number.");
    return decoded["duration"].get<double>();
}

// The video and cover steps shared by the three video platforms. `allowSave`
// is the Douyin record's flag.
QCoro::Task<void> runVideoRules(VideoPlatformRules rules, QList<ValidationMediaItem> media, std::int64_t allowSave,
                                PublishValidationServices services, ValidationErrors* errors)
{
    // The code under which the catch below files an exception, so it must name the step that is
    // running. The other parameters are copies held by the coroutine, but `errors` is a bare
    // pointer, and its map must outlive every await.
    QString ruleCode = kVideoErrorCode();
    try {
        // The first video in the list is the one judged; later ones are ignored. The pointer
        // refers into `media`, the coroutine's own copy, which must not be changed while the
        // pointer is in use.
        const ValidationMediaItem* video = nullptr;
        for (const ValidationMediaItem& item : media) {
            if (item.mediaType == QLatin1String("video")) {
                video = &item;
                break;
            }
        }
        // A missing address or file skips the size, format and duration rules, which would have
        // nothing to read. The cover is still checked afterwards, so the user can see both
        // problems at once.
        if (!video || video->mediaURL.isEmpty()) {
            errors->insert(kVideoErrorCode(), QString::fromUtf8(rules.missingVideoMessage));
        } else if (const QFileInfo file(video->mediaURL); !file.exists()) {
            errors->insert(kVideoErrorCode(), QStringLiteral("视频文件不存在"));
        } else {
            const qint64 size = file.size();
            logDebug(QStringLiteral("【") + QString::fromLatin1(rules.platformKey)
                     + QStringLiteral(":待发布数据】视频文件大小：") + QString::number(size));
            // The limit is 2 × 1024 × 1024 × 1024 bytes; a file of exactly that size passes. The
            // rules after this one still run when it is broken.
            if (size > 2147483648LL)
                errors->insert(QString::fromLatin1(rules.sizeCode), QStringLiteral("视频文件大小不能超过2GB"));

            // Takes what follows the last dot: "a.b.mp4" gives "mp4". A path without a dot gives
            // an empty extension, which is in none of the lists and so is reported as a wrong
            // format.
            const qsizetype dot = video->mediaURL.lastIndexOf(QLatin1Char('.'));
            QString extension = dot < 0 ? QString() : video->mediaURL.mid(dot + 1);
            if (rules.lowerCaseExtension)
                extension = extension.toLower();
            if (!rules.extensions.contains(extension)) {
                errors->insert(QString::fromLatin1(rules.typeCode),
                               QStringLiteral("视频文件格式不正确，仅支持") + rules.extensions.join(QStringLiteral("、")));
            }

            // Read after the size and format rules, so their entries are already stored if this
            // throws. An exception here leaves the whole try block, and the cover is then not
            // checked.
            std::optional<double> duration = videoDuration(video->extra);
            if (!duration && rules.durationDefaultsToZero)
                duration = 0;
            if (duration && *duration > rules.durationBound)
                errors->insert(kVideoErrorCode(), QString::fromUtf8(rules.durationMessage));
            // Judged apart from the platform's own bound: with saving allowed, 1000 breaks only
            // this rule, while 3700 breaks both. Exactly 901 still passes.
            if (rules.checksAllowSave && duration && *duration > 901 && allowSave == 1)
                errors->insert(QStringLiteral("allow_save_error"), QStringLiteral("视频时长超过15分钟，请关闭启允许下载"));
        }

        // From here on an exception concerns the cover. This has to be set before the await below,
        // or a failed download would be filed as a video error.
        ruleCode = QStringLiteral("image_size_error");
        const ValidationMediaItem* cover = nullptr;
        for (const ValidationMediaItem& item : media) {
            if (item.mediaType == QLatin1String("image")) {
                cover = &item;
                break;
            }
        }
        // The first image is the cover. One with an empty address counts as missing and gets
        // "cover_error", not a size error.
        if (cover && !cover->mediaURL.isEmpty()) {
            const QString local = co_await services.downloadImage(cover->mediaURL);
            const qint64 size = fetchedImageSize(local);
            if (size > rules.coverMaximum)
                errors->insert(ruleCode, QString::fromUtf8(rules.coverMaximumMessage));
            // A minimum of 0 switches this rule off. For Kuaishou, 499 bytes is refused, while 500
            // up to and including 5242880 passes.
            if (rules.coverMinimum > 0 && size < rules.coverMinimum)
                errors->insert(ruleCode, QString::fromUtf8(rules.coverMinimumMessage));
        } else {
            errors->insert(QStringLiteral("cover_error"), QString::fromUtf8(rules.missingCoverMessage));
        }
    } catch (const std::exception& error) {
        errors->insert(ruleCode, errorText(error));
    }
}

} // namespace

// --- Article platforms -----------------------------------------------------

namespace {

// One of the validateRecord overloads; PlatformPublisherOf<R>::validate picks among them by the
// record's type. This one stops at the first exception, so an absent media list for a single or
// triple cover also leaves the title and the content images unjudged.
QCoro::Task<void> validateRecord(ViewBjhEntity record, ViewEntity document, PublishValidationServices services,
                                 ValidationErrors* errors)
{
    QString ruleCode = QStringLiteral("image_size_error");
    try {
        const CoverType coverType = coverTypeFromNumber(record.coverType);
        // A single cover needs at least one item, a triple exactly three, so four fail as well as
        // two. Items are counted here whatever their type. The list is read only for these two
        // kinds, so an absent list does not throw for the others.
        if (coverType == CoverType::Single && presentMediaList(record.viewBjhMedia).isEmpty())
            errors->insert(ruleCode, QStringLiteral("当前封面图片不足一张"));
        else if (coverType == CoverType::Triple && presentMediaList(record.viewBjhMedia).size() != 3)
            errors->insert(ruleCode, QStringLiteral("当前封面图片不足三张"));
        else if (coverType == CoverType::None || coverType == CoverType::Custom)
            errors->insert(QStringLiteral("image_count_error"), QStringLiteral("封面图片至少需要添加一张"));

        // Both ends are allowed. Eight ideographs weigh 8 and just pass, as do sixteen ASCII
        // letters at 0.5 each; seven ideographs weigh 7 and fail. Only the weight is judged, not
        // which characters are used.
        const double weight = weightedTitleLength(record.name);
        if (weight > 30 || weight < 8)
            errors->insert(QStringLiteral("title_length_error"), i18n("platform.publish.bjh.titleHintTextLength"));

        // Set before the checks below, so that missing content, a missing reader or a failed
        // conversion is filed under the content rule and not under the cover.
        ruleCode = QStringLiteral("content_image_error");
        // Without a media list there is nothing to compare, and the document's content is not even
        // required.
        if (record.viewBjhMedia) {
            if (!document.content)
                throw ValidationInputError("The document has no content.");
            if (!services.contentImageSources)
                throw ValidationInputError("No reader of the document's images was given.");
            const QStringList sources = co_await services.contentImageSources(document.content);
            // Only items of type "image" count towards the covers. Three of them with two sources
            // in the body break the rule; three with three or more pass.
            qsizetype images = 0;
            for (const ViewBjhMedia& item : *record.viewBjhMedia) {
                if (item.mediaType == QLatin1String("image"))
                    ++images;
            }
            if (sources.size() < images) {
                errors->insert(ruleCode, QStringLiteral("内容中包含的图片数量不能少于封面图片数量"));
                logDebug(QStringLiteral("【baijiahao:内容中包含的图片数量不能少于封面图片数量"));
            }
        }
    } catch (const std::exception& error) {
        errors->insert(ruleCode, errorText(error));
    }
}

// An absent media list throws for a single or triple cover and ends the check before the title and
// the text are judged. A wrong number of covers only adds its entry, and the later rules still
// run.
QCoro::Task<void> validateRecord(ViewToutiaoEntity record, ViewEntity document, PublishValidationServices services,
                                 ValidationErrors* errors)
{
    try {
        const QString coverCode = QStringLiteral("image_count_error");
        switch (coverTypeFromNumber(record.coverType)) {
        case CoverType::Single:
            if (presentMediaList(record.viewToutiaoMedia).isEmpty())
                errors->insert(coverCode, i18n("platform.publish.toutiao.uploadCoverError"));
            break;
        case CoverType::Triple:
            if (presentMediaList(record.viewToutiaoMedia).size() != 3)
                errors->insert(coverCode, i18n("platform.publish.toutiao.uploadCoverError"));
            break;
        case CoverType::Custom:
            errors->insert(coverCode, i18n("platform.publish.toutiao.uploadCoverError"));
            break;
        // An article without a cover is accepted here, so this case adds no entry, unlike the rule
        // for ViewBjhEntity.
        case CoverType::None:
            logDebug(QStringLiteral("CoverType None"));
            break;
        }
    } catch (const std::exception& error) {
        errors->insert(QStringLiteral("image_count_error"), errorText(error));
        co_return;
    }

    // checkTitle looks at the characters first, so a short title with a forbidden character gets
    // the character message. An empty title does too, since the pattern needs at least one
    // character.
    const TitleCheckResult title = checkTitle(record.name);
    if (title == TitleCheckResult::tooShort || title == TitleCheckResult::tooLong)
        errors->insert(QStringLiteral("title_error"), i18n("platform.publish.toutiao.titleErrorLength"));
    else if (title == TitleCheckResult::invalidCharacter)
        errors->insert(QStringLiteral("title_error"), i18n("platform.publish.toutiao.titleErrorCharInvalid"));

    if (documentPlainText(document.content).isEmpty())
        errors->insert(QStringLiteral("content_error"), i18n("platform.publish.toutiao.contentLengthError"));
}

QCoro::Task<void> validateRecord(ViewXhsEntity record, ViewEntity, PublishValidationServices services,
                                 ValidationErrors* errors)
{
    const QString sizeCode = QStringLiteral("image_size_error");
    // Here an absent list is treated like an empty one and does not throw, so the length rules
    // below are still judged.
    if (!record.viewXhsMedia || record.viewXhsMedia->isEmpty())
        errors->insert(sizeCode, i18n("platform.publish.xhs.uploadImageErrorAtLeastOne"));
    if (validationCodePoints(record.publishContent) > 1000)
        errors->insert(QStringLiteral("content_length_error"), i18n("platform.publish.xhs.contentLengthOverLimit"));

    if (record.viewXhsMedia) {
        try {
            // Counts from 1, so that the message names the image as the user counts it: the second
            // one starts with "2th,".
            int number = 0;
            for (const ViewXhsMedia& item : *record.viewXhsMedia) {
                ++number;
                const QString address = item.mediaURL;
                // The images are fetched one after another, each awaited before the next. The
                // first failed fetch ends the whole check, including the title rule below.
                const QString local = co_await services.downloadImage(address);
                const qint64 size = fetchedImageSize(local);
                // Accepts 500 bytes up to 20 × 1024 × 1024, both included. A bad size does not
                // stop the loop, so the images after it are measured too.
                if (size < 500 || size > 20971520) {
                    errors->insert(sizeCode, QString::number(number) + QStringLiteral("th,")
                                                 + i18n("platform.publish.xhs.coverImageSizeError"));
                }
            }
        } catch (const std::exception& error) {
            errors->insert(sizeCode, errorText(error));
            co_return;
        }
    }

    if (validationCodePoints(record.name) > 20)
        errors->insert(QStringLiteral("title_length_error"), QStringLiteral("标题长度不能超过 20 个字符"));
}

QCoro::Task<void> validateRecord(ViewZhihuEntity record, ViewEntity document, PublishValidationServices services,
                                 ValidationErrors* errors)
{
    const QString plainText = documentPlainText(document.content);
    logDebug(QStringLiteral("【zhihu:待发布数据】 explainContent: ") + plainText);
    // Counts the code points of the plain text, so eight characters are too few and nine are
    // enough.
    if (validationCodePoints(plainText) < 9)
        errors->insert(QStringLiteral("content_length_error"), i18n("platform.publish.zhihu.contentLengthError"));

    const qsizetype titleLength = validationCodePoints(record.name);
    if (titleLength < 2 || titleLength > 100)
        errors->insert(QStringLiteral("title_length_error"), i18n("platform.publish.zhihu.titleHintTextLength"));

    const QString topicsCode = QStringLiteral("bind_topics");
    // The topics are stored as JSON text. Text that does not parse and an empty array both count
    // as no topic chosen; one to three pass and a fourth breaks the limit.
    const std::optional<Json> topics = parseJson(record.bindTopics.toUtf8());
    if (!topics || topics->empty())
        errors->insert(topicsCode, i18n("platform.publish.zhihu.bindTopicsErrorAtLeastOne"));
    else if (topics->size() > 3)
        errors->insert(topicsCode, i18n("platform.publish.zhihu.bindTopicsErrorNotAllowExceed"));

    // The cover is optional: without media no entry is made. Otherwise only the first item is
    // fetched and measured, and it must have 500 to 10485760 bytes (10 × 1024 × 1024).
    if (record.viewZhihuMedia && !record.viewZhihuMedia->isEmpty()) {
        const QString sizeCode = QStringLiteral("image_size_error");
        try {
            const QString address = record.viewZhihuMedia->first().mediaURL;
            const QString local = co_await services.downloadImage(address);
            const qint64 size = fetchedImageSize(local);
            if (size < 500 || size > 10485760)
                errors->insert(sizeCode, i18n("platform.publish.zhihu.coverImageSizeError"));
        } catch (const std::exception& error) {
            errors->insert(sizeCode, errorText(error));
        }
    }
}

// --- Video platforms -------------------------------------------------------

// Built outside the coroutine: an aggregate made after an await can lose its value.
VideoPlatformRules douyinVideoRules()
{
    // The values follow the field order of VideoPlatformRules. The first false compares the
    // extension as written, the second leaves an unknown duration unjudged, and the true turns on
    // the saving rule. A cover minimum of 0 means that the empty message after it is not used.
    return VideoPlatformRules{
        "douyin",
        "视频资源不存在",
        "video_size_error",
        {QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("flv"), QStringLiteral("avi"),
         QStringLiteral("webm"), QStringLiteral("wmv")},
        false,
        "video_type_error",
        false,
        3600,
        "视频时长不能超过1小时",
        true,
        20971520,
        "封面大小不能超 20 MB",
        0,
        "",
        "封面资源不存在",
    };
}

QCoro::Task<void> validateRecord(ViewDouyinEntity record, ViewEntity, PublishValidationServices services,
                                 ValidationErrors* errors)
{
    // size() counts UTF-16 units, so an emoji outside the basic plane takes two of the 1000.
    if (record.videoDesc.size() > 1000)
        errors->insert(QStringLiteral("video_desc_error"), QStringLiteral("视频描述不能超过1000字"));
    // The platform's bound is 30 although its message names 20.
    if (record.name.size() > 30)
        errors->insert(QStringLiteral("name_error"), QStringLiteral("短标题不能超过20字"));

    QList<ValidationMediaItem> media;
    // Only the conversion needs a catch here, since runVideoRules files its own exceptions. If the
    // list is absent the check ends, but the entries made above stay.
    try {
        media = validationMediaItems(record.viewDouyinMedia);
    } catch (const std::exception& error) {
        errors->insert(kVideoErrorCode(), errorText(error));
        co_return;
    }
    const VideoPlatformRules rules = douyinVideoRules();
    co_await runVideoRules(rules, media, record.allowSave, services, errors);
}

// Built outside the coroutine: an aggregate made after an await can lose its value.
VideoPlatformRules kuaishouVideoRules()
{
    // Differs from the other two platforms in lower-casing the extension, reading an unknown
    // duration as 0, which is within the bound, and setting a minimum cover size. The bound of
    // 1801 is one above the 1800 seconds of 30 minutes, so a clip slightly over the half hour
    // passes.
    return VideoPlatformRules{
        "kuaishou",
        "视频不存在",
        "video_error",
        {QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("mkv"), QStringLiteral("avi"),
         QStringLiteral("ogg"), QStringLiteral("vob"), QStringLiteral("webm"), QStringLiteral("wmv"),
         QStringLiteral("rmvb"), QStringLiteral("mpeg")},
        true,
        "video_error",
        true,
        1801,
        "视频时长不能超过30分钟",
        false,
        5242880,
        "封面大小不能超 5 MB",
        500,
        "封面大小不能小于 500b",
        "封面不存在",
    };
}

QCoro::Task<void> validateRecord(ViewKuaishouEntity record, ViewEntity, PublishValidationServices services,
                                 ValidationErrors* errors)
{
    if (record.videoDesc.size() > 500)
        errors->insert(QStringLiteral("video_desc_error"), QStringLiteral("视频描述字数不能超过500"));
    // An absent visibilityType counts as not public, so a collection needs the value 1 stated
    // outright. Without a collection any visibility passes.
    if (record.collection && !record.collection->isEmpty() && !(record.visibilityType && *record.visibilityType == 1))
        errors->insert(QStringLiteral("visibility_type_error"), QStringLiteral("设置了合集，可见范围必须是公开"));

    QList<ValidationMediaItem> media;
    try {
        media = validationMediaItems(record.viewKuaishouMedia);
    } catch (const std::exception& error) {
        errors->insert(kVideoErrorCode(), errorText(error));
        co_return;
    }
    const VideoPlatformRules rules = kuaishouVideoRules();
    // The 0 only fills the allowSave parameter; checksAllowSave is false in these rules, so it is
    // not looked at.
    co_await runVideoRules(rules, media, 0, services, errors);
}

// Built outside the coroutine: an aggregate made after an await can lose its value.
VideoPlatformRules shipinhaoVideoRules()
{
    // The bound of 7201 leaves one second above the 7200 of two hours. Only two extensions are
    // accepted, in lower case.
    return VideoPlatformRules{
        "shipinhao",
        "视频资源不存在",
        "video_error",
        {QStringLiteral("mp4"), QStringLiteral("mov")},
        false,
        "video_error",
        false,
        7201,
        "视频时长不能超过2小时",
        false,
        20971520,
        "封面大小不能超 20 MB",
        0,
        "",
        "封面资源不存在",
    };
}

// Judges one UTF-16 unit at a time. A character outside the basic plane, such as an emoji, arrives
// as two surrogates, neither of which is in the allowed sets, so it is refused.
bool shortTitleCharacterAllowed(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x4E00 && u <= 0x9FA5)
        return true;
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    // isSpace() covers more than the ASCII blank: tabs and the full-width space are accepted too.
    if (c.isSpace())
        return true;
    static const QString marks = QStringLiteral("《》“”\"：:+？?%,");
    return marks.contains(c);
}

QCoro::Task<void> validateRecord(ViewShipinhaoEntity record, ViewEntity, PublishValidationServices services,
                                 ValidationErrors* errors)
{
    if (record.videoDesc.size() > 1000)
        errors->insert(QStringLiteral("video_desc_error"), QStringLiteral("视频描述不能超过1000字"));
    const QString nameCode = QStringLiteral("name_error");
    // An empty short title is allowed; otherwise 6 to 20 units pass, while 5 and 21 fail. The
    // character rule below is separate from the length and passes an empty name.
    if (record.name.size() > 20)
        errors->insert(nameCode, QStringLiteral("短标题不能超过20字"));
    else if (!record.name.isEmpty() && record.name.size() < 6)
        errors->insert(nameCode, QStringLiteral("短标题不能少于6字"));
    if (!std::all_of(record.name.begin(), record.name.end(), shortTitleCharacterAllowed))
        errors->insert(nameCode, QStringLiteral("短标题包含特殊字符"));

    QList<ValidationMediaItem> media;
    try {
        media = validationMediaItems(record.viewShipinhaoMedia);
    } catch (const std::exception& error) {
        errors->insert(kVideoErrorCode(), errorText(error));
        co_return;
    }
    const VideoPlatformRules rules = shipinhaoVideoRules();
    co_await runVideoRules(rules, media, 0, services, errors);
}

} // namespace

// Fills errors_ from scratch on each run. The coroutines it awaits write through a pointer to
// errors_, so the publisher must stay alive until this one has finished.
template <class R>
QCoro::Task<void> PlatformPublisherOf<R>::validate(ViewEntity document, PublishValidationServices services)
{
    errors_.clear();
    // With no record the errors stay empty, so an empty map alone does not show that a record was
    // checked.
    if (!record_)
        co_return;
    // Works on a copy, so a change to record_ while an await is pending does not mix two states of
    // the record in one check.
    const R record = *record_;
    // Every platform's check starts with the login of the account it publishes with.
    const Nullable<PlatformEntity> account = publishingAccountOf(PublishRecord(record));
    // A broken login does not end the check; the platform's rules run as well, so the user sees
    // all entries together. `services` is copied here because the next call still needs it and
    // moves it away.
    co_await runLoginRule(account, services, &errors_);
    co_await validateRecord(record, std::move(document), std::move(services), &errors_);
}

// validate is a template member defined in this source file, so it must be instantiated here for
// each record type. A further platform needs its own line and a validateRecord overload.
template class PlatformPublisherOf<ViewZhihuEntity>;
template class PlatformPublisherOf<ViewXhsEntity>;
template class PlatformPublisherOf<ViewToutiaoEntity>;
template class PlatformPublisherOf<ViewShipinhaoEntity>;
template class PlatformPublisherOf<ViewKuaishouEntity>;
template class PlatformPublisherOf<ViewDouyinEntity>;
template class PlatformPublisherOf<ViewBjhEntity>;

} // namespace mofan
