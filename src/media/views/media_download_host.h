#pragma once
// The downloads' host on a screen: the folder from the file picker, the
// modal progress dialog and the toasts over the window of `context`.
#include "media/services/media_downloads.h"

#include <memory>

class QWidget;

namespace mofan {

class FilePickerService;

// An empty picker takes the platform's folder dialog.
MediaDownloadHost mediaDownloadHostFor(QWidget* context, std::shared_ptr<FilePickerService> folders);

} // namespace mofan
