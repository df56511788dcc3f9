// AI answers into editor blocks: image placeholders expanded from a
// creation's pictures on the user's storage domain, attachments fetched and
// uploaded, fenced code as code blocks.
#include "ai_editing/assistant/ai_result_to_document.h"

#include "core/cloud/image_cache_service.h"
#include "support/async.h"
#include "support/console_capture.h"
#include "support/editor_fixtures.h"
#include "support/images.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::runTask;

namespace {

const char* kAnswerImageUser =
    R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com","aliyun_domain":"https://d"}})";

// The row's own id gets a prefix so that it differs from imageId, the one a placeholder's id is
// matched with: [type:image,id:1,...] finds imageId "1", not "row-1". A null url stands for a
// picture that has no address yet.
TDWIMAiRagCreationImage answerImage(const QString& id, const QString& status, Nullable<QString> url)
{
    TDWIMAiRagCreationImage image;
    image.id = QStringLiteral("row-") + id;
    image.imageId = id;
    image.prompt = QStringLiteral("p");
    image.status = status;
    image.url = std::move(url);
    return image;
}

class AiResultToDocumentTest : public ::testing::Test {
protected:
    AiResultToDocumentTest() { storage.storeUser(QString::fromUtf8(kAnswerImageUser)); }

    // The images argument has three parts, in this order: the creation's pictures, the attachment
    // addresses and the cache service used for attachments.
    QString expand(const QString& text, AiAnswerImages images, bool expanding = true)
    {
        return runTask(expandImagePlaceholders(text, std::move(images), expanding));
    }

    // Declared before storage, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the server outlives its user.
    test::TestServer server;
    test::SignedInStorage storage{server};
};

const QString kTwoPlaceholders = QStringLiteral("A [type:image,id:1,prompt:x] B [type:image,id:2,prompt:y]");

} // namespace

TEST_F(AiResultToDocumentTest, PlaceholdersBecomeTheImagesThatSucceeded)
{
    const QList<TDWIMAiRagCreationImage> oneReady = {answerImage("1", "success", QStringLiteral("p/1.png")),
                                                     answerImage("2", "generating", {})};
    struct Case {
        const char* name;
        QString text;
        QList<TDWIMAiRagCreationImage> images;
        bool expand;
        QString expected;
    };
    // In the first case picture 1 is ready and gets a blank line before it, while picture 2 is
    // still generating and its placeholder is dropped. That gives "A ", the image and " B ", and
    // the final trim takes the last space. Where both placeholders go, the spaces around the first
    // stay, hence the two spaces in "A  B".
    const std::vector<Case> cases = {
        {"one ready, one generating", kTwoPlaceholders, oneReady, true,
         QStringLiteral("A \n\n![](https://d/p/1.png) B")},
        {"no creation", kTwoPlaceholders, {}, true, QStringLiteral("A  B")},
        {"expand off removes all", kTwoPlaceholders, oneReady, false, QStringLiteral("A  B")},
        {"both ready, in order",
         kTwoPlaceholders,
         {answerImage("1", "success", QStringLiteral("p/1.png")), answerImage("2", "success", QStringLiteral("p/2.png"))},
         true,
         QStringLiteral("A \n\n![](https://d/p/1.png) B \n\n![](https://d/p/2.png)")},
        {"a later image of the same id wins",
         QStringLiteral("[type:image,id:1,prompt:x]"),
         {answerImage("1", "success", QStringLiteral("old.png")), answerImage("1", "success", QStringLiteral("new.png"))},
         true,
         QStringLiteral("![](https://d/new.png)")},
        {"failed and addressless images vanish",
         QStringLiteral("x[type:image,id:1,prompt:a]y[type:image,id:2,prompt:b]z"),
         {answerImage("1", "failed", QStringLiteral("p/1.png")), answerImage("2", "success", {})},
         true,
         QStringLiteral("xyz")},
        {"an image already at a web address stays as it is",
         QStringLiteral("[type:image,id:1,prompt:x]"),
         {answerImage("1", "success", QStringLiteral("https://cdn.example.com/1.png"))},
         true,
         QStringLiteral("![](https://cdn.example.com/1.png)")},
        {"blank runs become one blank line, then trimmed", QStringLiteral("\n\n甲\n\n\n\n乙\n\n\n"), {}, true,
         QStringLiteral("甲\n\n乙")},
        {"a placeholder across lines is no placeholder", QStringLiteral("[type:image,id:1\n,prompt:x]"), oneReady, true,
         QStringLiteral("[type:image,id:1\n,prompt:x]")},
    };
    // Attachments and cache service stay empty here, so these cases depend on the text, the
    // pictures and the flag alone.
    for (const Case& c : cases)
        EXPECT_EQ(expand(c.text, {c.images, {}, {}}, c.expand), c.expected) << c.name;
}

