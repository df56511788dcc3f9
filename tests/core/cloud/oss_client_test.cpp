/*
 * Exercises the OSS upload client and its signing helpers. The client tests install a fake clock,
 * so dates and expiries are fixed, and send real HTTP requests to a loopback server whose last
 * recorded request is then compared with the expected address, headers and signature. The
 * fixture's getter supplies the credentials and counts its calls, which shows when cached ones are
 * reused. The OssSigning tests at the end call the text-building functions directly, without clock
 * or server.
 */
#include "core/api/http_status_error.h"
#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "core/cloud/oss_client.h"
#include "core/cloud/oss_request.h"
#include "core/cloud/oss_signing.h"
#include "support/async.h"
#include "support/console_capture.h"
#include "support/test_server.h"

#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::runTask;
using mofan::test::TestServer;

namespace {

// 2024-01-01T00:00:00Z
const QString kDate = QStringLiteral("Mon, 01 Jan 2024 00:00:00 GMT");

OssCredentials credentials(const QString& secret, const QString& token, const QString& expiration)
{
    return OssCredentials{QStringLiteral("key-id"), Secret(secret), Secret(token), expiration};
}

// An OssClient of bucket "bk" that sends to the loopback server, with a
// credentials getter that counts its calls and hands out `next`.
class OssClientTest : public ::testing::Test {
protected:
    // Runs after the members below are initialised, so `clock` already exists here. The instance
    // is global: the destructor resets it so that later tests don't see this fake time.
    OssClientTest() { Clock::setInstance(clock); }
    ~OssClientTest() override { Clock::setInstance(nullptr); }

    std::shared_ptr<OssClient> makeClient()
    {
        // The getter captures the fixture and reads `next` at each fetch, so a test may change
        // `next` until the client first needs credentials. The client must not be used after the
        // fixture is gone. The last argument replaces the bucket's own host with the loopback
        // server.
        return std::make_shared<OssClient>(
            QStringLiteral("bk"), QStringLiteral("oss-test.example.com"),
            [this]() -> QCoro::Task<OssCredentials> {
                ++fetches;
                co_return OssCredentials(next);
            },
            server.baseUrl());
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    TestServer server;
    OssCredentials next = credentials("s3cr3t", "K", "2024-01-01T01:00:00Z");
    int fetches = 0;
};

TEST_F(OssClientTest, PutCarriesTheSignatureTheStorageComputes)
{
    server.reply("PUT", "/a/b.png", test::Reply::empty(200));
    const auto client = makeClient();
    runTask(client->putObject(QByteArray("png-bytes"), QStringLiteral("a/b.png")));

    const auto put = server.lastRequest();
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.body, "png-bytes");
    EXPECT_EQ(put.header("content-type"), "image/png");
    // "png-bytes" is 9 bytes long.
    EXPECT_EQ(put.header("content-length"), "9");
    EXPECT_EQ(put.header("x-oss-date"), kDate.toStdString());
    EXPECT_EQ(put.header("x-oss-forbid-overwrite"), "false");
    EXPECT_EQ(put.header("x-oss-object-acl"), "default");
    EXPECT_EQ(put.header("x-oss-storage-class"), "Standard");
    EXPECT_EQ(put.header("x-oss-security-token"), "K");

