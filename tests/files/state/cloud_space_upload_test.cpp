// "添加文件" against the loopback server: the files go up one by one and the
// list is reloaded, unless the profile is missing or the space full.
#include "files/state/user_resource_bloc.h"

#include "core/account/user_repository.h"
#include "core/cloud/image_cache_service.h"
#include "files/files_test_env.h"
#include "support/files.h"

#include <QTemporaryDir>

#include <atomic>

using namespace mofan;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// Calls the bloc's uploadFiles directly, with no picker between. An empty result means that the
// upload ran, even if single files failed; a text is the reason why it did not start.
class CloudSpaceUploadTest : public ::testing::Test, protected mofan::test::FilesTestEnv {
protected:
    CloudSpaceUploadTest()
    {
        bloc_ = makeBloc();
        server_.replyJson("POST", "/api/v1/add-resource-check", ok(nullptr));
        server_.reply("PUT", "/u1/*", test::Reply::empty(200));
        server_.replyJson("POST", "/api/v1/add-resource", ok(resourceJson("1")));
    }

    // Used by the constructor and by tests that need a bloc without a profile for each case.
    static std::shared_ptr<UserResourceBloc> makeBloc()
    {
        return std::make_shared<UserResourceBloc>(std::make_shared<UserRepository>(),
                                                  std::make_shared<ImageCacheService>());
    }

    // The bloc after its first load with this quota.
    void loaded(std::int64_t total, std::int64_t used)
    {
        server_.replyJson("POST", kList, page({"1"}, false));
        replyProfile(total, used);
        bloc_->add(UserResourceEventInitial{});
        // The list is asked for before the profile, so once the profile is there the first load is
        // through.
        ASSERT_TRUE(pumpUntil([&] { return bloc_->state().userInfo != nullptr; }));
        // From here on the recorded requests belong to the upload alone.
        server_.clearRequests();
    }

    // Uploads and waits until every handler it started has finished.
    std::optional<QString> upload(QStringList paths)
    {
        std::optional<QString> refusal = runTask(bloc_->uploadFiles(std::move(paths)));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one
        // to return.
        EXPECT_TRUE(pumpUntil([&] { return bloc_.use_count() == 1; }));
        return refusal;
    }

    // File bodies and credentials are left out, which leaves the calls whose order the tests
    // compare.
    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (const auto& request : server_.requests())
            if (request.method != "PUT" && request.path != test::SignedInStorage::kCredentialsPath)
                out.push_back(request.path);
        return out;
    }

    QTemporaryDir dir_;
    std::shared_ptr<UserResourceBloc> bloc_;
};

} // namespace

TEST_F(CloudSpaceUploadTest, FilesGoUpOneByOneAndTheListReloadsAtTheEnd)
{
    loaded(1000, 10);
    const QString a = dir_.filePath("a.txt"), b = dir_.filePath("b.pdf");
    ASSERT_TRUE(test::writeFile(a, "aaa"));
    ASSERT_TRUE(test::writeFile(b, "bbbbb"));
    // The first load reported 10 bytes used. The files add 3 and 5, so seeing 18 at the end proves
    // that the profile was read again.
    replyProfile(1000, 18);
    // The missing middle file is passed over: it is no reason to refuse the upload, and the last
    // file still goes up.
    EXPECT_EQ(upload({a, dir_.filePath("gone.png"), b}), std::nullopt);

    EXPECT_EQ(paths(), (std::vector<std::string>{"/api/v1/add-resource-check", "/api/v1/add-resource",
                                                  "/api/v1/add-resource-check", "/api/v1/add-resource", kList,
                                                  kGetUser}));
    const auto checks = server_.requestsTo("/api/v1/add-resource-check");
    // The sizes are the byte counts of the two written files, in the order they were given.
    EXPECT_EQ(checks.at(0).json(), Json({{"size", 3}}));
    EXPECT_EQ(checks.at(1).json(), Json({{"size", 5}}));
    EXPECT_EQ(bloc_->state().userInfo->usedCapacity.valueOr(0), 18);
}

