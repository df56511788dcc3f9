#pragma once
// The top row of the files page: the category tabs, "添加文件" (which runs
// the upload into the cloud space for the page's library) and the quota,
// with a thin divider under the row.
#include "core/user/user_info.h"
#include "records/ref.h"

#include <QWidget>

#include <memory>

namespace mofan {

class CategoryTabBar;
class GeneralButton;
class QuotaView;
class UserResourceBloc;

class CloudSpaceHeader : public QWidget {
    Q_OBJECT
public:
    explicit CloudSpaceHeader(std::shared_ptr<UserResourceBloc> bloc, QWidget* parent = nullptr);

    void setUserInfo(const Ref<UserInfo>& user);

    CategoryTabBar* tabBar() const { return tabs_; }
    GeneralButton* addFilesButton() const { return addFiles_; }
    QuotaView* quotaView() const { return quota_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::weak_ptr<UserResourceBloc> bloc_;
    CategoryTabBar* tabs_ = nullptr;
    GeneralButton* addFiles_ = nullptr;
    QuotaView* quota_ = nullptr;
};

} // namespace mofan
