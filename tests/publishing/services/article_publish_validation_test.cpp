// The rules of the article platforms (Baijiahao, Toutiao, Xiaohongshu, Zhihu)
// and the login rule every platform starts with.
#include "publishing/services/publish_validation_fixtures.h"

#include "support/document_blocks.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::boundAccounts;
using test::LoginAnswer;
using test::mediaItem;
using test::validationErrors;

// Twelve characters of plain text and no image. The Zhihu length rule accepts it, and it gives
// Toutiao the content its last rule asks for, so tests of other rules can use it without picking
// up a content entry.
const QString kArticleBody = test::pageContent({test::textBlock("paragraph", "今天的正文有足够多的文字")});

// Builds a body of one paragraph followed by the given number of image blocks, each with its own
// address. The Baijiahao tests use the count to steer the rule that compares body images with
// cover images; 0 would leave just the paragraph.
QString articleImageContent(int images)
{
    std::vector<Json> blocks{test::textBlock("paragraph", "正文")};
    for (int i = 0; i < images; ++i)
        blocks.push_back(test::imageBlock("https://img.example/" + std::to_string(i) + ".png"));
    return test::pageContent(blocks);
}

// Baseline that passes the Baijiahao rules as long as the body holds at least one image, since the
// record has one cover image. The title is 16 Chinese characters, which weigh 16 and sit well
// inside the 8 to 30 range. Tests change one field at a time, so an entry can be traced to that
// field.
ViewBjhEntity validBjhRecord()
{
    ViewBjhEntity record;
    record.id = QStringLiteral("bjh-1");
    record.name = QString(16, QChar(0x4E2D));
    record.coverType = 1;
    record.viewBjhCookies = boundAccounts<ViewBjhCookieEntity>();
    record.viewBjhMedia = QList<ViewBjhMedia>{mediaItem<ViewBjhMedia>("image", "https://img.example/0.png")};
    return record;
}

// Runs the same Toutiao record through several login states. The document has no content, so a
// content entry is due in each case, and its presence shows that a failed login adds an entry
// without ending the check.
TEST(PublishLoginRule, ABrokenLoginIsAnEntryAndTheLaterRulesStillRun)
{
    struct Case {
        const char* what;
        Nullable<QList<ViewToutiaoCookieEntity>> cookies;
        LoginAnswer answer;
        bool broken;
    };
    // A missing account list and an empty one are separate inputs, and both count as broken
    // although the login answer is positive. A check that fails outright is treated like a
    // logged-out account and gives the same message.
    const Case cases[] = {
        {"logged in", boundAccounts<ViewToutiaoCookieEntity>(), LoginAnswer::loggedIn, false},
        {"no bound account list", {}, LoginAnswer::loggedIn, true},
        {"an empty account list", QList<ViewToutiaoCookieEntity>{}, LoginAnswer::loggedIn, true},
        {"no platform entry", boundAccounts<ViewToutiaoCookieEntity>(false), LoginAnswer::loggedIn, true},
        {"logged out", boundAccounts<ViewToutiaoCookieEntity>(), LoginAnswer::loggedOut, true},
        {"the check fails", boundAccounts<ViewToutiaoCookieEntity>(), LoginAnswer::fails, true},
    };
    for (const Case& c : cases) {
        ViewToutiaoEntity record;
        record.name = QStringLiteral("abcd");
        // Cover type 0 needs no media on Toutiao, so the record can leave its media unset.
        record.coverType = 0;
        record.viewToutiaoCookies = c.cookies;
        const auto errors = validationErrors<ToutiaoPublisher>(record, test::documentWithContent({}), c.answer);
        EXPECT_EQ(errors.contains("login_status_error"), c.broken) << c.what;
        if (c.broken) {
            EXPECT_EQ(*errors.find("login_status_error"), test::loginInvalidText()) << c.what;
        }
        // The content rule after it still ran.
        EXPECT_TRUE(errors.contains("content_error")) << c.what;
    }
}

