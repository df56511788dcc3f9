// Body images in the article HTML: Baijiahao keeps the address, Toutiao
// uploads each image from the image cache to its creator site, Zhihu hands it
// to its uploader; uploads go one at a time in document order, and a failed
// image is left out while the rest is converted.
#include "publishing/conversion/html_converters.h"

#include "core/cloud/image_cache_service.h"
#include "core/sites/platform_sites.h"
#include "support/async.h"
#include "support/document_blocks.h"
#include "support/platform_sites_on_loopback.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::imageBlock;
using mofan::test::pageContent;
using mofan::test::textBlock;

namespace {

// Compared with the whole request target, so the order of the query parameters counts as well as
// their values.
const char* const kToutiaoUploadTarget =
    "/spice/image?upload_source=20020002&aid=1231&device_platform=web&need_enhance=true";

// The image_uri is the address behind a tos-cn/ prefix, so a converter that mixed up the two
// fields would give markup that differs from expectedToutiaoImage.
Json toutiaoImageReply(const std::string& url)
{
    return Json{{"data", Json{{"image_url", url}, {"image_uri", "tos-cn/" + url}, {"image_width", 800},
                              {"image_height", 600}}},
                {"message", "success"}};
}

// Has to stay in step with toutiaoImageReply: the same 800 by 600 and the same tos-cn/ prefix. The
// url goes in unescaped, so it fits only addresses without characters that the converter escapes,
// such as & or a double quote.
std::string expectedToutiaoImage(const std::string& url)
{
    return "<div class=\"pgc-img\"><img src=\"" + url + "\" class=\"\" image_type=\"\" mime_type=\"\" web_uri=\"tos-cn/"
        + url + "\" img_width=\"800\" img_height=\"600\"><p class=\"pgc-img-caption\"></p></div>";
}

// A stand-in for Zhihu's upload: one POST of the address to the loopback
// server, whose reply it gives back; notes when each upload starts and ends.
QCoro::Task<HttpReply> zhihuLoopbackUpload(QUrl url, std::shared_ptr<QStringList> events, QString address,
                                           OutsideHeaders headers)
{
    // The parameters are taken by value because the coroutine suspends at the co_await below; its
    // frame then owns the address, the headers and a share of the event list. The address is
    // copied into the body and not moved, since the end entry needs it again.
    events->append(QStringLiteral("start ") + address);
    OutsideRequest request{"POST", url, std::move(headers), address.toUtf8()};
    HttpReply reply = co_await sendOutsideRequest(std::move(request));
    // Reached only once the reply is there, so two overlapping uploads would show as two starts in
    // a row. If the request throws, no end entry is written.
    events->append(QStringLiteral("end ") + address);
    co_return reply;
}

class HtmlImagesTest : public ::testing::Test {
protected:
    HtmlImagesTest()
    {
        // Images under /u1/ get the same 13 bytes, picture of u1, unless a test sets another
        // reply; the order test counts on that length.
        server.reply("GET", "/u1/*", test::Reply::text("picture of " + std::string("u1"), 200, "image/png"));
        server.handle("POST", "/zhihu-upload", [](const test::RecordedRequest& request) {
            // The request body is the image address itself, so a test picks the reply through the
            // url of its image block. An address with neither marker gets O- plus the address as
            // original_src: pic gives O-pic. The & in W&1 shows whether the watermark address is
            // escaped.
            if (request.body.find("no-original") != std::string::npos)
                return test::Reply::json(Json{{"original_src", ""}, {"watermark_src", "W"}});
            if (request.body.find("not-json") != std::string::npos)
                return test::Reply::text("<html>", 200);
            return test::Reply::json(Json{{"watermark", "wm"}, {"watermark_hash", "wh"}, {"watermark_src", "W&1"},
                                          {"original_hash", "oh"}, {"original_src", "O-" + request.body}});
        });
    }

