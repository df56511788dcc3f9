/*
 * Uploads files against a loopback HTTP server and checks what the server, the toasts and the log
 * saw of it. An upload asks whether there is space, PUTs the bytes under a new object key, then
 * registers the file; the tests make single steps refuse, stall or lose their user. The fixture
 * scripts success for these steps, so a test overrides only the replies it is about. ObjectStorage
 * is one instance for the process, so a test that needs a fresh client resets it. The last tests
 * cover the record types and content types without a server.
 */
#include "core/cloud/cloud_file.h"
#include "core/cloud/image_cache_service.h"
#include "core/cloud/object_key.h"
#include "core/cloud/object_storage.h"
#include "core/cloud/oss_client.h"
#include "core/cloud/upload_part_result.h"
#include "core/logging/log.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/files.h"
#include "support/reply_gate.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <atomic>

using namespace mofan;
using mofan::test::runTask;
using mofan::test::TestServer;
using mofan::test::UdpLogListener;

namespace {

const char* kCheckPath = "/api/v1/add-resource-check";
const char* kRegisterPath = "/api/v1/add-resource";
const QString kNoSpace = QStringLiteral("云空间容量不足，无法上传文件");
const QString kCredentialsRefused = QStringLiteral("获取上传凭证失败，请重启应用后重试");

// The size is passed as Json so that a test can choose the kind of number, an integer such as 12
// or a double such as 12.9.
Json cloudFileJson(const Json& fileSize = 12)
{
    return {{"id", "f-1"},          {"uuid", "u1"},         {"file_name", "c.png"},
            {"file_size", fileSize}, {"file_type", "image"}, {"oss_key", "u1/k.png"},
            {"is_deleted", false},  {"created_at", "2024-01-01T00:00:00Z"}, {"updated_at", "2024-01-01T00:00:00Z"}};
}

// A signed-in user "u1" whose server accepts every upload.
class CloudUploadTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the storage fixture is already set up. A test
    // changes a reply by scripting the same method and path again.
    CloudUploadTest()
    {
        server.replyJson("POST", kCheckPath, {{"code", 0}, {"data", nullptr}, {"msg", "ok"}});
        server.reply("PUT", "/u1/*", test::Reply::empty(200));
        server.replyJson("POST", kRegisterPath, {{"code", 0}, {"data", cloudFileJson()}, {"msg", "ok"}});
    }

    // Drives the upload coroutine to its end and gives its result, which is nullopt for a failed
    // upload.
    std::optional<CloudUploadResult> upload(const QString& path, const QByteArray& bytes,
                                            ImageCacheService::UploadProgress progress = {})
    {
        return runTask(ImageCacheService().uploadToCloudSpace(path, bytes, std::move(progress)));
    }

    // The server comes first because the storage is built from it; it is also destroyed after the
    // storage.
    TestServer server;
    test::SignedInStorage storage{server};
    UdpLogListener logs;
};

