/*
 * Builds a MediaDownloadHost out of callbacks that pick a folder and show feedback over a given
 * widget. They hold the widget weakly and share ownership of the picker, so the host can outlast
 * both this call and the screen.
 */
#include "media/views/media_download_host.h"

#include "kit/feedback/loading_dialog.h"
#include "kit/feedback/toast.h"
#include "platform/files/file_picker_service.h"

#include <QPointer>
#include <QWidget>

namespace mofan {

MediaDownloadHost mediaDownloadHostFor(QWidget* context, std::shared_ptr<FilePickerService> folders)
{
    if (!folders)
        folders = std::make_shared<FilePickerService>();
    const QPointer<QWidget> screen(context);
    MediaDownloadHost host;
    host.chooseFolder = [folders] { return folders->pickFolder(); };
    host.showProgress = [screen] {
        if (screen)
            showLoadingDialog(screen);
    };
    host.hideProgress = [screen] {
        if (screen)
            hideLoadingDialog(screen);
    };
    // Unlike the dialog calls, a toast is still requested after the widget is gone, then with a
    // null context.
    host.showSuccess = [screen](const QString& message) { showSuccessToast(screen, message); };
    host.showError = [screen](const QString& message) { showErrorToast(screen, message); };
    return host;
}

} // namespace mofan
