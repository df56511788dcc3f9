/*
 * Lets the user pick files, uploads them in turn and then asks the bloc for a reload. Profile and
 * quota are checked after the picker has closed, against the bloc's state at that moment, and
 * either check ends the run before anything is uploaded.
 */
#include "files/services/cloud_upload_run.h"

#include "core/cloud/image_cache_service.h"
#include "core/feedback/toast_presenter.h"
#include "core/registry/service_registry.h"
#include "files/models/cloud_quota.h"
#include "files/state/user_resource_bloc.h"
#include "platform/files/file_picker_service.h"

namespace mofan {

QStringList cloudUploadFileTypes()
{
    return {QStringLiteral("jpg"),  QStringLiteral("pdf"),  QStringLiteral("doc"), QStringLiteral("png"),
            QStringLiteral("jpeg"), QStringLiteral("docx"), QStringLiteral("xlsx"), QStringLiteral("csv"),
            QStringLiteral("pptx"), QStringLiteral("ppt"),  QStringLiteral("txt"), QStringLiteral("md"),
            QStringLiteral("json"), QStringLiteral("xml"),  QStringLiteral("html")};
}

// Holds the bloc by shared pointer, so it outlives the waits for picker and uploads.
QCoro::Task<> addFilesToCloudSpace(std::shared_ptr<UserResourceBloc> bloc)
{
    auto picker = ServiceRegistry::instance().get<FilePickerService>();
    const QStringList paths = co_await picker->pickFiles(cloudUploadFileTypes(), true);
    // With nothing picked the run ends silently, without toast or reload.
    if (paths.isEmpty())
        co_return;
    const Ref<UserInfo> user = bloc->state().userInfo;
    if (!user) {
        presentErrorToast(QStringLiteral("请等待加载用户信息"));
        co_return;
    }
    // Free space is negative when the quota is exceeded, so a test for zero alone would not do.
    if (CloudQuota::of(*user).freeBytes() <= 0) {
        presentErrorToast(QStringLiteral("云空间不足，无法上传文件"));
        co_return;
    }
    ImageCacheService storage;
    for (const QString& path : paths)
        co_await storage.uploadLocalFileToCloud(path);
    bloc->add(UserResourceEventInitial{});
}

} // namespace mofan
