/*
 * Uploads either one pasted text or a list of files, and answers with the text to show or with
 * none. Both ways raise isUploading, fetch the current sign-in once, pass each file to MemoryApi
 * with it, and lower the flag before answering. Exceptions are caught and turned into text, so the
 * flag is lowered on that path too.
 */
#include "virtual_humans/state/memory_upload_cubit.h"

#include "virtual_humans/models/memory_upload_rules.h"
#include "virtual_humans/services/memory_api.h"
#include "virtual_humans/services/pasted_text_file.h"

#include "core/clock/clock.h"
#include "core/logging/log_text.h"
#include "core/user/run_sign_in.h"

#include <exception>

namespace mofan {

MemoryUploadCubit::MemoryUploadCubit(QString virtualHumanId, std::shared_ptr<ImageCacheService> storage, Clock& clock)
    : Cubit(MemoryUploadState {}), virtualHumanId_(std::move(virtualHumanId)), storage_(std::move(storage)),
      clock_(clock)
{
}

void MemoryUploadCubit::setUploading(bool uploading)
{
    MemoryUploadState next = state();
    next.isUploading = uploading;
    emit(next);
}

QCoro::Task<std::optional<QString>> MemoryUploadCubit::uploadText(QString text)
{
    auto self = keepAlive();
    const QString trimmed = text.trimmed();
    // Checked before the flag is raised, so a text that is too long changes no state.
    if (trimmed.size() > kMemoryUploadLimit)
        co_return std::optional<QString>(kTextTooLong);
    setUploading(true);
    const MemoryApi api;
    const std::shared_ptr<ImageCacheService> storage = storage_;
    const QString virtualHumanId = virtualHumanId_;
    bool uploaded = false;
    QString error;
    try {
        const RunSignIn signIn = co_await RunSignIn::current();
        // The object must outlive the upload, since its destructor deletes the file being read. It
        // is destroyed on leaving the try block, whether the upload succeeded or threw.
        const auto file = std::make_unique<PastedTextFile>(trimmed, clock_.nowMs());
        uploaded = co_await api.uploadMemoryFile(storage, file->path(), virtualHumanId, signIn);
    } catch (...) {
        error = describeException(std::current_exception());
    }
    setUploading(false);
    if (!error.isEmpty())
        co_return std::optional<QString>(kFailedPrefix + error);
    co_return uploaded ? std::nullopt : std::optional<QString>(kFailed);
}

QCoro::Task<std::optional<QString>> MemoryUploadCubit::uploadFiles(QStringList paths)
{
    auto self = keepAlive();
    setUploading(true);
    const MemoryApi api;
    const std::shared_ptr<ImageCacheService> storage = storage_;
    const QString virtualHumanId = virtualHumanId_;
    // Starts as true, so an empty list of paths ends as uploaded. Of three files with the second
    // refused, the first stays up, the third is never sent, and the answer is kFailed.
    bool uploaded = true;
    QString error;
    try {
        const RunSignIn signIn = co_await RunSignIn::current();
        for (const QString& path : paths) {
            const bool one = co_await api.uploadMemoryFile(storage, path, virtualHumanId, signIn);
            if (!one) {
                uploaded = false;
                break;
            }
        }
    } catch (...) {
        error = describeException(std::current_exception());
    }
    setUploading(false);
    if (!error.isEmpty())
        co_return std::optional<QString>(kFailedPrefix + error);
    co_return uploaded ? std::nullopt : std::optional<QString>(kFailed);
}

} // namespace mofan
