// The rules of the video platforms (Douyin, Kuaishou, WeChat Channels) on
// files in a temporary folder; big sizes are sparse files.
#include "publishing/services/publish_validation_fixtures.h"

#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::boundAccounts;
using test::sizedFile;
using test::validationErrors;

// Builds publishing records out of real files, runs them through validationErrors for one
// publisher and compares the returned map of error keys to messages, where an empty map means the
// record passed. The fixture's builders give a record that passes, and a test then breaks one or
// more parts of it, so the entries it sees come from those changes. Entries are keyed by field, so
// two broken rules that share a key leave one message, while rules with different keys are
// reported side by side. The publishers use different keys, limits and wording for similar rules,
// which is why expectations are not shared between them.
template <class Media>
Media videoItem(const QString& path, const char* extra = nullptr)
{
    Media media = test::mediaItem<Media>("video", path);
    if (extra)
        media.extra = QString::fromUtf8(extra);
    return media;
}

class VideoPublishValidation : public ::testing::Test {
protected:
    QString video(const QString& name, qint64 size = 1000) { return sizedFile(dir_, name, size); }
    // The size is part of the file name, so covers of different sizes are different files and do
    // not overwrite each other. The default of 1000 bytes lies inside the cover bounds of both
    // Kuaishou and Douyin.
    QString cover(qint64 size = 1000) { return sizedFile(dir_, QStringLiteral("cover-%1.png").arg(size), size); }

    // The video comes first and the cover second; tests rely on that order when they use first(),
    // [1] or removeLast(). The extra JSON goes to the video alone, and null leaves the field as
    // mediaItem made it.
    ViewDouyinEntity douyin(const QString& videoPath, const char* extra = nullptr)
    {
        ViewDouyinEntity record;
        record.name = QStringLiteral("短标题");
        record.viewDouyinCookies = boundAccounts<ViewDouyinCookieEntity>();
        record.viewDouyinMedia = QList<ViewDouyinMedia>{videoItem<ViewDouyinMedia>(videoPath, extra),
                                                        test::mediaItem<ViewDouyinMedia>("image", cover())};
        return record;
    }
    ViewKuaishouEntity kuaishou(const QString& videoPath, const char* extra = nullptr)
    {
        ViewKuaishouEntity record;
        record.name = QStringLiteral("短标题");
        record.viewKuaishouCookies = boundAccounts<ViewKuaishouCookieEntity>();
        record.viewKuaishouMedia = QList<ViewKuaishouMedia>{videoItem<ViewKuaishouMedia>(videoPath, extra),
                                                            test::mediaItem<ViewKuaishouMedia>("image", cover())};
        return record;
    }
    ViewShipinhaoEntity shipinhao(const QString& videoPath)
    {
        ViewShipinhaoEntity record;
        // Seven characters, because this publisher refuses a short title of fewer than six; the
        // three characters used for the other two would add a name_error to each record built
        // here.
        record.name = QStringLiteral("视频号的短标题");
        record.viewShipinhaoCookies = boundAccounts<ViewShipinhaoCookieEntity>();
        record.viewShipinhaoMedia = QList<ViewShipinhaoMedia>{videoItem<ViewShipinhaoMedia>(videoPath),
                                                              test::mediaItem<ViewShipinhaoMedia>("image", cover())};
        return record;
    }

    // GoogleTest builds a new fixture for each test, so every test has its own folder and equal
    // names such as c.mp4 do not meet.
    QTemporaryDir dir_;
};

using Errors = OrderedMap<QString, QString>;

TEST_F(VideoPublishValidation, ValidRecordsHaveNoEntries)
{
    // 3600 s is the longest duration shown to pass here, as 3601 is refused in DurationBounds. It
    // is also well past the length at which saving must be off, so a record that leaves allowSave
    // unset does not trip that rule.
    EXPECT_EQ(validationErrors<DouyinPublisher>(douyin(video("a.mp4"), "{\"duration\": 3600}")), Errors{});
    EXPECT_EQ(validationErrors<KuaishouPublisher>(kuaishou(video("a.mp4"), "{\"duration\": 1801}")), Errors{});
    EXPECT_EQ(validationErrors<ShipinhaoPublisher>(shipinhao(video("a.mov"))), Errors{});
}

TEST_F(VideoPublishValidation, LogsTheVideoSize)
{
    // Bound before the validation runs, since a datagram sent while nobody listens is lost.
    test::UdpLogListener logs;
    ASSERT_TRUE(logs.bound());
    (void)validationErrors<DouyinPublisher>(douyin(video("sized.mp4", 4321)));
    EXPECT_TRUE(test::stripAnsi(logs.lines(1)).contains(QStringLiteral("【douyin:待发布数据】视频文件大小：4321")))
        << logs.lines().join('\n').toStdString();
}

