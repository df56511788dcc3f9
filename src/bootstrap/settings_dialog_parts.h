#pragma once
// The settings dialog as the application opens it from the user menu: its
// state holders from the registry, the app-wide appearance and notification
// settings, and sign-out that closes the dialog and starts the app anew.
#include "records/ref.h"

class QWidget;

namespace mofan {

class ServiceRegistry;
class SettingsDialog;
struct UserInfo;

// Builds the dialog for the user.
SettingsDialog* buildSettingsDialog(QWidget* context, const Ref<UserInfo>& profile, ServiceRegistry& registry);

// Shows the dialog as a modal dialog over the window of `context`.
void openSettingsDialog(QWidget* context, const Ref<UserInfo>& profile, ServiceRegistry& registry);

} // namespace mofan
