#pragma once
// The user page: the avatar (a click opens the icon picker), the name field
// and sign-out. A changed icon or name goes to the server; once it is stored
// the page confirms it and the app starts anew a second later. Sign-out asks
// first, then empties the stored user and hands over to the dialog's owner.
#include "core/launch/launch_app_fn.h"
#include "core/user/user_info.h"
#include "records/broadcast.h"
#include "records/ref.h"
#include "settings/views/settings_icon_picker.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;

namespace mofan {

class SettingsAvatarButton;
class SettingsUserBloc;
class SettingsUserNameField;
class TextActionButton;

class UserSettingsPage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        Ref<UserInfo> profile;
        std::shared_ptr<SettingsUserBloc> bloc; // sent initial by the page
        LaunchAppFn relaunch;
        // Closes the dialog and starts the app anew (the sign-in shows).
        std::function<void()> onSignedOut;
        // Empties the stored user record.
        std::function<QCoro::Task<>()> clearStoredUser;
        // The icon names; the shipped ones when empty.
        SettingsIconPicker::NamesFn iconNames {};
    };

    explicit UserSettingsPage(Options options, QWidget* parent = nullptr);
    ~UserSettingsPage() override;

    SettingsAvatarButton* avatarButton() const { return avatar_; }
    SettingsUserNameField* nameField() const { return nameField_; }
    TextActionButton* signOutButton() const { return signOut_; }
    // The picker while it is open.
    SettingsIconPicker* iconPicker() const { return picker_; }

    void openIconPicker();
    void askToSignOut();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();
    void renderAvatar();
    void onIconChosen(const QString& icon);
    QString currentIcon() const;
    QString currentName() const;
    static QCoro::Task<> changeIcon(QPointer<UserSettingsPage> self, std::shared_ptr<SettingsUserBloc> bloc,
                                    LaunchAppFn relaunch, QString icon);
    static QCoro::Task<> signOut(std::function<QCoro::Task<>()> clearStoredUser, std::function<void()> onSignedOut);

    Options options_;
    Subscription subscription_;
    QHBoxLayout* top_ = nullptr;
    SettingsAvatarButton* avatar_ = nullptr;
    SettingsUserNameField* nameField_ = nullptr;
    TextActionButton* signOut_ = nullptr;
    QPointer<SettingsIconPicker> picker_;
};

} // namespace mofan