TEST_F(VideoPublishValidation, ExtensionCaseMattersOnDouyinButNotKuaishou)
{
    const QString upper = video("upper.MP4");
    // Douyin compares the extension as written, so "MP4" does not match "mp4". It reports the
    // format under video_type_error, where the other two use video_error.
    const auto douyinErrors = validationErrors<DouyinPublisher>(douyin(upper));
    EXPECT_EQ(douyinErrors, (Errors{{"video_type_error", QStringLiteral("视频文件格式不正确，仅支持mp4、mov、flv、avi、webm、wmv")}}));
    EXPECT_EQ(validationErrors<KuaishouPublisher>(kuaishou(upper)), Errors{});
    // avi is on Douyin's list but not on this one, so the lists cannot be merged.
    EXPECT_EQ(validationErrors<ShipinhaoPublisher>(shipinhao(video("clip.avi"))),
              (Errors{{"video_error", QStringLiteral("视频文件格式不正确，仅支持mp4、mov")}}));
}

TEST_F(VideoPublishValidation, SizeBoundsOnSparseFiles)
{
    // 2147483648 is 2 * 1024^3, and the bound itself is allowed; one byte more is refused. Both
    // values are above the largest signed 32-bit number, 2147483647, so a size narrowed to int on
    // the way would break this test.
    const QString atBound = video("bound.mp4", 2147483648LL);
    const QString over = video("over.mp4", 2147483649LL);
    EXPECT_EQ(validationErrors<DouyinPublisher>(douyin(atBound)), Errors{});
    EXPECT_EQ(validationErrors<DouyinPublisher>(douyin(over)),
              (Errors{{"video_size_error", QStringLiteral("视频文件大小不能超过2GB")}}));
    EXPECT_EQ(validationErrors<KuaishouPublisher>(kuaishou(over)),
              (Errors{{"video_error", QStringLiteral("视频文件大小不能超过2GB")}}));
}

TEST_F(VideoPublishValidation, DurationBounds)
{
    const QString path = video("d.mp4");
    // The expectation covers only whether Kuaishou reports video_error for this extra text.
    struct Case {
        const char* extra;
        bool kuaishouBroken;
    };
    // The duration is compared with its fraction: 1801 passes and 1801.5 does not, though cutting
    // it to a whole number would let both pass. An object without a duration and an empty text
    // count as no duration and give no entry, unlike text that is not JSON.
    for (const Case& c : {Case{"{\"duration\": 1801}", false}, Case{"{\"duration\": 1801.5}", true}, Case{"{}", false},
                          Case{"", false}}) {
        const auto errors = validationErrors<KuaishouPublisher>(kuaishou(path, c.extra));
        EXPECT_EQ(errors.contains("video_error"), c.kuaishouBroken) << c.extra;
        if (c.kuaishouBroken) {
            EXPECT_EQ(*errors.find("video_error"), QStringLiteral("视频时长不能超过30分钟"));
        }
    }

    EXPECT_EQ(validationErrors<DouyinPublisher>(douyin(path, "{\"duration\": 3601}")),
              (Errors{{"video_error", QStringLiteral("视频时长不能超过1小时")}}));
    // shipinhao() takes no extra text, so the duration is set on the finished record's video; 7202
    // s is just over the 7200 s of two hours.
    ViewShipinhaoEntity channels = shipinhao(path);
    channels.viewShipinhaoMedia->first().extra = QStringLiteral("{\"duration\": 7202}");
    EXPECT_EQ(validationErrors<ShipinhaoPublisher>(channels),
              (Errors{{"video_error", QStringLiteral("视频时长不能超过2小时")}}));
}

TEST_F(VideoPublishValidation, DouyinLongVideosMustNotAllowSaving)
{
    // The rule needs both a long video and allowSave set to 1: 1000 s fails with 1 and passes with
    // 0. 901 s passes even with 1, so the limit applied lies somewhere from 901 s up to below 1000
    // s.
    ViewDouyinEntity record = douyin(video("long.mp4"), "{\"duration\": 1000}");
    record.allowSave = 1;
    EXPECT_EQ(validationErrors<DouyinPublisher>(record),
              (Errors{{"allow_save_error", QStringLiteral("视频时长超过15分钟，请关闭启允许下载")}}));
    record.allowSave = 0;
    EXPECT_EQ(validationErrors<DouyinPublisher>(record), Errors{});
    record = douyin(video("short.mp4"), "{\"duration\": 901}");
    record.allowSave = 1;
    EXPECT_EQ(validationErrors<DouyinPublisher>(record), Errors{});
}

