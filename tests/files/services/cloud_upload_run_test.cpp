// "添加文件" against the loopback server: the picked files go up one by one
// and the list is reloaded, unless the profile is missing or the space full.
#include "files/services/cloud_upload_run.h"

#include "core/account/user_repository.h"
#include "core/registry/service_registry.h"
#include "files/files_test_env.h"
#include "files/state/user_resource_bloc.h"
#include "platform/files/file_picker_service.h"
#include "support/files.h"

#include <QTemporaryDir>

using namespace mofan;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// Answers with the given paths without a dialog.
class ChosenFiles : public FilePickerService {
public:
    // Keeps the offered types for the test to compare and expects the caller to allow several
    // files at once.
    QCoro::Task<QStringList> pickFiles(QStringList extensions, bool multiple) override
    {
        offered = extensions;
        EXPECT_TRUE(multiple);
        co_return QStringList(chosen); // a copy: co_return would move the member out
    }
    // Set through pick() before the run; an empty list acts as a dialog closed without a choice.
    QStringList chosen;
    QStringList offered;
};

// A test gives the bloc a quota with loaded(), names the files with pick(), performs the upload
// with run() and compares the server's requests through paths(). The replies set in the
// constructor let each upload step succeed until a test replaces one.
class CloudUploadRunTest : public ::testing::Test, protected mofan::test::FilesTestEnv {
protected:
    CloudUploadRunTest()
    {
        bloc_ = std::make_shared<UserResourceBloc>(std::make_shared<UserRepository>());
        server_.replyJson("POST", "/api/v1/add-resource-check", ok(nullptr));
        // The wildcard accepts the file bodies whatever name they are stored under.
        server_.reply("PUT", "/u1/*", test::Reply::empty(200));
        server_.replyJson("POST", "/api/v1/add-resource", ok(resourceJson("1")));
        // The code under test finds its picker in the registry, so this registration is what keeps
        // a real dialog from opening.
        ServiceRegistry::instance().registerSingleton<FilePickerService>(picker_);
    }

    // The bloc after its first load with this quota.
    void loaded(std::int64_t total, std::int64_t used)
    {
        // This reply stays in force, so the reload after an upload gets the same page.
        server_.replyJson("POST", kList, page({"1"}, false));
        replyProfile(total, used);
        bloc_->add(UserResourceEventInitial{});
        // The profile is fetched after the list, so its arrival marks the end of the first load.
        ASSERT_TRUE(pumpUntil([&] { return bloc_->state().userInfo != nullptr; }));
        // Drops the requests of the first load; the tests then count only what the upload sends.
        server_.clearRequests();
    }

    void pick(QStringList paths) { picker_->chosen = std::move(paths); }

    void run()
    {
        runTask(addFilesToCloudSpace(bloc_));
        // Event handlers may still hold the bloc when the task returns. A use count of 1 means
        // only the fixture is left, so the reload has finished as well.
        ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() == 1; }));
    }

    // Leaves out the file bodies and the credentials request, so that tests compare just the order
    // of the resource and profile calls.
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
    std::shared_ptr<ChosenFiles> picker_ = std::make_shared<ChosenFiles>();
};

} // namespace

TEST_F(CloudUploadRunTest, FilesGoUpOneByOneAndTheListReloadsAtTheEnd)
{
    loaded(1000, 10);
    const QString a = dir_.filePath("a.txt"), b = dir_.filePath("b.pdf");
    ASSERT_TRUE(test::writeFile(a, "aaa"));
    ASSERT_TRUE(test::writeFile(b, "bbbbb"));
    // The middle file is not on disk. It must be skipped without a check request and without
    // stopping the file after it.
    pick({a, dir_.filePath("gone.png"), b});
    // Replaces the profile from the first load: 10 bytes used plus files of 3 and 5 bytes make 18,
    // a number that can only come from the reload.
    replyProfile(1000, 18);
    run();

    EXPECT_EQ(picker_->offered, cloudUploadFileTypes());
    // The second check follows the first registration, which shows that the files do not overlap,
    // and the single list and profile requests come last.
    EXPECT_EQ(paths(), (std::vector<std::string>{"/api/v1/add-resource-check", "/api/v1/add-resource",
                                                  "/api/v1/add-resource-check", "/api/v1/add-resource", kList,
                                                  kGetUser}));
    const auto checks = server_.requestsTo("/api/v1/add-resource-check");
    EXPECT_EQ(checks.at(0).json(), Json({{"size", 3}}));
    EXPECT_EQ(checks.at(1).json(), Json({{"size", 5}}));
    EXPECT_EQ(bloc_->state().userInfo->usedCapacity.valueOr(0), 18);
}

TEST_F(CloudUploadRunTest, TheListReloadsEvenWhenEveryFileIsRefused)
{
    loaded(1000, 10);
    const QString a = dir_.filePath("a.txt");
    ASSERT_TRUE(test::writeFile(a, "aaa"));
    pick({a});
    // Overrides the constructor's reply, so the upload stops at the check and no registration may
    // follow.
    server_.replyJson("POST", "/api/v1/add-resource-check", refused());
    run();
    EXPECT_EQ(paths(), (std::vector<std::string>{"/api/v1/add-resource-check", kList, kGetUser}));
    EXPECT_FALSE(storage_.toasts->errors.isEmpty());
}

TEST_F(CloudUploadRunTest, NothingGoesUpWithoutAProfileOrWithoutSpace)
{
    const QString a = dir_.filePath("a.txt");
    ASSERT_TRUE(test::writeFile(a, "aaa"));
    // A quota used up exactly, 100 of 100, already counts as full, just like one that is exceeded.
    const struct {
        bool profile;
        std::int64_t total, used;
        const char* toast;
    } cases[] = {
        {false, 0, 0, "请等待加载用户信息"},
        {true, 100, 100, "云空间不足，无法上传文件"},
        {true, 100, 150, "云空间不足，无法上传文件"},
    };
    for (const auto& c : cases) {
        // A new bloc has no profile, so the case before cannot lend its quota to this one.
        bloc_ = std::make_shared<UserResourceBloc>(std::make_shared<UserRepository>());
        if (c.profile)
            loaded(c.total, c.used);
        server_.clearRequests();
        storage_.toasts->errors.clear();
        pick({a});
        run();
        // Comparing the whole list also proves that there is just one toast.
        EXPECT_EQ(storage_.toasts->errors, QStringList{QString::fromUtf8(c.toast)}) << c.toast;
        EXPECT_EQ(server_.requestCount(), 0u) << c.toast;
    }

    pick({});
    run();
    EXPECT_EQ(server_.requestCount(), 0u) << "a cancelled picker does nothing";
}
