#pragma once
// "添加文件": the files the user picks go into the cloud space one after
// another, and the list and quota are reloaded at the end.
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class UserResourceBloc;

// The extensions the picker offers, in this order.
QStringList cloudUploadFileTypes();

// Picks files with the registry's FilePickerService and uploads each with
// the storage service's uploadLocalFileToCloud, which shows its own refusals.
// Refuses, with an error toast, while the profile is not loaded and when no
// space is left. The reload is sent even when every file was refused, unless
// the bloc has been closed in the meantime.
QCoro::Task<> addFilesToCloudSpace(std::shared_ptr<UserResourceBloc> bloc);

} // namespace mofan