    QString toutiaoHtml(const QString& content, OutsideHeaders headers = {})
    {
        return test::runTask(
            convertDocument(std::make_unique<ToutiaoHtmlConverter>(cache), content, std::move(headers)));
    }

    QString zhihuHtml(const QString& content, OutsideHeaders headers = {})
    {
        const QUrl url = server.url(QStringLiteral("/zhihu-upload"));
        const std::shared_ptr<QStringList> events = zhihuEvents;
        // A plain lambda that hands copies on to the coroutine. Were it a coroutine itself, url
        // and events would live in the lambda object and not in the coroutine frame, and could be
        // gone on resuming.
        ZhihuImageUpload upload = [url, events](QString address, OutsideHeaders sent) {
            return zhihuLoopbackUpload(url, events, std::move(address), std::move(sent));
        };
        return test::runTask(
            convertDocument(std::make_unique<ZhihuHtmlConverter>(std::move(upload)), content, std::move(headers)));
    }

    // Keeps the order in which the server recorded the requests, with image fetches and Toutiao
    // uploads mixed, so a test can see how they alternate. Zhihu uploads are not among them; their
    // order is read from zhihuEvents.
    std::vector<test::RecordedRequest> imageRequests() const
    {
        std::vector<test::RecordedRequest> out;
        for (const auto& request : server.requests()) {
            if (request.path.starts_with("/u1/") || request.path == "/spice/image")
                out.push_back(request);
        }
        return out;
    }

    // The order of the members matters: storage and sites are built from server, and cache takes
    // its path from dir. As members are destroyed in reverse, server and dir outlast what was
    // built from them.
    test::TestServer server;
    test::SignedInStorage storage{server};
    test::PlatformSitesOnLoopback sites{server};
    test::UdpLogListener logs;
    QTemporaryDir dir;
    std::shared_ptr<ImageCacheService> cache = std::make_shared<ImageCacheService>(dir.filePath("image_cache"));
    std::shared_ptr<QStringList> zhihuEvents = std::make_shared<QStringList>();
};

} // namespace

TEST_F(HtmlImagesTest, ToutiaoUploadsTheCachedImageWithTheRequestHeaders)
{
    server.replyJson("POST", "/spice/image", toutiaoImageReply("https://p3.toutiao/a.png"));
    const OutsideHeaders headers = {{"Cookie", "sid=1; uid=2"}, {"User-Agent", "Browser/1"},
                                    {"Content-Type", "application/json"}};
    const QString html = toutiaoHtml(
        pageContent({textBlock("paragraph", "a"), imageBlock("https://cdn.example.com/u1/a.png")}), headers);

    EXPECT_EQ(html.toStdString(), "<p>a</p>" + expectedToutiaoImage("https://p3.toutiao/a.png"));
    const auto uploads = server.requestsTo("/spice/image");
    ASSERT_EQ(uploads.size(), 1u);
    const auto& upload = uploads[0];
    EXPECT_EQ(upload.method, "POST");
    EXPECT_EQ(upload.target, kToutiaoUploadTarget);
    EXPECT_EQ(upload.header("Cookie"), "sid=1; uid=2");
    EXPECT_EQ(upload.header("User-Agent"), "Browser/1");
    EXPECT_TRUE(upload.header("Content-Type").starts_with("multipart/form-data; boundary="))
        << "the multipart type replaces the account's";
    ASSERT_EQ(upload.parts.size(), 1u);
    EXPECT_EQ(upload.parts[0].name, "image");
    EXPECT_EQ(upload.parts[0].content, "picture of u1") << "the file the image cache fetched";
    // The block names cdn.example.com, yet the fetch arrives at the loopback server under the path
    // of that address. The size is asserted first because the next line reads element 0.
    ASSERT_EQ(server.requestsTo("/u1/a.png").size(), 1u);
    EXPECT_FALSE(server.requestsTo("/u1/a.png")[0].param("Signature").empty()) << "fetched signed, as a key of the bucket";
}

