/*
 * Builds a card with a file's icon, name and size, and opens the file on request. The button
 * starts openFile as a detached coroutine, which fetches a local copy through the cache manager
 * and passes its path to openLocalFile. That coroutine owns copies of what it needs, so closing
 * the card doesn't end the fetch. A missing manager, a failed fetch and a failed opening all end
 * in the same error toast.
 */
#include "files/views/document_preview_dialog.h"

#include "core/cloud/app_cache_manager.h"
#include "core/format/format_file_size.h"
#include "core/state/run_detached.h"
#include "files/views/file_kind_icon.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/files/open_local_file.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kDocumentPreviewDialogPadding = spaceStep::k2xl;
constexpr int kDocumentPreviewDialogGap = spaceStep::kMd;
constexpr int kDocumentPreviewDialogNameFontSize = typeStep::kSubtitle;
constexpr int kSizeFontSize = typeStep::kBodySmall;

// One text for every failure in openFile, whatever its cause.
const QString kOpenFailed = QStringLiteral("文件无法打开, 链接无法访问");

} // namespace

// The resource and the manager are stored in members because the button's callback needs them long
// after construction. The manager may be null: the card still shows, and only opening fails.
DocumentPreviewDialog::DocumentPreviewDialog(UserResource resource, std::shared_ptr<AppCacheManager> cacheManager,
                                             QWidget* parent)
    : DialogCard(parent), resource_(std::move(resource)), cacheManager_(std::move(cacheManager))
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kDocumentPreviewDialogPadding, kDocumentPreviewDialogPadding, kDocumentPreviewDialogPadding, kDocumentPreviewDialogPadding);
    column->setSpacing(kDocumentPreviewDialogGap);
    column->addWidget(fileKindIcon(resource_->fileType, kIconSize, this), 0, Qt::AlignHCenter);
    auto* name = new QLabel(resource_->fileName, this);
    name->setWordWrap(true);
    name->setAlignment(Qt::AlignCenter);
    QFont nameFont = name->font();
    nameFont.setPixelSize(kDocumentPreviewDialogNameFontSize);
    nameFont.setBold(true);
    name->setFont(nameFont);
    column->addWidget(name);
    auto* size = new QLabel(QStringLiteral("大小: ") + formatFileSize(resource_->fileSize), this);
    size->setAlignment(Qt::AlignCenter);
    QFont sizeFont = size->font();
    sizeFont.setPixelSize(kSizeFontSize);
    size->setFont(sizeFont);
    column->addWidget(size);
    GeneralButton::Params open;
    open.text = QStringLiteral("打开");
    // The pointer, manager and key are copied into the coroutine at each press, so it doesn't read
    // members of a dialog that may be closed by then.
    open.onPressed = [this] { runDetached(openFile(QPointer(this), cacheManager_, resource_->ossKey)); };
    open_ = new GeneralButton(std::move(open), this);
    column->addWidget(open_, 0, Qt::AlignHCenter);
}

// Static, so that it can't touch `this` after the await. The fetch and the opening don't use the
// dialog, which serves only as the place for the toast.
QCoro::Task<> DocumentPreviewDialog::openFile(QPointer<DocumentPreviewDialog> dialog,
                                              std::shared_ptr<AppCacheManager> manager, QString address)
{
    // Stays false unless openLocalFile reports success, so a null manager needs no branch of its
    // own.
    bool opened = false;
    try {
        if (manager) {
            const QString file = co_await manager->getSingleFile(address);
            opened = openLocalFile(file);
        }
    } catch (...) {
        opened = false;
    }
    if (!opened)
        showErrorToast(dialog, kOpenFailed);
}

QCoro::Task<> showDocumentPreview(UserResource resource, std::shared_ptr<AppCacheManager> cacheManager,
                                  QWidget* context)
{
    // Made without a parent; showModalDialog gets the context separately.
    auto* dialog = new DocumentPreviewDialog(std::move(resource), std::move(cacheManager));
    co_await showModalDialog(dialog, context);
}

} // namespace mofan