TEST_F(VideoPublishValidation, ShortTitleAndDescriptionRules)
{
    const QString path = video("t.mp4");
    ViewDouyinEntity douyinRecord = douyin(path);
    // 25 characters pass and 31 do not, so the limit applied lies between them and not at the 20
    // that the message names.
    douyinRecord.name = QString(25, QChar(0x4E2D));
    EXPECT_EQ(validationErrors<DouyinPublisher>(douyinRecord), Errors{});
    douyinRecord.name = QString(31, QChar(0x4E2D));
    // One character over the limit, together with the long title: the two rules use different
    // keys, so both entries must appear.
    douyinRecord.videoDesc = QString(1001, QLatin1Char('a'));
    EXPECT_EQ(validationErrors<DouyinPublisher>(douyinRecord),
              (Errors{{"video_desc_error", QStringLiteral("视频描述不能超过1000字")},
                      {"name_error", QStringLiteral("短标题不能超过20字")}}));

    ViewKuaishouEntity kuaishouRecord = kuaishou(path);
    kuaishouRecord.videoDesc = QString(501, QLatin1Char('a'));
    EXPECT_EQ(validationErrors<KuaishouPublisher>(kuaishouRecord),
              (Errors{{"video_desc_error", QStringLiteral("视频描述字数不能超过500")}}));

    struct Case {
        QString name;
        // Empty means that no name_error is expected.
        Nullable<QString> message;
    };
    // Lengths from 6 to 20 are accepted, and a missing title is not an error. The first "!" case
    // has seven characters, so its length is fine and the character alone is at fault. The fourth
    // has 14 and shows that the full-width colon, question mark, space, percent sign, comma and
    // quotes are allowed. The 21 characters are one too many.
    const Case cases[] = {
        {QStringLiteral("标题"), QStringLiteral("短标题不能少于6字")},
        {QString(), {}},
        {QStringLiteral("标题测试标题!"), QStringLiteral("短标题包含特殊字符")},
        {QStringLiteral("标题：测试? 50%,\"好\""), {}},
        {QString(21, QChar(0x4E2D)), QStringLiteral("短标题不能超过20字")},
        {QStringLiteral("标!"), QStringLiteral("短标题包含特殊字符")}, // the later rule replaces the length message
    };
    for (const Case& c : cases) {
        ViewShipinhaoEntity record = shipinhao(path);
        record.name = c.name;
        const auto errors = validationErrors<ShipinhaoPublisher>(record);
        // find() gives null for a missing key; turning both sides into Nullable lets "no entry" be
        // compared like a message.
        const QString* message = errors.find("name_error");
        EXPECT_EQ(message ? Nullable<QString>(*message) : Nullable<QString>(), c.message) << c.name.toStdString();
    }
}

TEST_F(VideoPublishValidation, KuaishouCollectionMustBePublic)
{
    ViewKuaishouEntity record = kuaishou(video("c.mp4"));
    record.collection = QStringLiteral("合集");
    // Expected twice: a visibility that was not set counts as not public, just as the value 2
    // does. With a collection, 1 is accepted.
    const Errors notPublic{{"visibility_type_error", QStringLiteral("设置了合集，可见范围必须是公开")}};
    EXPECT_EQ(validationErrors<KuaishouPublisher>(record), notPublic);
    record.visibilityType = 2;
    EXPECT_EQ(validationErrors<KuaishouPublisher>(record), notPublic);
    record.visibilityType = 1;
    EXPECT_EQ(validationErrors<KuaishouPublisher>(record), Errors{});
    // Without a collection the visibility may stay unset, so the rule hangs on the collection and
    // not on the visibility alone.
    record.visibilityType = {};
    record.collection = QString();
    EXPECT_EQ(validationErrors<KuaishouPublisher>(record), Errors{});
}