// Toutiao is covered by the test above; this one takes the other six publishers. Apart from
// Baijiahao the records are default-constructed and may break further rules, so the test looks for
// the login code instead of comparing the whole result.
TEST(PublishLoginRule, EveryPlatformStartsWithIt)
{
    const auto login = LoginAnswer::loggedOut;
    const ViewEntity document = test::documentWithContent(kArticleBody);
    EXPECT_TRUE((validationErrors<BjhPublisher>(validBjhRecord(), document, login).contains("login_status_error")));
    EXPECT_TRUE((validationErrors<XhsPublisher>(ViewXhsEntity{}, document, login).contains("login_status_error")));
    EXPECT_TRUE((validationErrors<ZhihuPublisher>(ViewZhihuEntity{}, document, login).contains("login_status_error")));
    EXPECT_TRUE((validationErrors<DouyinPublisher>(ViewDouyinEntity{}, document, login).contains("login_status_error")));
    EXPECT_TRUE(
        (validationErrors<KuaishouPublisher>(ViewKuaishouEntity{}, document, login).contains("login_status_error")));
    EXPECT_TRUE(
        (validationErrors<ShipinhaoPublisher>(ViewShipinhaoEntity{}, document, login).contains("login_status_error")));
}

TEST(BjhPublishValidation, AValidRecordHasNoEntries)
{
    const auto errors = validationErrors<BjhPublisher>(validBjhRecord(), test::documentWithContent(articleImageContent(1)));
    EXPECT_TRUE(errors.isEmpty()) << toString(errors).toStdString();
}

// Cover types 1 and 2 need one media item and type 3 needs three; too few gives image_size_error.
// Types 0 and -1 give image_count_error even though one item is present, so that code depends on
// the type and not on the number of items.
TEST(BjhPublishValidation, CoverRulesFollowTheCoverType)
{
    struct Case {
        std::int64_t coverType;
        int mediaItems;
        const char* code;    // nullptr: no cover entry
        const char* message;
    };
    const Case cases[] = {
        {1, 0, "image_size_error", "当前封面图片不足一张"},
        {2, 0, "image_size_error", "当前封面图片不足一张"}, // 2 reads as Single
        {1, 1, nullptr, nullptr},
        {3, 2, "image_size_error", "当前封面图片不足三张"},
        {3, 3, nullptr, nullptr},
        {0, 1, "image_count_error", "封面图片至少需要添加一张"},
        {-1, 1, "image_count_error", "封面图片至少需要添加一张"},
    };
    for (const Case& c : cases) {
        ViewBjhEntity record = validBjhRecord();
        record.coverType = c.coverType;
        QList<ViewBjhMedia> media;
        // The items are videos on purpose: this rule counts media items of either type, so one
        // video satisfies cover type 1. The rule on body images counts differently, as a later
        // test shows.
        for (int i = 0; i < c.mediaItems; ++i)
            media.append(mediaItem<ViewBjhMedia>("video", QStringLiteral("v%1").arg(i)));
        record.viewBjhMedia = media;
        const auto errors = validationErrors<BjhPublisher>(record, test::documentWithContent(kArticleBody));
        const std::string what = std::to_string(c.coverType) + "/" + std::to_string(c.mediaItems);
        // The two cover codes exclude each other: a record is either short of media for a known
        // type or has a type that takes no cover.
        EXPECT_FALSE(errors.contains("image_size_error") && errors.contains("image_count_error")) << what;
        if (c.code) {
            // Must be an ASSERT: find returns a pointer that is null for an absent code, and the
            // next line dereferences it. A failure here leaves the whole test, so the remaining
            // cases do not run.
            ASSERT_TRUE(errors.contains(c.code)) << what;
            EXPECT_EQ(*errors.find(c.code), QString::fromUtf8(c.message)) << what;
        } else {
            EXPECT_FALSE(errors.contains("image_size_error") || errors.contains("image_count_error")) << what;
        }
    }
}

// A Chinese character weighs 1 and a Latin letter one half, so 11 letters come to 5.5 and fall
// short of 8 even though there are more than eight of them. Both bounds are inclusive: 8 and 30
// pass, 31 fails.
TEST(BjhPublishValidation, TitleWeightMustLieBetweenEightAndThirty)
{
    struct Case {
        QString title;
        bool broken;
    };
    const Case cases[] = {
        {QString(16, QChar(0x4E2D)), false},
        {QString(11, QLatin1Char('a')), true}, // 5.5
        {QString(31, QChar(0x4E2D)), true},
        {QString(30, QChar(0x4E2D)), false},
        {QString(8, QChar(0x4E2D)), false},
    };
    for (const Case& c : cases) {
        ViewBjhEntity record = validBjhRecord();
        record.name = c.title;
        const auto errors = validationErrors<BjhPublisher>(record, test::documentWithContent(articleImageContent(1)));
        EXPECT_EQ(errors.contains("title_length_error"), c.broken) << c.title.toStdString();
        if (c.broken) {
            EXPECT_EQ(*errors.find("title_length_error"), i18n("platform.publish.bjh.titleHintTextLength"));
        }
    }
}

