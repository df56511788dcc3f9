/*
 * Holds the user menu's state: it starts from the given profile, the initial event changes
 * nothing, and a profile event emits a copy of the state with only the profile replaced.
 */
#include "shell/header/menu_user_bloc.h"

namespace mofan {

namespace {

MenuUserState initialState(Ref<UserInfo> profile)
{
    MenuUserState state;
    state.userProfile = std::move(profile);
    return state;
}

} // namespace

MenuUserBloc::MenuUserBloc(Ref<UserInfo> profile) : Bloc(initialState(std::move(profile)))
{
    on<MenuUserEventInitial>([](const MenuUserEventInitial&) {});
    on<MenuUserEventDidReceiveUserProfile>([this](const MenuUserEventDidReceiveUserProfile& e) {
        MenuUserState next = state();
        next.userProfile = e.newUserProfile;
        emit(std::move(next));
    });
}

} // namespace mofan