    // The storage signs exactly this text; the expected signature was computed
    // apart from the app (openssl dgst -sha1 -hmac s3cr3t | base64).
    OssRequest request;
    // Rebuilds the signed text from the headers that arrived, not from those the client meant to
    // send. Headers outside the signature, such as content-length, are in the request too and must
    // leave no trace in the text. The empty second line is the place of Content-MD5, which isn't
    // sent.
    request.method = QStringLiteral("PUT");
    for (const auto& [name, value] : put.headers)
        request.headers.insert(QString::fromStdString(name), QString::fromStdString(value));
    EXPECT_EQ(OssCredentials::stringToSign(request, QStringLiteral("bk"), QStringLiteral("a/b.png")),
              QStringLiteral("PUT\n\nimage/png\n") + kDate + QStringLiteral("\nx-oss-date:") + kDate
                  + QStringLiteral("\nx-oss-forbid-overwrite:false\nx-oss-object-acl:default\n"
                                   "x-oss-security-token:K\nx-oss-storage-class:Standard\n/bk/a/b.png"));
    EXPECT_EQ(put.header("Authorization"), "OSS key-id:D9P6l87g4uOQizZrK+/aUygvjBo=");
}

TEST_F(OssClientTest, SignedAddressEscapesOnlyThePlusOfSignatureAndToken)
{
    // With secret "s2" the signature of this request is
    // "99t+BLZvOTv8DQ+cYhgDOngjMdM=" (computed with openssl).
    next = credentials("s2", "K+1/2=", "2024-01-01T01:00:00Z");
    // The fake clock stands at 1704067200, so a lifetime of 600 seconds gives Expires=1704067800.
    // A bare "+" in a query is commonly read as a space and would spoil the signature, hence
    // "%2B"; "/" and "=" stay as they are.
    const QString url = runTask(makeClient()->signedUrl(QStringLiteral("a/b.png"), 600));
    EXPECT_EQ(url, server.baseUrl()
                       + QStringLiteral("/a/b.png?OSSAccessKeyId=key-id&Expires=1704067800"
                                        "&Signature=99t%2BBLZvOTv8DQ%2BcYhgDOngjMdM=&security-token=K%2B1/2="));
}

TEST_F(OssClientTest, SignedAddressesGoToTheBucketHostByDefault)
{
    // No server address and no credentials getter are given: building the plain object address
    // needs neither, and the bucket becomes the first label of the host.
    const OssClient client(QStringLiteral("bk"), QStringLiteral("oss-cn-hangzhou.aliyuncs.com"), {});
    EXPECT_EQ(client.objectUrl(QStringLiteral("u1/2025/03/1.png")),
              "https://bk.oss-cn-hangzhou.aliyuncs.com/u1/2025/03/1.png");
}

TEST_F(OssClientTest, CredentialsAreFetchedAgainOnlyOnceExpired)
{
    struct Case {
        const char* name;
        // Added to the 60 seconds by which the clock moves between the two uses, so it is also the
        // time left at the second use. With -1000 the credentials expire 59 seconds after the
        // first fetch and are a second too old at 60.
        qint64 expiresInMs; // from the first fetch
        int fetchesAfterSecondUse;
    };
    // The 0 case pins the boundary: credentials still count as valid at their exact expiry time,
    // and only a later time causes a second fetch.
    const Case cases[] = {
        {"expired a second ago", -1000, 2},
        {"valid for another second", 1000, 1},
        {"expiring this very millisecond", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fetches = 0;
        const QDateTime expiry = QDateTime::fromMSecsSinceEpoch(clock->nowMs() + 60000 + c.expiresInMs, QTimeZone::utc());
        next = credentials("s", "K", expiry.toString(Qt::ISODateWithMs));
        // A new client for each case, because credentials kept from the previous case would hide
        // the first fetch.
        const auto client = makeClient();
        runTask(client->signedUrl(QStringLiteral("k.png")));
        clock->advance(60000);
        runTask(client->signedUrl(QStringLiteral("k.png")));
        EXPECT_EQ(fetches, c.fetchesAfterSecondUse);
        // Back to the start time, so that the advances of the cases don't add up.
        clock->setNow(QDateTime::fromMSecsSinceEpoch(FakeClock::kDefaultStartMs, QTimeZone::utc()));
    }
}

TEST_F(OssClientTest, ExpirationThatIsNoTimeFailsTheSignature)
{
    next = credentials("s", "K", "tomorrow");
    const auto client = makeClient();
    runTask(client->signedUrl(QStringLiteral("k.png"))); // the first fetch is not checked
    // The second use has to decide whether the kept credentials are still valid, and that is where
    // the unreadable expiration is noticed.
    EXPECT_THROW(runTask(client->signedUrl(QStringLiteral("k.png"))), std::runtime_error);
}

TEST_F(OssClientTest, KeySegmentsArePercentEncodedInTheAddressButSignedAsTheyAre)
{
    server.reply("PUT", "*", test::Reply::empty(200));
    // Holds the characters that would change an address if sent raw: a space, "#" (starts a
    // fragment), "?" (starts the query), a literal "%2F" and a non-ASCII letter.
    const QString key = QStringLiteral("u1/a b#?/..%2F/图.png");
    const auto client = makeClient();
    runTask(client->putObject(QByteArray("x"), key));

    const auto put = server.lastRequest();
    // Slashes still separate segments, while the "%" of "%2F" becomes "%25", giving "%252F";
    // otherwise the server would decode it to a slash and see another key. The last segment is
    // escaped as UTF-8 bytes.
    EXPECT_EQ(put.target, "/u1/a%20b%23%3F/..%252F/%E5%9B%BE.png");
    OssRequest request;
    request.method = QStringLiteral("PUT");
    for (const auto& [name, value] : put.headers)
        request.headers.insert(QString::fromStdString(name), QString::fromStdString(value));
    // The signature covers the key itself; signing the escaped form would give a different text.
    EXPECT_TRUE(OssCredentials::stringToSign(request, "bk", key).endsWith(QStringLiteral("\n/bk/") + key));
}

TEST_F(OssClientTest, UnknownExtensionsAreSentAsOctetStream)
{
    server.reply("PUT", "*", test::Reply::empty(200));
    const auto client = makeClient();
    // An unknown extension, none at all, and a dot with nothing after it all take the same
    // fallback type.
    for (const QString& key : {QStringLiteral("u1/file.xyz"), QStringLiteral("u1/noextension"), QStringLiteral("u1/dot.")}) {
        runTask(client->putObject(QByteArray("x"), key));
        EXPECT_EQ(server.lastRequest().header("content-type"), "application/octet-stream") << key.toStdString();
    }
}

TEST_F(OssClientTest, RefusedPutFailsWithoutEchoingTheSignedText)
{
    // A refused signature comes back with the signed text, token included.
    server.reply("PUT", "/a/b.png",
                 test::Reply::text("<Error><Code>SignatureDoesNotMatch</Code>"
                                   "<StringToSign>x-oss-security-token:K-SECRET</StringToSign></Error>",
                                   403, "application/xml"));
    // The same token as in the canned error body, so it could leak either from the request's own
    // headers or from the response.
    next = credentials("s3cr3t", "K-SECRET", "2024-01-01T01:00:00Z");
    // Has to exist before the upload so that it catches what the request prints.
    test::ConsoleCapture console;
    const auto client = makeClient();
    try {
        runTask(client->putObject(QByteArray("x"), QStringLiteral("a/b.png")));
        FAIL() << "a 403 must fail the upload";
    } catch (const HttpStatusError& e) {
        EXPECT_EQ(e.status(), 403);
        const QString message = QString::fromUtf8(e.what());
        // The error code is kept for diagnosis, though the body around it is not passed on whole.
        EXPECT_TRUE(message.contains("SignatureDoesNotMatch")) << message.toStdString();
        EXPECT_FALSE(message.contains("K-SECRET")) << message.toStdString();
    }
    const QString printed = console.texts().join('\n');
    // Also shows that the capture works; with nothing captured, the absence checks below would
    // pass for no reason.
    EXPECT_TRUE(printed.contains("PUT")) << "requests are shown on the console";
    EXPECT_FALSE(printed.contains("K-SECRET")) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QString::fromStdString(server.lastRequest().header("Authorization"))));
    EXPECT_FALSE(printed.contains("s3cr3t"));
}