TEST_F(CloudUploadTest, UploadChecksPutsAndRegistersTheFile)
{
    // Noon in the middle of a month gives 2024/01 in any time zone, so the key pattern below does
    // not depend on the machine.
    storage.clock->setNow(QDateTime(QDate(2024, 1, 15), QTime(12, 0)));
    storage.replyCredentials(60 * 60 * 1000);
    QList<std::pair<QString, double>> reports;
    // Backslashes, a space, non-ASCII letters and an upper-case extension in one path: the
    // registered name is the last part with its case kept, while the key ends in a lower-case
    // ".png".
    const QString path = QStringLiteral("C:\\Users\\作者\\图表 1.PNG");
    const auto result = upload(path, QByteArray(200000, 'x'),
                               [&](const QString& p, double fraction) { reports.append({p, fraction}); });
    ASSERT_TRUE(result);

    EXPECT_EQ(server.requestsTo(kCheckPath).at(0).json(), Json({{"size", 200000}}));
    const auto puts = server.requestsTo("/" + result->objectKey.toStdString());
    // A fatal check, since puts[0] is read next. The exact count also shows that the 200000 bytes
    // go in one PUT, not in parts.
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].body.size(), 200000u);
    EXPECT_EQ(puts[0].header("content-type"), "image/png");
    const Json registration = server.requestsTo(kRegisterPath).at(0).json();
    EXPECT_EQ(jsonToText(registration), jsonToText(Json{{"filename", "图表 1.PNG"},
                                                        {"size", 200000},
                                                        {"oss_key", result->objectKey.toStdString()}}));
    EXPECT_EQ(result->fileId, "f-1");
    EXPECT_EQ(result->url, server.baseUrl() + "/" + result->objectKey);
    EXPECT_TRUE(QRegularExpression("^u1/2024/01/\\d+\\d{8}\\.png$").match(result->objectKey).hasMatch())
        << result->objectKey.toStdString();

    ASSERT_FALSE(reports.isEmpty());
    // Starts at 0, so a first report below 0 fails too. Equal neighbours are allowed.
    double last = 0;
    for (const auto& [reported, fraction] : reports) {
        EXPECT_EQ(reported, path) << "the path as the caller gave it";
        EXPECT_GE(fraction, last) << "progress never goes back";
        last = fraction;
    }
    EXPECT_DOUBLE_EQ(last, 1.0);
    EXPECT_TRUE(storage.toasts->errors.isEmpty());
}

// With no bytes, a fraction worked out as sent over total would be 0 / 0, which is NaN. The check,
// the PUT and the registration are still made, and the final report is 1.
TEST_F(CloudUploadTest, BareNameIsRegisteredUnchangedAndEmptyBytesUploadWithSizeZero)
{
    QList<double> fractions;
    const auto result = upload("chart.png", QByteArray(), [&](const QString&, double f) { fractions << f; });
    ASSERT_TRUE(result);
    EXPECT_EQ(server.requestsTo(kCheckPath).at(0).json(), Json({{"size", 0}}));
    EXPECT_EQ(server.requestsTo("/" + result->objectKey.toStdString()).at(0).body, "");
    const Json registration = server.requestsTo(kRegisterPath).at(0).json();
    EXPECT_EQ(registration["filename"], "chart.png");
    EXPECT_EQ(registration["size"], 0);
    ASSERT_FALSE(fractions.isEmpty());
    EXPECT_DOUBLE_EQ(fractions.last(), 1.0) << "nothing to send is all sent";
    for (double f : fractions)
        EXPECT_FALSE(std::isnan(f));
}

