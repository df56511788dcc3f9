// Adding memory without the dialog, against the loopback server: files go up
// one after another and the first failure stops the rest, a pasted text goes
// as a file of its own named after the app clock, and a text over 15 MiB is
// refused before anything is sent.
#include "virtual_humans/state/memory_upload_cubit.h"

#include "virtual_humans/models/memory_upload_rules.h"

#include "core/cloud/image_cache_service.h"
#include "support/reply_gate.h"
#include "support/signed_in_storage.h"
#include "virtual_humans/memory_upload_routes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs uploads through a MemoryUploadCubit and checks them from both ends: the requests the server
// recorded, and the isUploading values a listener collected in uploading_. The constructor
// installs the routes with refusedName_, which a test may change later to pick the file that
// fails. The cubit reads the same clock as the signed-in storage, so a test can work out the name
// a pasted text gets. The last test builds its own cubit for each case, because it closes one of
// them halfway.
class MemoryUploadCubitTest : public ::testing::Test {
protected:
    MemoryUploadCubitTest()
    {
        replyMemoryUploadRoutes(server_, refusedName_);
        watch_ = cubit_->listen([this](const MemoryUploadState& state) { uploading_.push_back(state.isUploading); });
    }

    // The QFile closes when the function returns, so the content is on disk before an upload opens
    // the path. The path lasts as long as files_, which removes its directory with the fixture.
    QString file(const QString& name, const QByteArray& content)
    {
        const QString path = files_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    std::vector<std::string> createdNames() const { return createdMemoryNames(server_); }

    TestServer server_;
    SignedInStorage storage_{server_};
    QTemporaryDir files_;
    std::shared_ptr<MemoryUploadCubit> cubit_ =
        std::make_shared<MemoryUploadCubit>("vh-9", std::make_shared<ImageCacheService>(), *storage_.clock);
    Subscription watch_;
    std::vector<bool> uploading_;
    std::shared_ptr<RefusedMemoryFile> refusedName_ = std::make_shared<RefusedMemoryFile>();
};

} // namespace

TEST_F(MemoryUploadCubitTest, FilesGoUpInOrderAndTheFirstFailureStopsTheRest)
{
    const QStringList paths{file("一.txt", "甲"), file("二.txt", "乙"), file("三.txt", "丙")};
    refusedName_->set("二.txt");
    EXPECT_EQ(runTask(cubit_->uploadFiles(paths)), QStringLiteral("上传失败"));
    // A refused file still counts as created here, since the names are taken from the requests:
    // "二.txt" was asked for and turned down, and "三.txt" was never asked for.
    EXPECT_EQ(createdNames(), (std::vector<std::string>{"一.txt", "二.txt"})) << "the third is not tried";
    const Json first = server_.requestsTo(kMemoryCreateDocumentPath).front().json();
    EXPECT_EQ(first["resource_id"], "f-一.txt");
    EXPECT_EQ(first["virtual_human_id"], "vh-9");
    // The content travels as a JSON array of byte values: "甲" is E7 94 B2 in UTF-8, hence 231,
    // 148, 178.
    EXPECT_EQ(first["upload_dify_file"], Json::array({231, 148, 178})) << "the file's bytes";
    // The flag covers the whole batch: two files were tried, yet it rose once and fell once, also
    // after a failure.
    EXPECT_EQ(uploading_, (std::vector<bool>{true, false}));

    // The recorded requests are dropped so that the names below come from the second run alone.
    // The same cubit is used again, so a failed batch must not block the next one.
    refusedName_->set({});
    server_.clearRequests();
    EXPECT_EQ(runTask(cubit_->uploadFiles(paths)), std::nullopt);
    EXPECT_EQ(createdNames(), (std::vector<std::string>{"一.txt", "二.txt", "三.txt"}));
}

TEST_F(MemoryUploadCubitTest, APastedTextGoesAsAFileNamedAfterTheClockUnlessItIsTooLong)
{
    // Each "x" is one byte in UTF-8, so the text is one over the limit whether characters or bytes
    // are counted.
    EXPECT_EQ(runTask(cubit_->uploadText(QString(kMemoryUploadLimit + 1, QLatin1Char('x')))),
              QStringLiteral("文本内容超过15MB限制"));
    EXPECT_EQ(server_.requestCount(kMemoryCreateDocumentPath), 0u);
    EXPECT_TRUE(uploading_.empty()) << "nothing started";

    EXPECT_EQ(runTask(cubit_->uploadText(QStringLiteral("  我的记忆 \n"))), std::nullopt);
    // This matches only while the clock still reads the millisecond it gave during the upload.
    const std::string name = "memory_" + std::to_string(storage_.clock->nowMs()) + ".txt";
    EXPECT_EQ(createdNames(), std::vector<std::string>{name});
    const Json bytes = server_.requestsTo(kMemoryCreateDocumentPath).front().json()["upload_dify_file"];
    // Four characters of three bytes each make 12; with the three spaces and the line break it
    // would be 16.
    EXPECT_EQ(bytes.size(), QStringLiteral("我的记忆").toUtf8().size()) << "the text without surrounding blanks";
}

TEST_F(MemoryUploadCubitTest, AnUploadGoesOnWhenTheDialogClosesButStopsForAnotherSignIn)
{
    struct Case {
        const char* name;
        bool otherSignIn; // else the dialog closes its cubit
        std::optional<QString> outcome;
        std::vector<std::string> created;
    };
    const Case cases[] = {
        {"the dialog closes", false, std::nullopt, {"一.txt", "二.txt"}},
        {"another user signs in", true, QStringLiteral("上传失败"), {}},
    };
    const QStringList paths{file("一.txt", "甲"), file("二.txt", "乙")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Signs the first user in again, so that no case starts with the user an earlier one left
        // behind.
        storage_.storeUser(R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com"}})");
        server_.clearRequests();
        auto cubit = std::make_shared<MemoryUploadCubit>("vh-9", std::make_shared<ImageCacheService>(), *storage_.clock);
        // The first file's record in the cloud space is held.
        auto gate = std::make_shared<ReplyGate>();
        // The handler blocks on the gate while the test goes on, so it runs on another thread and
        // the count has to be atomic.
        auto registered = std::make_shared<std::atomic<int>>(0);
        server_.handle("POST", "/api/v1/add-resource", [gate, registered](const RecordedRequest& r) {
            if (++*registered == 1)
                gate->wait();
            return Reply::json(memoryFileRegistered(r.json()["filename"].get<std::string>()));
        });
        QCoro::Task<std::optional<QString>> uploading = cubit->uploadFiles(paths);
        // The change below must fall in the middle of the upload, so the first request has to be
        // at the server already. With the sign-in switched, nothing is created, not even for the
        // first file.
        ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/add-resource", 1));
        if (c.otherSignIn)
            storage_.storeUser(R"({"uuid":"u2","token":"tok-2","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com"}})");
        else
            runTask(cubit->close());
        gate->open();
        EXPECT_EQ(runTask(std::move(uploading)), c.outcome);
        EXPECT_EQ(createdNames(), c.created);
        for (const RecordedRequest& r : server_.requests())
            EXPECT_NE(r.header("Authorization"), "tok-2") << r.path << " went for another user";
    }
}
