/*
 * Holds the settings dialog's page and user. Each change copies the current state, sets one field
 * and emits the copy, so choosing a page keeps the user and a new profile keeps the page.
 */
#include "settings/state/settings_dialog_bloc.h"

namespace mofan {

namespace {

SettingsDialogState dialogInitialState(Ref<UserInfo> profile)
{
    SettingsDialogState state;
    state.userProfile = std::move(profile);
    return state;
}

} // namespace

SettingsDialogBloc::SettingsDialogBloc(Ref<UserInfo> profile) : Bloc(dialogInitialState(std::move(profile)))
{
    // Changes nothing, as the constructor has already supplied the complete first state.
    on<SettingsDialogEventInitial>([](const SettingsDialogEventInitial&) {});
    on<SettingsDialogEventSetSelectedPage>([this](const SettingsDialogEventSetSelectedPage& e) {
        SettingsDialogState next = state();
        next.page = e.page;
        emit(std::move(next));
    });
    on<SettingsDialogEventDidReceiveUserProfile>([this](const SettingsDialogEventDidReceiveUserProfile& e) {
        SettingsDialogState next = state();
        next.userProfile = e.newUserProfile;
        emit(std::move(next));
    });
}

} // namespace mofan
