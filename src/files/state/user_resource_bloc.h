#pragma once
// The user's cloud-space files: lists them by category with one cached list
// per category, pages and searches them, keeps a selection, deletes them and
// keeps the signed-in user's profile for the quota. Each screen makes its own.
//
// Handlers run side by side and read the state again when their reply comes
// back. A reload, a tab switch and a search are one kind of request, the list
// shown: only the newest one's answer lands, and a reload or a search lists
// the tab being switched to. Each raises the loading flag until the newest
// one has been answered; when that one fails, the list shown stays (and so
// does its tab, once a list has been shown) and listFailure says why;
// pendingCategory names the tab it lists while it is on its way, and
// shownLists counts the lists that landed. A next page always lands in the
// category it was asked for, also when the user has switched category in the
// meantime; when the next page of the list shown fails, pageFailure says why
// until a new list or the next page asked again. Of profile reads only the
// latest lands. Other failures are only logged.
//
// Uploading ("添加文件") is a method: its caller shows why it was refused.
#include "core/state/bloc.h"
#include "core/state/request_order.h"
#include "files/models/resource_category.h"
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

    // What listFailure starts with.
    static inline const QString kListFailed = QStringLiteral("加载失败");

private:
    QCoro::Task<> onInitial();
    QCoro::Task<> onUpdateUserInfo();
    void onSelectResource(const UserResourceEventSelectResource& event);
    void onSelectAll();
    QCoro::Task<> onSwitchCategory(QString category);
    QCoro::Task<> onDelete(UserResourceList resources);
    QCoro::Task<> onLoadMore();
    QCoro::Task<> onSearch(QString query);

    // The page after `base`; throws the server's refusal, transport errors
    // and unreadable replies.
    QCoro::Task<ResourcePage> nextPage(UserResourceList base, QString category, QString query);
    // A list request for `category` about to be sent: its ticket, the
    // loading flag raised.
    RequestOrder::Ticket startList(UserResourceState next, const QString& category);
    // Awaits the list request of `ticket` and, while it is the newest,
    // shows its page as `category`'s list or says why there is none. A
    // reload's page drops the other lists and asks for the profile again.
    // Every failure is logged under `failureLog`.
    QCoro::Task<> landList(RequestOrder::Ticket ticket, QString category, QCoro::Task<Result<ApiResult>> request,
                           bool reload, QString failureLog);
    // The newest list request's page shown as the first page of `category`.
    void showList(const QString& category, const ResourcePage& page, bool dropOtherLists);
    // `next`, whose list is `category`'s, shown as the new list: the list
    // request's flags, failures and selection end.
    void emitShownList(UserResourceState next, const QString& category);
    // The newest list request failed.
    void failList(const QString& reason);
    bool loadingNow() const { return listPending_ || pagePending_; }

    std::shared_ptr<UserRepository> repository_;
    std::shared_ptr<ImageCacheService> storage_;
    UserResourceApi api_;
    // The list shown: reloads, tab switches and searches.
    RequestOrder listOrder_;
    // The tab a search or a reload lists: the one chosen last, or after a
    // failure the one shown.
    QString listCategory_ = resource_category::all;
    // The newest list request has not been answered.
    bool listPending_ = false;
    // A next page is on its way.
    bool pagePending_ = false;
    // A list has been shown, so currentCategory names a listed tab.
    bool listShown_ = false;
    RequestOrder profileOrder_;
};

} // namespace mofan
