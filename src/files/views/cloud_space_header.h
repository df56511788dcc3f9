#pragma once
// The top row of the files page: the category tabs, "添加文件" (the files
// the user picks go into the cloud space through the page's library, which
// may refuse them with an error toast) and the quota, with a thin divider
// under the row.
#include "core/user/user_info.h"
#include "records/ref.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>

namespace mofan {

class CategoryTabBar;
class FilePickerService;
class GeneralButton;
class QuotaView;
class UserResourceBloc;

class CloudSpaceHeader : public QWidget {
    Q_OBJECT
public:
    CloudSpaceHeader(std::shared_ptr<UserResourceBloc> bloc, std::shared_ptr<FilePickerService> picker,
                     QWidget* parent = nullptr);

    void setUserInfo(const Ref<UserInfo>& user);

    CategoryTabBar* tabBar() const { return tabs_; }
    GeneralButton* addFilesButton() const { return addFiles_; }
    QuotaView* quotaView() const { return quota_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QCoro::Task<> addFiles(QPointer<CloudSpaceHeader> self, std::shared_ptr<UserResourceBloc> bloc,
                                  std::shared_ptr<FilePickerService> picker);

    std::weak_ptr<UserResourceBloc> bloc_;
    std::shared_ptr<FilePickerService> picker_;
    CategoryTabBar* tabs_ = nullptr;
    GeneralButton* addFiles_ = nullptr;
    QuotaView* quota_ = nullptr;
};

} // namespace mofan
