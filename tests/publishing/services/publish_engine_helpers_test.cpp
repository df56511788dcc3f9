// The functions the publishing engines share: topic tags of a note, the
// object-storage signature and the image part of an upload.
#include "publishing/services/hmac_sha1_signature.h"
#include "publishing/services/image_file_part.h"
#include "publishing/services/xhs_topics.h"

#include "records/json.h"
#include "support/async.h"
#include "support/test_server.h"

#include <QDir>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace mofan;

namespace {

// Builds topics in the given order with ids derived from the names, so "AI" gets "id-AI". The
// order matters to the tests because tagging sorts the list.
QList<Json> xhsTopicList(const std::vector<const char*>& names)
{
    QList<Json> topics;
    for (const char* name : names)
        topics.append(Json{{"id", std::string("id-") + name}, {"name", name}, {"link", ""}, {"type", "topic"}});
    return topics;
}

} // namespace

// A topic is tagged only where its whole name follows the # sign and the name ends there. A space,
// punctuation or the end of the text ends it; a further letter or digit does not, so #旅行中 and
// #旅行2024 stay untouched.
TEST(TagXhsTopics, TagsEachWholeTopicLiterally)
{
    struct Case {
        const char* text;
        std::vector<const char*> topics;
        const char* tagged;
    };
    // The second case lists the shorter topic first, yet #AI绘画 must be tagged as the longer one.
    // C++ and a.b contain characters special to regular expressions and must match literally: a.b
    // does not match axb.
    const Case cases[] = {
        {"今天去 #旅行 了", {"旅行"}, "今天去 #旅行[话题]# 了"},
        {"#AI绘画 与 #AI", {"AI", "AI绘画"}, "#AI绘画[话题]# 与 #AI[话题]#"},
        {"#AIart", {"AI"}, "#AIart"},
        {"#旅行中", {"旅行"}, "#旅行中"},
        {"#旅行!", {"旅行"}, "#旅行[话题]#!"},
        {"去 #旅行", {"旅行"}, "去 #旅行[话题]#"},
        {"#C++ 和 #CXX", {"C++"}, "#C++[话题]# 和 #CXX"},
        {"#a.b 与 #axb", {"a.b"}, "#a.b[话题]# 与 #axb"},
        {"#旅行 再 #旅行。", {"旅行"}, "#旅行[话题]# 再 #旅行[话题]#。"},
        {"#美食 #旅行", {"摄影"}, "#美食 #旅行"},
        {"#旅行2024", {"旅行"}, "#旅行2024"},
        {"旅行 没有井号", {"旅行"}, "旅行 没有井号"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Not const, because tagXhsTopics takes the list by reference and reorders it.
        QList<Json> topics = xhsTopicList(c.topics);
        EXPECT_EQ(tagXhsTopics(QString::fromUtf8(c.text), topics), QString::fromUtf8(c.tagged));
    }
}

TEST(TagXhsTopics, SortsTheListLongestFirstAndLeavesTheTextAloneWithoutTopics)
{
    // The names have 2, 4 and 6 characters, so the sort has to reverse them. The nameless entry is
    // inserted in the middle and must end up last without causing an error.
    QList<Json> topics = xhsTopicList({"AI", "AI绘画", "绘画技巧教程"});
    topics.insert(1, Json{{"id", "no-name"}});
    // The returned text is ignored here; only the effect on the list is checked.
    tagXhsTopics(QStringLiteral("#AI"), topics);
    ASSERT_EQ(topics.size(), 4);
    EXPECT_EQ(topics[0]["name"], "绘画技巧教程");
    EXPECT_EQ(topics[1]["name"], "AI绘画");
    EXPECT_EQ(topics[2]["name"], "AI");
    EXPECT_FALSE(topics[3].contains("name")) << "an entry without a name is skipped";

    QList<Json> none;
    // The text already contains a tag mark, which must come through unchanged as well.
    const QString text = QStringLiteral("#旅行 #AI [话题]#");
    EXPECT_EQ(tagXhsTopics(text, none), text);
}

TEST(HmacSha1Signature, SignsTheJoinedLines)
{
    struct Case {
        QStringList lines;
        QString key;
        const char* signature;
    };
    // The cases include an empty line between others, text outside ASCII and keys on both sides of
    // SHA-1's block size: a key of exactly 64 bytes is still used as it is, and only a longer one
    // is hashed first.
    const Case cases[] = {
        {{QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("key"), "mMes5XyGcio6w0humHomalvmQ4Q="},
        {{}, QString(), "+9sdGxiqbAgyS31ktx+3Y3BpDh0="},
        // 180 bytes of key: hashed first, as the standard says.
        {{QStringLiteral("PUT"), QString(), QStringLiteral("image/png")}, QStringLiteral("密钥").repeated(30),
         "yI+NyLOOiSSXiAjuJqHZ6yKdC24="},
        {{QStringLiteral("一行")}, QStringLiteral("k").repeated(64), "dMZVght3vy26FhII4uoHMUyKCDM="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char('|')).toStdString());
        const QString signature = hmacSha1Signature(c.lines, c.key);
        EXPECT_EQ(signature, QString::fromLatin1(c.signature));
        // A SHA-1 digest has 20 bytes. Base64 turns the first 18 into 24 characters and the last 2
        // into 3 characters and one "=", so the length is 28.
        EXPECT_EQ(signature.size(), 28);
        EXPECT_TRUE(signature.endsWith(QLatin1Char('=')));
    }
}

TEST(ImagePartFromPath, TheFilesNameLengthAndContentUnderImage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("dir/sub")));
    const QString path = dir.filePath(QStringLiteral("dir/sub/c.png"));
    // 8 signature bytes and 5000 filler bytes, 5008 in all. The explicit length belongs to the
    // literal, and its line-end bytes would reveal any newline translation.
    const QByteArray bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(5000, 'p');
    {
        // Closed at the end of the scope, so the full size is on disk before the part takes its
        // length.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    const MultipartFilePart part = imagePartFromPath(path);
    EXPECT_EQ(part, imageFilePart(path));
    EXPECT_EQ(part.field, QStringLiteral("image"));
    EXPECT_EQ(part.fileName, QStringLiteral("c.png"));
    EXPECT_EQ(part.length, bytes.size());
    EXPECT_EQ(part.openContent()->readAll(), bytes);

    struct NameCase {
        const char* path;
        const char* fileName;
    };
    // The name is whatever follows the last separator, and a backslash counts as one on any
    // system. A path ending in a separator gives an empty name. None of these paths has to exist,
    // because making the part does not fail on a missing file; opening its content does, as
    // checked below.
    for (const NameCase& c : {NameCase{"dir/sub/c.png", "c.png"}, NameCase{"c.png", "c.png"},
                              NameCase{"dir/sub/", ""}, NameCase{"", ""}, NameCase{"C:\\图片\\封面.jpg", "封面.jpg"}}) {
        EXPECT_EQ(imagePartFromPath(QString::fromUtf8(c.path)).fileName, QString::fromUtf8(c.fileName)) << c.path;
    }
    EXPECT_THROW(imagePartFromPath(dir.filePath(QStringLiteral("missing.png"))).openContent(), std::runtime_error);

    // Sent as the only part of a real upload: no content type of its own.
    test::TestServer server;
    server.replyJson("POST", "/upload", Json{{"ok", true}});
    QNetworkAccessManager network;
    auto multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // A second opening of the same part: it reads from the start again, although the check above
    // has already read its content to the end.
    std::unique_ptr<QFile> content = part.openContent();
    // An HTTP part does not own its body device, and the file must stay open until the upload
    // ends. The multipart becomes its parent before the unique_ptr releases it, so it has an owner
    // throughout.
    content->setParent(multipart);
    multipart->append(part.httpPart(content.release()));
    QPointer<QNetworkReply> reply = network.post(QNetworkRequest(server.url(QStringLiteral("/upload"))), multipart);
    // The reply now owns the multipart, and through it the file, so deleting the reply frees all
    // three, and not before the request is done with them.
    multipart->setParent(reply);
    // The upload advances only while events are processed, so the test pumps them instead of
    // blocking.
    ASSERT_TRUE(test::pumpUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->error(), QNetworkReply::NoError);
    reply->deleteLater();

    const auto request = server.lastRequest();
    EXPECT_TRUE(request.header("Content-Type").starts_with("multipart/form-data; boundary="));
    ASSERT_EQ(request.parts.size(), 1u);
    EXPECT_EQ(request.parts[0].name, "image");
    EXPECT_EQ(request.parts[0].fileName, "c.png");
    EXPECT_EQ(request.parts[0].contentType, "");
    EXPECT_EQ(request.parts[0].content, bytes.toStdString());
}