TEST_F(HtmlImagesTest, ToutiaoReplyValuesAreWrittenAsGivenButCannotEndTheMarkup)
{
    // The reply has no message field and gives the width as a string, yet the image is written:
    // 800 and 1.5 appear as they came, without rounding. In the address the & and the double
    // quotes become entities, so the src attribute ends only at its own closing quote.
    server.replyJson("POST", "/spice/image",
                     Json{{"data", Json{{"image_url", "https://p3/x.png?a=1&b=\"2\""}, {"image_uri", "u"},
                                        {"image_width", "800"}, {"image_height", 1.5}}}});
    EXPECT_EQ(toutiaoHtml(pageContent({imageBlock("u1/x.png")})),
              QStringLiteral("<div class=\"pgc-img\"><img src=\"https://p3/x.png?a=1&amp;b=&quot;2&quot;\" class=\"\" "
                             "image_type=\"\" mime_type=\"\" web_uri=\"u\" img_width=\"800\" img_height=\"1.5\"><p "
                             "class=\"pgc-img-caption\"></p></div>"));
}

TEST_F(HtmlImagesTest, AFailedToutiaoImageIsLeftOutAndLogged)
{
    struct Case {
        const char* name;
        test::Reply reply;
        // True when the upload should meet a refused connection; the reply of the case then plays
        // no part.
        bool refused;
    };
    const Case cases[] = {
        {"a reply without data", test::Reply::json(Json{{"message", "error"}}, 200), false},
        {"a reply that is not JSON", test::Reply::text("<html>busy</html>", 502), false},
        {"data without an image address", test::Reply::json(Json{{"data", Json{{"image_uri", "u"}}}}), false},
        {"no reply at all", test::Reply::empty(200), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        server.reply("POST", "/spice/image", c.reply);
        // The address is set through a static call and so outlasts this turn of the loop; it is
        // put back right after the conversion, before a failed ASSERT can leave the test.
        if (c.refused)
            PlatformSites::setAddress(PlatformSite::toutiaoMediaPlatform, test::refusedBaseUrl());
        const QString html = toutiaoHtml(
            pageContent({textBlock("paragraph", "a"), imageBlock("u1/b.png"), textBlock("paragraph", "b")}));
        PlatformSites::setAddress(PlatformSite::toutiaoMediaPlatform, server.baseUrl());
        EXPECT_EQ(html, QStringLiteral("<p>a</p><p>b</p>")) << "the rest is still converted";
        const QStringList lines = logs.lines(1);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].contains(QStringLiteral("头条内容区图片上传失败："))) << lines[0].toStdString();
    }
}

TEST_F(HtmlImagesTest, UploadsGoOneAtATimeInDocumentOrder)
{
    // The reply names the size of the file received, which ties each upload to its image: 13 bytes
    // for picture of u1, 16 for a longer picture. With one fixed reply, swapped uploads would go
    // unnoticed.
    server.handle("POST", "/spice/image", [](const test::RecordedRequest& request) {
        return test::Reply::json(toutiaoImageReply("https://p3/" + std::to_string(request.parts.at(0).content.size())));
    });
    server.reply("GET", "/u1/long.png", test::Reply::text("a longer picture", 200, "image/png"));
    const QString content = pageContent({imageBlock("u1/one.png"), textBlock("paragraph", "between"),
                                         imageBlock("u1/long.png")});

    EXPECT_EQ(toutiaoHtml(content).toStdString(),
              expectedToutiaoImage("https://p3/13") + "<p>between</p>" + expectedToutiaoImage("https://p3/16"));
    // The second image is fetched only after the first was uploaded, so fetching belongs to the
    // one-at-a-time order too.
    std::vector<std::string> order;
    for (const auto& request : imageRequests())
        order.push_back(request.method + " " + request.path);
    EXPECT_EQ(order, (std::vector<std::string>{"GET /u1/one.png", "POST /spice/image", "GET /u1/long.png",
                                               "POST /spice/image"}));

    const QString zhihu = zhihuHtml(pageContent({imageBlock("one"), textBlock("paragraph", "p"), imageBlock("two")}));
    EXPECT_EQ(zhihu, QStringLiteral("<img src =\"O-one\" data-original-src=\"O-one\" data-watermark-src=\"W&amp;1\"> "
                                    "<p>p</p>"
                                    "<img src =\"O-two\" data-original-src=\"O-two\" data-watermark-src=\"W&amp;1\"> "));
    EXPECT_EQ(*zhihuEvents, (QStringList{"start one", "end one", "start two", "end two"}));
}

