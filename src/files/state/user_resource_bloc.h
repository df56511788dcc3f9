#pragma once
// The user's cloud-space files: lists them by category with one cached list
// per category, pages and searches them, keeps a selection, deletes them and
// keeps the signed-in user's profile for the quota. Each screen makes its own.
//
// Handlers run side by side and read the state again when their reply comes
// back; a page always lands in the category it was asked for, also when the
// user has switched category in the meantime. Of overlapping first pages (a
// reload, a search typed on), of category switches and of profile reads only
// the latest request's answer lands. Failures are only logged.
//
// Uploading ("添加文件") is a method: its caller shows why it was refused.
#include "core/state/bloc.h"
#include "core/state/request_order.h"
#include "files/models/resource_page.h"
#include "files/services/user_resource_api.h"
#include "files/state/user_resource_event.h"
#include "files/state/user_resource_state.h"

#include <memory>
#include <optional>

namespace mofan {

class ImageCacheService;
class UserRepository;

class UserResourceBloc : public Bloc<UserResourceEvent, UserResourceState> {
public:
    static inline const QString kProfileNotLoaded = QStringLiteral("请等待加载用户信息");
    static inline const QString kNoSpaceLeft = QStringLiteral("云空间不足，无法上传文件");

    // `repository` gives the profile, `storage` uploads into the cloud space.
    UserResourceBloc(std::shared_ptr<UserRepository> repository, std::shared_ptr<ImageCacheService> storage);

    // Uploads the files into the cloud space one after another with the
    // storage's uploadLocalFileToCloud, which shows its own refusals, then
    // reloads the list and the quota, also when every file was refused,
    // unless the bloc has been closed meanwhile. The files go up to the last
    // also when the page closes, but none after the sign-in the upload
    // started with no longer holds. Refuses, uploading nothing,
    // while the profile is not loaded and when no space is left: gives the
    // text to show then, else none.
    QCoro::Task<std::optional<QString>> uploadFiles(QStringList paths);

private:
    QCoro::Task<> onInitial();
    QCoro::Task<> onUpdateUserInfo();
    void onSelectResource(const UserResourceEventSelectResource& event);
    void onSelectAll();
    QCoro::Task<> onSwitchCategory(QString category);
    QCoro::Task<> onDelete(UserResourceList resources);
    QCoro::Task<> onLoadMore();
    QCoro::Task<> onSearch(QString query);

    // The page of a list request; none when the server refused it. Throws on
    // transport errors and unreadable replies.
    QCoro::Task<std::optional<ResourcePage>> listPage(std::int64_t beforeId, QString category, QString query);
    // Ends a loadMore or search run that brought no page.
    void stopLoading();

    std::shared_ptr<UserRepository> repository_;
    std::shared_ptr<ImageCacheService> storage_;
    UserResourceApi api_;
    // The first page of the current category (initial, search).
    RequestOrder firstPageOrder_;
    RequestOrder switchOrder_;
    RequestOrder profileOrder_;
};

} // namespace mofan