// Runs one upload per case with a single reply changed, and checks where the failure shows. In
// each case the upload gives nullopt rather than throwing.
TEST_F(CloudUploadTest, FailuresGiveNoResultAndTellTheUserOrTheLog)
{
    struct Case {
        const char* name;
        std::function<void()> script;
        QStringList toasts;
        bool logged; // "上传文件失败" on the log server
        bool put;
    };
    // A refused space check or registration reaches the user only, a storage refusal or an
    // incomplete registration reply only the log, and refused credentials both. The registration
    // toast carries the server's own message after a fixed prefix.
    const QList<Case> cases = {
        {"space refused",
         [&] { server.replyJson("POST", kCheckPath, {{"code", 1}, {"data", nullptr}, {"msg", "满了"}}); },
         {kNoSpace}, false, false},
        {"space check answered with a server error",
         [&] { server.replyJson("POST", kCheckPath, {{"code", 500}, {"data", nullptr}, {"msg", "boom"}}, 500); },
         {kNoSpace}, false, false},
        {"registration refused",
         [&] { server.replyJson("POST", kRegisterPath, {{"code", 1}, {"data", nullptr}, {"msg", "名称重复"}}); },
         {QStringLiteral("上传文件失败: 名称重复")}, false, true},
        {"storage refused the object", [&] { server.reply("PUT", "/u1/*", test::Reply::text("no", 403)); }, {}, true,
         true},
        {"credentials refused",
         [&] { server.replyJson("GET", test::SignedInStorage::kCredentialsPath, {{"code", 1}, {"msg", "no"}}); },
         {kCredentialsRefused}, true, false},
        {"registration reply without a file",
         [&] { server.replyJson("POST", kRegisterPath, {{"code", 0}, {"data", {{"id", "f"}}}, {"msg", "ok"}}); }, {},
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The script of the previous case stays on the server, so the good replies are put back
        // before c.script() changes one of them.
        server.replyJson("POST", kCheckPath, {{"code", 0}, {"data", nullptr}, {"msg", "ok"}});
        server.reply("PUT", "/u1/*", test::Reply::empty(200));
        server.replyJson("POST", kRegisterPath, {{"code", 0}, {"data", cloudFileJson()}, {"msg", "ok"}});
        storage.replyCredentials(60 * 60 * 1000);
        // Credentials last an hour and may be held from an earlier case. The reset makes this one
        // ask again; without it "credentials refused" could succeed on the old ones. The origin is
        // then set so that PUTs go to the loopback server.
        ObjectStorage::instance().reset();
        ObjectStorage::instance().setOriginOverride(server.baseUrl());
        server.clearRequests();
        storage.toasts->errors.clear();
        logs.clear();
        c.script();

        EXPECT_FALSE(upload("a.png", QByteArray("bytes")));
        EXPECT_EQ(storage.toasts->errors, c.toasts);
        // Log lines arrive over UDP some time after they are written, so a line not seen yet
        // proves nothing. The marker is written after the upload; once it is here, the earlier
        // lines are taken to be here too and can be counted.
        const QString marker = QStringLiteral("end of case");
        logDebug(marker);
        ASSERT_TRUE(test::pumpUntil([&] { return logs.lines().join('\n').contains(marker); }));
        EXPECT_EQ(logs.lines().filter("上传文件失败").size(), c.logged ? 1 : 0) << logs.lines().join('\n').toStdString();
        // A failed upload gives no object key to look up, so the PUT is searched for by its
        // method.
        bool sawPut = false;
        for (const auto& request : server.requests())
            sawPut = sawPut || request.method == "PUT";
        EXPECT_EQ(sawPut, c.put);
    }
}

// A missing file ends the upload before the space check: it is logged, without a toast.
TEST_F(CloudUploadTest, LocalFileIsReadAndUploadedAndAMissingOneIsLogged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    ASSERT_TRUE(test::writeFile(path, "jpeg-bytes"));

    const auto result = runTask(ImageCacheService().uploadLocalFileToCloud(path));
    ASSERT_TRUE(result);
    EXPECT_EQ(server.requestsTo("/" + result->objectKey.toStdString()).at(0).body, "jpeg-bytes");
    EXPECT_TRUE(result->objectKey.endsWith(".jpg"));
    EXPECT_EQ(server.requestsTo(kRegisterPath).at(0).json()["filename"], "photo.jpg")
        << "the file's name, not its folder";

    server.clearRequests();
    const QString missing = dir.filePath("gone.png");
    EXPECT_FALSE(runTask(ImageCacheService().uploadLocalFileToCloud(missing)));
    EXPECT_EQ(server.requestCount(kCheckPath), 0u);
    EXPECT_FALSE(logs.lines(1).filter(QStringLiteral("文件不存在: ") + missing).isEmpty());
    EXPECT_TRUE(storage.toasts->errors.isEmpty());
}

// The extension is what follows the last dot, in lower case, and "bin" stands in for one that is
// empty, too long or not plain. So "archive.tar.gz" gives "gz", the eleven characters of
// "abcdefghijk" give "bin", and so does "png " with its trailing space.
TEST_F(CloudUploadTest, ObjectKeysNameUserMonthAndASafeExtension)
{
    storage.clock->setNow(QDateTime(QDate(2025, 3, 15), QTime(12, 0)));
    const QRegularExpression shape("^u1/2025/03/\\d+\\d{8}\\.([a-z0-9]+)$");
    const struct {
        QString path;
        QString extension;
    } cases[] = {
        {"Chart.JPG", "jpg"},
        {"D:\\work\\archive.tar.gz", "gz"},
        {"x.abcdefghij", "abcdefghij"},
        {"x.abcdefghijk", "bin"},         // longer than 10
        {"C:\\dir.v2\\README", "bin"},     // the last "." is in a folder name
        {"noextension", "bin"},
        {"x.p/n\\g", "bin"},
        {"x.png ", "bin"},
        {"../../etc/passwd.", "bin"},
    };
    for (const auto& c : cases) {
        const QString key = runTask(buildObjectKey(c.path));
        const auto match = shape.match(key);
        ASSERT_TRUE(match.hasMatch()) << c.path.toStdString() << " -> " << key.toStdString();
        EXPECT_EQ(match.captured(1), c.extension) << c.path.toStdString();
    }
    // Same name and same fake time, so the keys must differ by something other than the clock.
    EXPECT_NE(runTask(buildObjectKey("a.png")), runTask(buildObjectKey("a.png"))) << "each upload its own key";

    // A user record without a uuid puts the word "null" in the user's place, while having no user
    // gives an empty key.
    storage.storeUser(R"({"token":"t"})");
    EXPECT_TRUE(runTask(buildObjectKey("a.png")).startsWith("null/2025/03/"));
    storage.storeUser("");
    EXPECT_EQ(runTask(buildObjectKey("a.png")), "");
}

// Each config has one setting that is missing, empty or not a plain host name, beside a good one
// or alone. Setting up must throw, while an upload ends in nullopt instead of passing the
// exception on.
TEST_F(CloudUploadTest, StorageSettingsMustBeHostNamesBeforeCredentialsAreAsked)
{
    const char* configs[] = {
        R"({"aliyun_bucket":"bk/../other","aliyun_endpoint":"oss.example.com"})",
        R"({"aliyun_bucket":"bk","aliyun_endpoint":"evil.example.com/steal?x="})",
        R"({"aliyun_bucket":"bk","aliyun_endpoint":"user@evil.example.com"})",
        R"({"aliyun_bucket":"bk","aliyun_endpoint":"oss.example.com:8080"})",
        R"({"aliyun_bucket":"bk.evil.com","aliyun_endpoint":"oss.example.com"})",
        R"({"aliyun_bucket":"-bk","aliyun_endpoint":"oss.example.com"})",
        R"({"aliyun_bucket":"bk","aliyun_endpoint":"oss..example.com"})",
        R"({"aliyun_endpoint":"oss.example.com"})",
        R"({"aliyun_bucket":"bk"})",
        R"({"aliyun_bucket":"","aliyun_endpoint":"oss.example.com"})",
    };
    for (const char* config : configs) {
        SCOPED_TRACE(config);
        ObjectStorage::instance().reset();
        storage.storeUser(QStringLiteral(R"({"uuid":"u1","token":"t","configs":%1})").arg(config));
        EXPECT_THROW(runTask(ObjectStorage::instance().initialise()), std::runtime_error);
        EXPECT_FALSE(ObjectStorage::instance().isInitialised());
        EXPECT_FALSE(upload("a.png", "x"));
    }
    // Counted over the whole loop, uploads included.
    EXPECT_EQ(storage.credentialRequests(), 0u);
}

// Lacking a user or settings is no error for initialise(): it logs and returns, unlike malformed
// settings, which make it throw. Only a signature then fails. The failure is not remembered, so
// once full settings are stored the next signature sets the storage up by itself.
TEST_F(CloudUploadTest, WithoutUserOrSettingsTheSetUpIsTriedAgainLater)
{
    for (const QString& user : {QString(), QStringLiteral(R"({"uuid":"u1","token":"t"})")}) {
        storage.storeUser(user);
        logs.clear();
        runTask(ObjectStorage::instance().initialise());
        EXPECT_FALSE(ObjectStorage::instance().isInitialised());
        EXPECT_FALSE(logs.lines(1).filter("用户或用户配置为空，无法初始化 Aliyun OSS ").isEmpty());
        EXPECT_THROW(runTask(ImageCacheService().signObjectUrl("k.png")), std::runtime_error);
    }
    storage.storeUser(R"({"uuid":"u1","token":"t","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss.example.com"}})");
    EXPECT_TRUE(runTask(ImageCacheService().signObjectUrl("k.png")).startsWith(server.baseUrl() + "/k.png?"));
}

// With a lifetime of 1000 ms, credentials are asked for at 0, still valid at 1000 and asked for
// again at 1001. An hour later the two refused attempts add one request each, which makes 4.
TEST_F(CloudUploadTest, CredentialsAreReusedUntilExpiredAndRefusalIsShown)
{
    storage.replyCredentials(1000);
    ImageCacheService service;
    runTask(service.signObjectUrl("k.png"));
    storage.clock->advance(1000);
    runTask(service.signObjectUrl("k.png"));
    EXPECT_EQ(storage.credentialRequests(), 1u) << "valid up to their expiry";
    storage.clock->advance(1);
    runTask(service.signObjectUrl("k.png"));
    EXPECT_EQ(storage.credentialRequests(), 2u) << "fetched again once past it";

    storage.clock->advance(60 * 60 * 1000);
    server.replyJson("GET", test::SignedInStorage::kCredentialsPath, {{"code", 7}, {"msg", "denied"}});
    try {
        runTask(service.signObjectUrl("k.png"));
        FAIL() << "refused credentials fail the signature";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), kCredentialsRefused);
    }
    EXPECT_EQ(storage.toasts->errors, QStringList{kCredentialsRefused});
    EXPECT_THROW(runTask(service.signObjectUrl("k.png")), std::runtime_error);
    EXPECT_EQ(storage.credentialRequests(), 4u) << "nothing refused is cached";
}