// Three items satisfy cover type 3, so the cover rule stays quiet and the body rule is tested
// alone. Two of the items are images, so a body with one image fails (1 < 2) and a body with two
// passes.
TEST(BjhPublishValidation, BodyMustHoldAtLeastAsManyImagesAsTheCoverImages)
{
    ViewBjhEntity record = validBjhRecord();
    record.coverType = 3;
    record.viewBjhMedia = QList<ViewBjhMedia>{mediaItem<ViewBjhMedia>("image", "a"), mediaItem<ViewBjhMedia>("image", "b"),
                                              mediaItem<ViewBjhMedia>("video", "c")};
    // The listener has to be bound before the validation runs, because the log line is sent during
    // that call.
    test::UdpLogListener logs;
    ASSERT_TRUE(logs.bound());
    auto errors = validationErrors<BjhPublisher>(record, test::documentWithContent(articleImageContent(1)));
    ASSERT_TRUE(errors.contains("content_image_error"));
    EXPECT_EQ(*errors.find("content_image_error"), QStringLiteral("内容中包含的图片数量不能少于封面图片数量"));
    // The message is also logged behind the platform's tag. Colour codes are stripped first so
    // that they cannot split the text being searched for.
    EXPECT_TRUE(test::stripAnsi(logs.lines(1)).contains(QStringLiteral("【baijiahao:内容中包含的图片数量不能少于封面图片数量")))
        << logs.lines().join('\n').toStdString();

    // Only images count: two body images suffice for two cover images and a video.
    errors = validationErrors<BjhPublisher>(record, test::documentWithContent(articleImageContent(2)));
    EXPECT_FALSE(errors.contains("content_image_error"));
}

// Covers input that is absent, as opposed to present but too small. The entry goes under the code
// of the rule that needed the input, and the test asks for a non-empty message without fixing its
// wording.
TEST(BjhPublishValidation, RulesThatCannotReadTheirInputEndWithAnEntryNamingWhy)
{
    ViewBjhEntity record = validBjhRecord();
    record.viewBjhMedia = {};
    auto errors = validationErrors<BjhPublisher>(record, test::documentWithContent(kArticleBody));
    ASSERT_TRUE(errors.contains("image_size_error"));
    EXPECT_FALSE(errors.find("image_size_error")->isEmpty());
    EXPECT_FALSE(errors.contains("title_length_error")); // the check ended there

    // Here the media is present but the document has no content, so the body's images cannot be
    // counted and the entry moves to content_image_error.
    errors = validationErrors<BjhPublisher>(validBjhRecord(), test::documentWithContent({}));
    ASSERT_TRUE(errors.contains("content_image_error"));
    EXPECT_FALSE(errors.find("content_image_error")->isEmpty());
}

// On Toutiao, cover type 0 is a valid choice, unlike on Baijiahao, where it gives
// image_count_error. The result is empty and the only trace is a log line.
TEST(ToutiaoPublishValidation, NoCoverWithoutMediaIsOnlyLogged)
{
    ViewToutiaoEntity record;
    record.name = QStringLiteral("今天的好消息");
    record.coverType = 0;
    record.viewToutiaoCookies = boundAccounts<ViewToutiaoCookieEntity>();
    test::UdpLogListener logs;
    ASSERT_TRUE(logs.bound());
    const auto errors = validationErrors<ToutiaoPublisher>(record, test::documentWithContent(kArticleBody));
    EXPECT_TRUE(errors.isEmpty()) << toString(errors).toStdString();
    EXPECT_TRUE(test::stripAnsi(logs.lines(1)).contains(QStringLiteral("CoverType None")));
}

// Each case breaks one rule and compares the whole result, so an extra entry, a login entry
// included, fails it too. Too little media and the unknown type -1 share one message. The title
// "abc" is too short, while "abcd!" is long enough but holds a character that is not allowed.
TEST(ToutiaoPublishValidation, CoverTitleAndContentRules)
{
    const QString coverError = i18n("platform.publish.toutiao.uploadCoverError");
    struct Case {
        std::int64_t coverType;
        int media;
        QString title;
        Nullable<QString> content;
        OrderedMap<QString, QString> expected;
    };
    const Case cases[] = {
        {1, 0, "好标题好标题", kArticleBody, {{"image_count_error", coverError}}},
        {3, 1, "好标题好标题", kArticleBody, {{"image_count_error", coverError}}},
        {-1, 1, "好标题好标题", kArticleBody, {{"image_count_error", coverError}}},
        {3, 3, "abc", kArticleBody, {{"title_error", i18n("platform.publish.toutiao.titleErrorLength")}}},
        {1, 1, "abcd!", kArticleBody, {{"title_error", i18n("platform.publish.toutiao.titleErrorCharInvalid")}}},
        {1, 1, "好标题好标题", {}, {{"content_error", i18n("platform.publish.toutiao.contentLengthError")}}},
    };
    for (const Case& c : cases) {
        ViewToutiaoEntity record;
        record.name = c.title;
        record.coverType = c.coverType;
        record.viewToutiaoCookies = boundAccounts<ViewToutiaoCookieEntity>();
        QList<ViewToutiaoMedia> media;
        for (int i = 0; i < c.media; ++i)
            media.append(mediaItem<ViewToutiaoMedia>("image", "x"));
        record.viewToutiaoMedia = media;
        EXPECT_EQ(validationErrors<ToutiaoPublisher>(record, test::documentWithContent(c.content)), c.expected)
            << c.coverType << " " << c.title.toStdString();
    }
}

