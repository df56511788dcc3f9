#pragma once
// The upload dialog's state holder: adds memory to one virtual human, either
// files one after another or a pasted text as a file of its own. Each file
// goes into the user's cloud space and is then registered as a memory
// document; the first failure stops the rest. The dialog may close while an
// upload runs: the upload goes on to its end and its caller still hears how
// it went. Once the sign-in the upload started with no longer holds (a
// sign-out, another user) nothing more goes up and it ends as failed.
#include "core/state/cubit.h"
#include "records/record.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace mofan {

class Clock;
class ImageCacheService;

struct MemoryUploadState {
    bool isUploading = false;
};
MOFAN_RECORD(MemoryUploadState, isUploading)

class MemoryUploadCubit : public Cubit<MemoryUploadState> {
public:
    static inline const QString kTextTooLong = QStringLiteral("文本内容超过15MB限制");
    static inline const QString kFailed = QStringLiteral("上传失败");
    static inline const QString kFailedPrefix = QStringLiteral("上传失败: ");

    // `clock` names the pasted text's file.
    MemoryUploadCubit(QString virtualHumanId, std::shared_ptr<ImageCacheService> storage, Clock& clock);

    // Each gives none once everything was uploaded, else the text to show:
    // kTextTooLong for a text over 15 MiB (nothing sent), kFailedPrefix and
    // the error when something threw, kFailed when a file was refused.
    QCoro::Task<std::optional<QString>> uploadText(QString text);
    QCoro::Task<std::optional<QString>> uploadFiles(QStringList paths);

private:
    void setUploading(bool uploading);

    QString virtualHumanId_;
    std::shared_ptr<ImageCacheService> storage_;
    Clock& clock_;
};

} // namespace mofan
