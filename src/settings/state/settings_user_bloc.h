#pragma once
// The user page's state holder: made by the registry for the signed-in user.
// Profile changes go to the server; the stored user record is not rewritten
// (the page relaunches the app after a change). A rename sends the current
// icon along and an icon change the current name, so neither wipes the other.
#include "core/state/bloc.h"
#include "core/user/user_profile_service.h"
#include "settings/state/settings_user_event.h"
#include "settings/state/settings_user_state.h"

#include <memory>

namespace mofan {

class UserRepository;

class SettingsUserBloc : public Bloc<SettingsUserEvent, SettingsUserState> {
public:
    // Without a repository the registry's is taken.
    explicit SettingsUserBloc(Ref<UserInfo> profile, std::shared_ptr<UserRepository> repository = nullptr);

private:
    QCoro::Task<> loadProfile();
    QCoro::Task<> updateName(QString name);
    QCoro::Task<> updateIcon(QString iconUrl);
    QString currentName() const;
    QString currentIcon() const;

    std::shared_ptr<UserRepository> repository_;
    UserProfileService service_;
};

} // namespace mofan