// Size problems share one code, so several bad images still leave a single entry. Its message
// starts with the image's position counted from one: the 10-byte file is third, which gives
// "3th,". The suffix is the same fixed "th" whatever the number.
TEST(XhsPublishValidation, ImageSizesNameTheLastImageOutOfBounds)
{
    // Owns the files the media items point to and deletes them when it goes out of scope, so it
    // must outlive the validation calls.
    QTemporaryDir dir;
    ViewXhsEntity record;
    record.name = QStringLiteral("笔记");
    record.viewXhsCookies = boundAccounts<ViewXhsCookieEntity>();
    record.viewXhsMedia = QList<ViewXhsMedia>{
        mediaItem<ViewXhsMedia>("image", test::sizedFile(dir, "1.png", 499)),
        mediaItem<ViewXhsMedia>("image", test::sizedFile(dir, "2.png", 500)),
        mediaItem<ViewXhsMedia>("image", test::sizedFile(dir, "3.png", 10)),
    };
    const auto errors = validationErrors<XhsPublisher>(record, test::documentWithContent(kArticleBody));
    ASSERT_EQ(errors.size(), 1u) << toString(errors).toStdString();
    EXPECT_EQ(*errors.find("image_size_error"), QStringLiteral("3th,") + i18n("platform.publish.xhs.coverImageSizeError"));
}

// Three rules are broken at once and all three entries are expected, so an empty media list does
// not stop the content and title rules. The values sit one past their limits: 1001 characters
// against 1000, and 21 against 20.
TEST(XhsPublishValidation, ContentTitleAndImageCountRules)
{
    QTemporaryDir dir;
    ViewXhsEntity record;
    record.viewXhsCookies = boundAccounts<ViewXhsCookieEntity>();
    record.publishContent = QString(1001, QChar(0x4E2D));
    record.name = QString(21, QChar(0x4E2D));
    record.viewXhsMedia = QList<ViewXhsMedia>{};
    auto errors = validationErrors<XhsPublisher>(record);
    EXPECT_EQ(errors, (OrderedMap<QString, QString>{
                          {"image_size_error", i18n("platform.publish.xhs.uploadImageErrorAtLeastOne")},
                          {"content_length_error", i18n("platform.publish.xhs.contentLengthOverLimit")},
                          {"title_length_error", QStringLiteral("标题长度不能超过 20 个字符")},
                      }));

    // Code points: 1000 emoji (2000 units) and a 20-emoji title pass.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Each emoji takes two QChar units, so a limit checked with QString::size() would see 2000 and
    // 40 here and reject both texts.
    record.publishContent = emoji.repeated(1000);
    record.name = emoji.repeated(20);
    // 20971520 is 20 × 1024 × 1024, the largest size that still passes.
    record.viewXhsMedia = QList<ViewXhsMedia>{mediaItem<ViewXhsMedia>("image", test::sizedFile(dir, "ok.png", 20971520))};
    errors = validationErrors<XhsPublisher>(record);
    EXPECT_TRUE(errors.isEmpty()) << toString(errors).toStdString();

    // An image that cannot be fetched ends the check under the image code.
    record.viewXhsMedia = QList<ViewXhsMedia>{mediaItem<ViewXhsMedia>("image", "broken:x")};
    // The title is made too long again on purpose. Its entry is missing from the expected result,
    // which shows that the failed fetch stopped the check before the title rule.
    record.name = QString(21, QChar(0x4E2D));
    errors = validationErrors<XhsPublisher>(record);
    EXPECT_EQ(errors, (OrderedMap<QString, QString>{{"image_size_error", QStringLiteral("image fetch failed")}}));
}

