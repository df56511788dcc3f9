#pragma once
// The user's cloud-space files: lists them by category with one cached list
// per category, pages and searches them, keeps a selection, deletes them and
// keeps the signed-in user's profile for the quota. Each screen makes its own.
//
// Handlers run side by side and read the state again when their reply comes
// back; a page always lands in the category it was asked for, also when the
// user has switched category in the meantime. Failures are only logged.
#include "core/state/bloc.h"
#include "files/models/resource_page.h"
#include "files/services/user_resource_api.h"
#include "files/state/user_resource_event.h"
#include "files/state/user_resource_state.h"

#include <memory>
#include <optional>

namespace mofan {

class UserRepository;

class UserResourceBloc : public Bloc<UserResourceEvent, UserResourceState> {
public:
    // Without a repository the registry's is used.
    explicit UserResourceBloc(std::shared_ptr<UserRepository> repository = nullptr);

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
    UserResourceApi api_;
};

} // namespace mofan
