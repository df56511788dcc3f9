#pragma once
// The settings dialog's state holder: which page is shown, and the user.
// Made by the registry for the signed-in user each time the dialog opens; it
// always starts on the appearance page.
#include "core/state/bloc.h"
#include "settings/state/settings_dialog_event.h"
#include "settings/state/settings_dialog_state.h"

namespace mofan {

class SettingsDialogBloc : public Bloc<SettingsDialogEvent, SettingsDialogState> {
public:
    explicit SettingsDialogBloc(Ref<UserInfo> profile);
};

} // namespace mofan