TEST_F(VideoPublishValidation, CoverBounds)
{
    const QString path = video("c.mp4");
    struct Case {
        qint64 size;
        Nullable<QString> kuaishou;
        Nullable<QString> douyin;
    };
    // Kuaishou accepts 500 up to 5242880 bytes (5 * 1024 * 1024), both ends included. Douyin has
    // no lower bound at 499 and refuses 20971521, one byte over 20 * 1024 * 1024.
    const Case cases[] = {
        {499, QStringLiteral("封面大小不能小于 500b"), {}},
        {500, {}, {}},
        {5242880, {}, {}},
        {5242881, QStringLiteral("封面大小不能超 5 MB"), {}},
        {20971521, QStringLiteral("封面大小不能超 5 MB"), QStringLiteral("封面大小不能超 20 MB")},
    };
    for (const Case& c : cases) {
        ViewKuaishouEntity kuaishouRecord = kuaishou(path);
        (*kuaishouRecord.viewKuaishouMedia)[1].mediaURL = cover(c.size);
        auto errors = validationErrors<KuaishouPublisher>(kuaishouRecord);
        const QString* message = errors.find("image_size_error");
        EXPECT_EQ(message ? Nullable<QString>(*message) : Nullable<QString>(), c.kuaishou) << c.size;

        ViewDouyinEntity douyinRecord = douyin(path);
        (*douyinRecord.viewDouyinMedia)[1].mediaURL = cover(c.size);
        errors = validationErrors<DouyinPublisher>(douyinRecord);
        // Looked up again because the assignment above replaced the map in which the earlier
        // pointer was found.
        message = errors.find("image_size_error");
        EXPECT_EQ(message ? Nullable<QString>(*message) : Nullable<QString>(), c.douyin) << c.size;
    }
}

TEST_F(VideoPublishValidation, MissingVideoFileAndCover)
{
    // The path is put together without video(), which would create the file.
    ViewDouyinEntity record = douyin(dir_.filePath("gone.mp4"));
    record.viewDouyinMedia->removeLast();
    EXPECT_EQ(validationErrors<DouyinPublisher>(record),
              (Errors{{"video_error", QStringLiteral("视频文件不存在")}, {"cover_error", QStringLiteral("封面资源不存在")}}));

    ViewKuaishouEntity kuaishouRecord = kuaishou(video("k.mp4"));
    // A list that is present but empty gives "does not exist" entries for both items; a list that
    // is not set at all is handled differently, as UnreadableInputsEndTheCheckWithAnEntry shows.
    kuaishouRecord.viewKuaishouMedia = QList<ViewKuaishouMedia>{};
    EXPECT_EQ(validationErrors<KuaishouPublisher>(kuaishouRecord),
              (Errors{{"video_error", QStringLiteral("视频不存在")}, {"cover_error", QStringLiteral("封面不存在")}}));

    ViewShipinhaoEntity channels = shipinhao(video("s.mp4"));
    // The video item stays in the list with an empty path, and the cover is untouched, so there is
    // one entry only.
    channels.viewShipinhaoMedia->first().mediaURL.clear();
    EXPECT_EQ(validationErrors<ShipinhaoPublisher>(channels),
              (Errors{{"video_error", QStringLiteral("视频资源不存在")}}));
}

TEST_F(VideoPublishValidation, LaterVideoRulesReplaceTheEarlierMessage)
{
    // Wrong format and too long: both "video_error", the duration's stays.
    const auto errors = validationErrors<KuaishouPublisher>(kuaishou(video("x.txt"), "{\"duration\": 4000}"));
    EXPECT_EQ(errors, (Errors{{"video_error", QStringLiteral("视频时长不能超过30分钟")}}));
}

TEST_F(VideoPublishValidation, UnreadableInputsEndTheCheckWithAnEntry)
{
    // Text that cannot be parsed becomes a video_error entry instead of an exception reaching the
    // caller. The test asks only that the message is not empty, so its wording may change.
    ViewDouyinEntity record = douyin(video("e.mp4"), "not json");
    auto errors = validationErrors<DouyinPublisher>(record);
    ASSERT_TRUE(errors.contains("video_error"));
    EXPECT_FALSE(errors.find("video_error")->isEmpty());
    EXPECT_FALSE(errors.contains("cover_error"));

    record = douyin(video("f.mp4"));
    // Unset, not empty: this too must end in an entry under video_error.
    record.viewDouyinMedia = {};
    errors = validationErrors<DouyinPublisher>(record);
    ASSERT_TRUE(errors.contains("video_error"));
    EXPECT_FALSE(errors.find("video_error")->isEmpty());

    record = douyin(video("g.mp4"));
    (*record.viewDouyinMedia)[1].mediaURL = QStringLiteral("broken:cover");
    // A cover that cannot be read is reported under image_size_error, not under the video's key.
    errors = validationErrors<DouyinPublisher>(record);
    EXPECT_EQ(errors, (Errors{{"image_size_error", QStringLiteral("image fetch failed")}}));
}

} // namespace
} // namespace mofan