TEST_F(CloudSpaceUploadTest, TheListReloadsEvenWhenEveryFileIsRefused)
{
    loaded(1000, 10);
    const QString a = dir_.filePath("a.txt");
    ASSERT_TRUE(test::writeFile(a, "aaa"));
    server_.replyJson("POST", "/api/v1/add-resource-check", refused());
    // A refusal by the server concerns one file and is told by toast, so the returned value stays
    // empty.
    EXPECT_EQ(upload({a}), std::nullopt);
    EXPECT_EQ(paths(), (std::vector<std::string>{"/api/v1/add-resource-check", kList, kGetUser}));
    EXPECT_FALSE(storage_.toasts->errors.isEmpty());
}

TEST_F(CloudSpaceUploadTest, NothingGoesUpWithoutAProfileOrWithoutSpace)
{
    const QString a = dir_.filePath("a.txt");
    ASSERT_TRUE(test::writeFile(a, "aaa"));
    // Space counts as used up from equality on: 100 of 100 is refused in the same words as 150 of
    // 100.
    const struct {
        bool profile;
        std::int64_t total, used;
        const char* refusal;
    } cases[] = {
        {false, 0, 0, "请等待加载用户信息"},
        {true, 100, 100, "云空间不足，无法上传文件"},
        {true, 100, 150, "云空间不足，无法上传文件"},
    };
    for (const auto& c : cases) {
        // Without a new bloc the profile of an earlier case would still be there.
        bloc_ = makeBloc();
        if (c.profile)
            loaded(c.total, c.used);
        server_.clearRequests();
        // The refusal has to come before the first request, which the count below confirms.
        EXPECT_EQ(upload({a}), QString::fromUtf8(c.refusal)) << c.refusal;
        EXPECT_EQ(server_.requestCount(), 0u) << c.refusal;
    }
}

TEST_F(CloudSpaceUploadTest, TheFilesGoUpAfterThePageClosedButNotForAnotherSignIn)
{
    // `registrations` is the number of add-resource requests expected for the two files.
    struct Case {
        const char* name;
        bool otherSignIn; // else the page closes
        std::size_t registrations;
    };
    const Case cases[] = {
        {"the page closes: both files go up", false, 2},
        {"another user signs in: the second file stays", true, 1},
    };
    const QString a = dir_.filePath("a.txt"), b = dir_.filePath("b.txt");
    ASSERT_TRUE(test::writeFile(a, "aaa"));
    ASSERT_TRUE(test::writeFile(b, "bbbbb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts as the same user again, whoever the case before left signed in.
        storage_.storeUser(R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com"}})");
        bloc_ = makeBloc();
        loaded(1000, 10);
        // The first file's registration is held.
        test::ReplyGate gate;
        // The handler waits on its own copy of the future. It stays registered beyond this pass,
        // so it must not refer to the local gate.
        const std::shared_future<void> released = gate.waiter();
        // Shared and atomic because the handler counts on the server's side while the test goes
        // on, and may outlive this pass.
        auto registered = std::make_shared<std::atomic<int>>(0);
        server_.handle("POST", "/api/v1/add-resource", [released, registered](const test::RecordedRequest&) {
            // Only the first registration waits; a second one is answered at once.
            if (++*registered == 1)
                released.wait();
            return test::Reply::json(ok(resourceJson("1")));
        });
        // A QCoro task starts running when it is called, so the upload is under way while the test
        // changes the situation around it. Its result is collected further down.
        QCoro::Task<std::optional<QString>> uploading = bloc_->uploadFiles({a, b});
        // At this point the first file is waiting for its registration and the second has not
        // begun, so the change below falls exactly between the two.
        ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/add-resource", 1));
        if (c.otherSignIn)
            storage_.storeUser(R"({"uuid":"u2","token":"tok-2","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com"}})");
        else
            runTask(bloc_->close());
        // Opened only after the change, so the upload meets the closed page or the new user when
        // it moves on to the second file.
        gate.open();
        // Stopping between files is not reported as a refusal, so both cases return an empty
        // result.
        EXPECT_EQ(runTask(std::move(uploading)), std::nullopt);
        ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() == 1; }));
        EXPECT_EQ(server_.requestCount("/api/v1/add-resource"), c.registrations);
        // If the second file were tried after the change of user, its check would carry tok-2 and
        // fail here.
        for (const auto& check : server_.requestsTo("/api/v1/add-resource-check"))
            EXPECT_EQ(check.header("Authorization"), "tok-1") << "no file goes up for another user";
        EXPECT_EQ(server_.requestCount(kList), 0u) << "no reload for a closed page or another user";
    }
}
