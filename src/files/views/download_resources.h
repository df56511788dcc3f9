#pragma once
// Copies cloud files into a folder the user picks with `picker`, one after
// another: each is fetched through the cache manager and written under its
// name, asking before an existing file is replaced. A copy is written beside the target
// and renamed over it only once complete, so a failed copy never leaves a
// broken or half-replaced file. Outcomes are shown as toasts.
#include "files/models/user_resource.h"

#include <QCoro/QCoroTask>

#include <memory>

class QWidget;

namespace mofan {

class AppCacheManager;
class FilePickerService;

QCoro::Task<> downloadResources(QWidget* context, std::shared_ptr<FilePickerService> picker,
                                std::shared_ptr<AppCacheManager> cacheManager, UserResourceList resources);

// The last part of a server-given file name, so that it stays inside the
// chosen folder; "" when nothing usable is left ("", ".", "..").
QString downloadFileName(const QString& fileName);

} // namespace mofan