TEST_F(HtmlImagesTest, ZhihuImageFromTheUploadersReply)
{
    const OutsideHeaders headers = {{"Cookie", "z_c0=1"}};
    struct Case {
        const char* name;
        const char* url;
        const char* html;
    };
    const Case cases[] = {
        {"the reply's addresses", "pic", "<img src =\"O-pic\" data-original-src=\"O-pic\" data-watermark-src=\"W&amp;1\"> "},
        {"an empty original_src", "no-original", ""},
        {"a reply that is not JSON", "not-json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zhihuHtml(pageContent({imageBlock(c.url), textBlock("paragraph", "after")}), headers),
                  QString::fromUtf8(c.html) + QStringLiteral("<p>after</p>"));
    }
    // Requests add up over the cases: one upload each, including the two whose images are left
    // out. The first belongs to pic.
    ASSERT_EQ(server.requestsTo("/zhihu-upload").size(), 3u);
    EXPECT_EQ(server.requestsTo("/zhihu-upload")[0].header("Cookie"), "z_c0=1") << "the headers reach the uploader";
    EXPECT_TRUE(logs.lines().isEmpty()) << "a failed Zhihu image is left out without a word";
}

TEST_F(HtmlImagesTest, WithoutZhihusUploadProtocolTheImageIsLeftOut)
{
    // The exception thrown inside the task comes out of runTask. The conversion below is called
    // directly, since zhihuHtml would put the loopback upload in place.
    EXPECT_THROW(test::runTask(uploadZhihuImage(QStringLiteral("https://a.b/c.png"), {})), std::runtime_error);
    const QString html = test::runTask(convertDocument(
        std::make_unique<ZhihuHtmlConverter>(),
        pageContent({textBlock("paragraph", "a"), imageBlock("https://a.b/c.png")}), {}));
    EXPECT_EQ(html, QStringLiteral("<p>a</p>"));
}

TEST_F(HtmlImagesTest, AnImageWithoutAnAddressIsNothingAndUploadsNothing)
{
    // Two shapes of a missing address: no url field at all, and an empty string. Neither is logged
    // as a failure, so the check for an empty log has to come before the number case below.
    const Json withoutUrl = Json{{"type", "image"}, {"data", Json{{"width", 100}}}};
    const QString content = pageContent({withoutUrl, imageBlock(""), textBlock("paragraph", "a")});
    EXPECT_EQ(toutiaoHtml(content), QStringLiteral("<p>a</p>"));
    EXPECT_EQ(zhihuHtml(content), QStringLiteral("<p>a</p>"));
    EXPECT_EQ(test::runTask(bjhHtmlFromDocument(content)), QStringLiteral("<p>a</p>"));
    EXPECT_TRUE(imageRequests().empty());
    EXPECT_TRUE(zhihuEvents->isEmpty());
    EXPECT_TRUE(logs.lines().isEmpty());

    // A url of the wrong type is treated differently from a missing one: the image is still left
    // out, but one line is logged.
    const Json numberUrl = Json{{"type", "image"}, {"data", Json{{"url", 5}}}};
    EXPECT_EQ(test::runTask(bjhHtmlFromDocument(pageContent({numberUrl, textBlock("paragraph", "a")}))),
              QStringLiteral("<p>a</p>"));
    const QStringList lines = logs.lines(1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("百家号图片解析失败："))) << lines[0].toStdString();
}
