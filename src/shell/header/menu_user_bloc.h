#pragma once
// The user menu's state holder, made by the user area for the signed-in
// profile and living as long as it. A profile change relaunches the app, so
// nothing feeds it new profiles today beyond the event that carries one.
#include "core/state/bloc.h"
#include "shell/header/menu_user_event.h"
#include "shell/header/menu_user_state.h"

namespace mofan {

class MenuUserBloc : public Bloc<MenuUserEvent, MenuUserState> {
public:
    explicit MenuUserBloc(Ref<UserInfo> profile);
};

} // namespace mofan