// No reset is called between the users: the next signature has to notice the changed record by
// itself, build a client for "bk2" and fetch credentials with the new user's token.
TEST_F(CloudUploadTest, AnotherSignedInUserNeverSignsWithTheFirstUsersCredentials)
{
    ImageCacheService service;
    EXPECT_TRUE(runTask(service.signObjectUrl("k.png")).contains("security-token=token-1"));
    storage.storeUser(R"({"uuid":"u2","token":"tok-2","configs":{"aliyun_bucket":"bk2","aliyun_endpoint":"oss.example.com"}})");
    storage.replyCredentials(60 * 60 * 1000, "token-2");
    const QString url = runTask(service.signObjectUrl("k.png"));
    EXPECT_TRUE(url.contains("security-token=token-2")) << url.toStdString();
    EXPECT_EQ(ObjectStorage::instance().client()->bucket(), "bk2");
    EXPECT_EQ(server.requestsTo(test::SignedInStorage::kCredentialsPath).back().header("Authorization"), "tok-2");

    // The same user signing in again keeps the client and its credentials.
    storage.storeUser(R"({"uuid":"u2","token":"tok-3","configs":{"aliyun_bucket":"bk2","aliyun_endpoint":"oss.example.com"}})");
    runTask(service.signObjectUrl("k.png"));
    EXPECT_EQ(storage.credentialRequests(), 2u);
}

