#pragma once
// A file of the cloud space that is no picture: its kind's icon, name and
// size, and "打开", which fetches it through the cache manager and opens the
// local copy with the system's application for its kind.
#include "files/models/user_resource.h"

#include "kit/dialogs/dialog_card.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>

namespace mofan {

class AppCacheManager;
class GeneralButton;

class DocumentPreviewDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr int kIconSize = 100;
    static constexpr int kWidth = 360;

    DocumentPreviewDialog(UserResource resource, std::shared_ptr<AppCacheManager> cacheManager,
                          QWidget* parent = nullptr);

    GeneralButton* openButton() const { return open_; }

private:
    static QCoro::Task<> openFile(QPointer<DocumentPreviewDialog> dialog, std::shared_ptr<AppCacheManager> manager,
                                  QString address);

    UserResource resource_;
    std::shared_ptr<AppCacheManager> cacheManager_;
    GeneralButton* open_ = nullptr;
};

QCoro::Task<> showDocumentPreview(UserResource resource, std::shared_ptr<AppCacheManager> cacheManager,
                                  QWidget* context);

} // namespace mofan