// Baseline with a two-character title, one topic and no cover media; Zhihu accepts a record
// without a cover. The topics are stored as the text of a JSON array, not as a list.
ViewZhihuEntity validZhihuRecord()
{
    ViewZhihuEntity record;
    record.name = QStringLiteral("标题");
    record.bindTopics = QStringLiteral("[\"a\"]");
    record.viewZhihuCookies = boundAccounts<ViewZhihuCookieEntity>();
    return record;
}

// The length rule works on the plain text taken out of the page's blocks, the same text that is
// logged. Twelve characters pass and eight do not; a document without content ends under the same
// code.
TEST(ZhihuPublishValidation, LogsThePlainTextAndChecksItsLength)
{
    test::UdpLogListener logs;
    ASSERT_TRUE(logs.bound());
    auto errors = validationErrors<ZhihuPublisher>(validZhihuRecord(), test::documentWithContent(kArticleBody));
    EXPECT_TRUE(errors.isEmpty()) << toString(errors).toStdString();
    EXPECT_TRUE(test::stripAnsi(logs.lines(1)).contains(QStringLiteral("【zhihu:待发布数据】 explainContent: 今天的正文有足够多的文字")))
        << logs.lines().join('\n').toStdString();

    const QString eight = test::pageContent({test::textBlock("paragraph", "一二三四五六七八")});
    errors = validationErrors<ZhihuPublisher>(validZhihuRecord(), test::documentWithContent(eight));
    EXPECT_EQ(errors, (OrderedMap<QString, QString>{
                          {"content_length_error", i18n("platform.publish.zhihu.contentLengthError")}}));
    errors = validationErrors<ZhihuPublisher>(validZhihuRecord(), test::documentWithContent({}));
    EXPECT_TRUE(errors.contains("content_length_error"));
}

// The topic rule accepts one to three entries and looks at their number, so plain numbers do as
// well as names. Text that is not JSON, or is empty, gets the same message as an empty array.
TEST(ZhihuPublishValidation, TitleTopicsAndCoverRules)
{
    QTemporaryDir dir;
    const QString atLeastOne = i18n("platform.publish.zhihu.bindTopicsErrorAtLeastOne");
    const QString notExceed = i18n("platform.publish.zhihu.bindTopicsErrorNotAllowExceed");
    struct Case {
        QString topics;
        Nullable<QString> message;
    };
    const Case cases[] = {
        {"[]", atLeastOne}, {"[1,2,3,4]", notExceed}, {"not json", atLeastOne}, {"[1,2,3]", {}}, {"", atLeastOne},
    };
    for (const Case& c : cases) {
        ViewZhihuEntity record = validZhihuRecord();
        record.bindTopics = c.topics;
        const auto errors = validationErrors<ZhihuPublisher>(record, test::documentWithContent(kArticleBody));
        const QString* message = errors.find("bind_topics");
        // An absent entry becomes an empty Nullable, so one comparison covers both the expected
        // message and the case where no entry is expected.
        EXPECT_EQ(message ? Nullable<QString>(*message) : Nullable<QString>(), c.message) << c.topics.toStdString();
    }

    ViewZhihuEntity record = validZhihuRecord();
    record.name = QStringLiteral("标");
    // The first file is one byte over 10 × 1024 × 1024 and is rejected although its item is a
    // video, so the size rule does not depend on the type. The acceptable second file does not
    // clear that entry, and the one-character title is reported beside it.
    record.viewZhihuMedia = QList<ViewZhihuMedia>{
        mediaItem<ViewZhihuMedia>("video", test::sizedFile(dir, "big.png", 10485761)),
        mediaItem<ViewZhihuMedia>("image", test::sizedFile(dir, "fine.png", 600)),
    };
    auto errors = validationErrors<ZhihuPublisher>(record, test::documentWithContent(kArticleBody));
    EXPECT_EQ(errors, (OrderedMap<QString, QString>{
                          {"title_length_error", i18n("platform.publish.zhihu.titleHintTextLength")},
                          {"image_size_error", i18n("platform.publish.zhihu.coverImageSizeError")},
                      }));

    record = validZhihuRecord();
    // Exactly 10485760 bytes passes, so the upper limit is inclusive.
    record.viewZhihuMedia = QList<ViewZhihuMedia>{mediaItem<ViewZhihuMedia>("image", test::sizedFile(dir, "max.png", 10485760))};
    errors = validationErrors<ZhihuPublisher>(record, test::documentWithContent(kArticleBody));
    EXPECT_TRUE(errors.isEmpty()) << toString(errors).toStdString();
}

} // namespace
} // namespace mofan