// The server holds one step while the stored user changes, then answers it with success, so that
// only the changed sign-in can stop the upload.
TEST_F(CloudUploadTest, AnUploadWhoseSignInEndedPutsAndRegistersNothingMore)
{
    // Same bucket and endpoint as the first user, so comparing the storage settings alone would
    // not notice the change.
    const QString otherUser =
        QStringLiteral(R"({"uuid":"u2","token":"tok-2","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com"}})");
    struct Case {
        const char* name;
        const char* heldPath; // the step the sign-in changes during
        QString user;         // stored then: "" signs out
        // PUTs that reached the server: 1 when the PUT itself is held, as it was sent before the
        // user changed.
        std::size_t puts;
    };
    const Case cases[] = {
        {"signed out during the check", kCheckPath, QString(), 0},
        {"another user during the check", kCheckPath, otherUser, 0},
        {"signed out during the put", "/u1/*", QString(), 1},
        {"another user during the put", "/u1/*", otherUser, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage.storeUser(R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com"}})");
        server.clearRequests();
        // The handler keeps its own copies of these pointers and stays registered beyond the
        // upload. The flag is atomic because the handler blocks on the server's side while the
        // test goes on pumping events.
        auto gate = std::make_shared<test::ReplyGate>();
        auto arrived = std::make_shared<std::atomic<bool>>(false);
        const bool put = std::string(c.heldPath) != kCheckPath;
        server.handle(put ? "PUT" : "POST", c.heldPath, [gate, arrived](const test::RecordedRequest&) {
            *arrived = true;
            gate->wait();
            return test::Reply::json({{"code", 0}, {"data", nullptr}, {"msg", "ok"}});
        });
        ImageCacheService service;
        QCoro::Task<std::optional<CloudUploadResult>> running = service.uploadToCloudSpace("a.png", "bytes");
        // The order matters: the step arrives, the user changes, the gate opens. Changing the user
        // sooner could miss the step that the case is about.
        ASSERT_TRUE(test::pumpUntil([&] { return arrived->load(); })) << "the held step was asked";
        storage.storeUser(c.user);
        gate->open();
        EXPECT_FALSE(runTask(std::move(running)));
        std::size_t puts = 0;
        for (const auto& request : server.requests())
            puts += request.method == "PUT" ? 1 : 0;
        EXPECT_EQ(puts, c.puts);
        EXPECT_EQ(server.requestCount(kRegisterPath), 0u);
        // Back to the fixture's scripts.
        server.replyJson("POST", kCheckPath, {{"code", 0}, {"data", nullptr}, {"msg", "ok"}});
        server.reply("PUT", "/u1/*", test::Reply::empty(200));
    }
}

// The size may come as a double: 12.0 reads as 12, and 12.9 loses its fraction. A size given as
// text is refused, as is a record lacking one of the keys tried below.
TEST(CloudFile, ReadsTheServerRecordAndWritesItBack)
{
    const CloudFile file = CloudFile::fromJson(cloudFileJson(12.0));
    EXPECT_EQ(file.fileSize, 12);
    EXPECT_EQ(file.fileName, "c.png");
    // Compared as text so that a size written back as 12.0 would show.
    EXPECT_EQ(jsonToText(file.toJson()), jsonToText(cloudFileJson(12)));
    EXPECT_EQ(CloudFile::fromJson(cloudFileJson(12.9)).fileSize, 12);

    for (const char* key : {"id", "file_size", "is_deleted", "updated_at"}) {
        Json json = cloudFileJson();
        json.erase(key);
        EXPECT_THROW(CloudFile::fromJson(json), JsonReadError) << key;
    }
    Json wrongKind = cloudFileJson();
    wrongKind["file_size"] = "12";
    EXPECT_THROW(CloudFile::fromJson(wrongKind), JsonReadError);
}

// Only three fields are set: status keeps its 0, and the other unset ones are written as null
// rather than left out.
TEST(UploadPartResult, WritesItsKeysInOrderWithNulls)
{
    UploadPartResult part;
    part.result = 1;
    part.size = 5;
    part.partNum = 3;
    EXPECT_EQ(jsonToText(part.toJson()),
              R"({"result":1,"checksum":null,"size":5,"status":0,"error":null,"message":null,"path":null,"partNum":3})");
}

// Case is ignored, and an unknown or empty extension gets the general binary type. A key without a
// dot counts as an extension itself, unlike in buildObjectKey, where "noextension" has none.
TEST(ContentTypeForKey, KnownExtensionsAndTheFallback)
{
    const std::pair<const char*, const char*> cases[] = {
        {"u/a.JPG", "image/jpeg"},
        {"u/a.jpeg", "image/jpeg"},
        {"u/a.png", "image/png"},
        {"u/a.webp", "image/webp"},
        {"u/a.gif", "image/gif"},
        {"u/a.pdf", "application/pdf"},
        {"u/a.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"u/a.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"u/a.pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"u/a.csv", "text/csv"},
        {"u/a.txt", "text/plain"},
        {"u/a.json", "application/json"},
        {"u/a.xml", "application/xml"},
        {"u/a.html", "text/html"},
        {"u/a.doc", "application/msword"},
        {"u/a.ppt", "application/vnd.ms-powerpoint"},
        {"u/a.bin", "application/octet-stream"},
        {"png", "image/png"}, // no "." : the whole key is the extension
        {"a.", "application/octet-stream"},
    };
    for (const auto& [key, type] : cases)
        EXPECT_EQ(contentTypeForKey(key), type) << key;
}

} // namespace
