#pragma once
// The settings dialog as the parts of the application fill it: the user
// menu's entry that opens it, and its pages, each known by the name the
// dialog's menu selects it with.
#include "core/user/user_info.h"
#include "records/ref.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace mofan {

class AppearanceSettingsCubit;
class RootView;

// What a settings page is built with.
struct SettingsPageContext {
    // The user the dialog is open for.
    Ref<UserInfo> profile;
    // The interface's appearance settings.
    std::shared_ptr<AppearanceSettingsCubit> appearance;
    // Closes the dialog and starts the application anew.
    std::function<void()> signedOut;
};

struct SettingsPageContribution {
    QString name;
    std::function<QWidget*(const SettingsPageContext&)> build;
};

// What the user menu's settings entry opens the dialog with.
struct SettingsEntryContext {
    // The widget the dialog opens over.
    QWidget* over = nullptr;
    Ref<UserInfo> profile;
    RootView& root;
    const std::vector<SettingsPageContribution>& pages;
};

using SettingsEntry = std::function<void(const SettingsEntryContext&)>;

} // namespace mofan