TEST_F(AiResultToDocumentTest, WithoutAStorageDomainAKeyCannotBeShownAndIsRemoved)
{
    // Replaces the user stored by the fixture with one that has a bucket but no aliyun_domain. The
    // key p/1.png then cannot be made into an address, so a successful picture is dropped just
    // like the one that has no row.
    storage.storeUser(R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk"}})");
    EXPECT_EQ(expand(kTwoPlaceholders, {{answerImage("1", "success", QStringLiteral("p/1.png"))}, {}, {}}),
              QStringLiteral("A  B"));
}

TEST_F(AiResultToDocumentTest, AttachmentsAreFetchedUnsignedUploadedAndAppended)
{
    // Without this the PUT requests for the fetched pictures would have no scripted answer.
    storage.acceptUploads();
    server.reply("GET", "/att/a.png", test::Reply::text(test::pngOf(Qt::red).toStdString(), 200, "image/png"));
    server.reply("GET", "/att/b.png", test::Reply::text(test::pngOf(Qt::blue).toStdString(), 200, "image/png"));
    const QString missing = server.baseUrl() + QStringLiteral("/att/missing.png"); // 404
    // A second kind of failure: here the connection itself is refused, whereas the address above
    // gets an HTTP error status.
    const QString refused = test::refusedBaseUrl() + QStringLiteral("/att/c.png");

    test::ConsoleCapture console;
    // The two failing addresses stand between the two good ones, so the result also shows that a
    // failure does not stop later attachments. The text's three trailing newlines must shrink to
    // the one blank line before the first picture.
    const QString text = expand(QStringLiteral("正文\n\n\n"),
                                {{},
                                 {server.baseUrl() + QStringLiteral("/att/a.png"), missing, refused,
                                  server.baseUrl() + QStringLiteral("/att/b.png")},
                                 std::make_shared<ImageCacheService>()});

    // Fetched as they are: no signature in the query.
    const auto fetched = server.requestsTo("/att/a.png");
    // Must be an ASSERT, since front() on an empty list is undefined.
    ASSERT_EQ(fetched.size(), 1u);
    // The target includes the query string, so a signature added to the address would break this
    // equality.
    EXPECT_EQ(fetched.front().target, "/att/a.png");
    std::vector<std::string> keys;
    for (const auto& request : server.requests())
        if (request.method == "PUT")
            keys.push_back(request.path.substr(1));
    ASSERT_EQ(keys.size(), 2u) << "only the two pictures that came are uploaded";
    // keys is in upload order, so this also requires the pictures to appear in the text in the
    // order they were uploaded.
    EXPECT_EQ(text, QStringLiteral("正文\n\n![](https://d/") + QString::fromStdString(keys[0])
                        + QStringLiteral(")\n\n![](https://d/") + QString::fromStdString(keys[1]) + QStringLiteral(")"));
    // One console line is expected for the 404 and one for the refused connection; the good
    // pictures print none.
    const QString printed = console.texts().join(QLatin1Char('\n'));
    EXPECT_EQ(printed.count(QStringLiteral("处理附件图片失败: ")), 2) << printed.toStdString();
}

TEST_F(AiResultToDocumentTest, WithoutExpandingAttachmentsAreLeftOut)
{
    // The cache service is null here, and the request count below shows that the attachment was
    // not even asked for.
    EXPECT_EQ(expand(QStringLiteral("正文"), {{}, {server.baseUrl() + QStringLiteral("/att/a.png")}, {}}, false),
              QStringLiteral("正文"));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(AiResultToDocumentTest, TheAnswerBecomesBlocksWithCodeInItsLanguage)
{
    // No pictures are passed, so the placeholder with id 9 vanishes and its paragraph keeps just
    // 段落.
    const Document document = runTask(aiResultToDocument(
        QStringLiteral("# 标题\n\n```go\nfmt.Println(1)\n```\n\n[type:image,id:9,prompt:x]段落"), {}));
    // Stops the test here on a wrong count, because the lines below index children 0 to 2.
    ASSERT_EQ(document.root().childCount(), 3);
    EXPECT_EQ(document.root().childAt(0)->type(), "heading");
    // The fence lines and the newline before the closing fence are not part of the code; the word
    // after the opening fence becomes the language.
    EXPECT_EQ(document.root().childAt(1)->toJson().dump(),
              R"x({"type":"code","data":{"delta":[{"insert":"fmt.Println(1)"}],"language":"go"}})x");
    EXPECT_EQ(document.root().childAt(2)->toJson().dump(), test::paragraphJson("段落"));
}