TEST_F(OssClientTest, CredentialsPrintMasked)
{
    // The key id stays readable, so printed credentials can still be told apart.
    const QString printed = toString(credentials("s3cr3t", "K-SECRET", "2024-01-01T01:00:00Z"));
    EXPECT_FALSE(printed.contains("s3cr3t"));
    EXPECT_FALSE(printed.contains("K-SECRET"));
    EXPECT_TRUE(printed.contains("key-id"));
}

TEST(OssSigning, CanonicalResourceSignsOnlySubResources)
{
    OrderedMap<QString, QString> parameters;
    parameters.insert("uploadId", "9");
    parameters.insert("x-foo", "1");
    parameters.insert("partNumber", "2");
    // "x-foo" is dropped because it is no sub-resource. The two others keep their insertion order
    // and are not sorted, otherwise partNumber would come first.
    EXPECT_EQ(canonicalOssResource("bk", "a.png", parameters), "/bk/a.png?uploadId=9&partNumber=2");
    // Without a bucket only the root slash remains; a bucket without a key keeps its trailing
    // slash, as the next line shows.
    EXPECT_EQ(canonicalOssResource("", "", {}), "/");
    EXPECT_EQ(canonicalOssResource("bk", "", {}), "/bk/");
}

TEST(OssSigning, CanonicalHeadersAreTheOssOnesSortedByName)
{
    // "Content-Type" must be left out, while "X-OSS-Meta" counts as an OSS header despite its
    // upper case and keeps its spelling in the result. Lines are joined by newlines with none
    // after the last.
    OrderedMap<QString, QString> headers;
    headers.insert("x-oss-storage-class", "Standard");
    headers.insert("Content-Type", "image/png");
    headers.insert("X-OSS-Meta", "m");
    headers.insert("x-oss-date", "d");
    // Plain text order: upper case before lower case.
    EXPECT_EQ(canonicalOssHeaders(headers), "X-OSS-Meta:m\nx-oss-date:d\nx-oss-storage-class:Standard");
    EXPECT_EQ(canonicalOssHeaders({}), "");
}

TEST(OssSigning, EpochSecondsRoundDown)
{
    // 999 milliseconds past the second are dropped, not rounded up.
    EXPECT_EQ(epochSeconds(QDateTime::fromMSecsSinceEpoch(1704067200999, QTimeZone::utc())), 1704067200);
    // One millisecond before the epoch belongs to second -1; plain integer division would truncate
    // towards zero and give 0.
    EXPECT_EQ(epochSeconds(QDateTime::fromMSecsSinceEpoch(-1, QTimeZone::utc())), -1);
}

} // namespace
