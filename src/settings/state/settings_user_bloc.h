#pragma once
// The user page's state holder: made by the registry for the signed-in user.
// Profile changes go to the server; the stored user record is not rewritten
// (the page relaunches the app after a change). A rename sends the current
// icon along and an icon change the current name, so neither wipes the other.
// "Current" includes what an earlier change of this page set on the server,
// though the state shows only reloaded profiles. Changes run one after another:
// one asked for while another waits for the server starts when that one ended,
// so it cannot send back the value the other is replacing. Of two profile
// reads (the page's first one, the reload after a rename) only the later
// one's answer is shown.
#include "core/account/user_profile_service.h"
#include "core/state/bloc.h"
#include "core/state/request_order.h"
#include "records/one_shot.h"
#include "settings/state/settings_user_event.h"
#include "settings/state/settings_user_state.h"

#include <memory>
#include <optional>

namespace mofan {

class UserRepository;

class SettingsUserBloc : public Bloc<SettingsUserEvent, SettingsUserState> {
public:
    // `repository` reloads the profile.
    SettingsUserBloc(Ref<UserInfo> profile, std::shared_ptr<UserRepository> repository);

    // What the updateUserName event does, for a caller that waits for the
    // server's answer: true once the new name is stored, else the failure.
    // Throws on transport errors.
    QCoro::Task<Result<bool>> updateUserName(QString name);
    // The same for updateUserIcon (and removeUserIcon with an empty name).
    QCoro::Task<Result<bool>> updateUserIcon(QString iconUrl);

private:
    QCoro::Task<> loadProfile();
    QString currentName() const;
    QString currentIcon() const;

    std::shared_ptr<UserRepository> repository_;
    UserProfileService service_;
    // Set on the server by this bloc, newer than the state's profile.
    std::optional<QString> savedName_;
    std::optional<QString> savedIcon_;
    // Completes when the latest change asked for has ended.
    OneShot<> changesEnded_;
    RequestOrder profileOrder_;
};

} // namespace mofan
