/*
 * Shows the user's avatar, name field and sign-out button, and carries out an icon change or a
 * sign-out. The profile is read from the bloc if there is one and from the options otherwise; each
 * bloc state replaces the avatar button, while the name field is built once. Slow work runs in
 * static coroutines that get their own copies of what they need, so it can finish after the page
 * is destroyed.
 */
#include "settings/views/user_settings_page.h"

#include "core/state/run_detached.h"
#include "kit/dialogs/confirm_dialog.h"
#include "kit/dialogs/show_confirm_dialog.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/i18n/localization.h"
#include "kit/menu/text_action_button.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "settings/services/emoji_icon_names.h"
#include "settings/state/settings_user_bloc.h"
#include "settings/views/profile_change.h"
#include "settings/views/settings_avatar_button.h"
#include "settings/views/settings_user_name_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kUserSettingsPageGap = spaceStep::kMd;
constexpr int kSignOutWidth = 160;
constexpr double kSignOutSize = typeStep::kBodySmall;
constexpr QMargins kSignOutPadding(spaceStep::kSm, spaceStep::kXsSm, spaceStep::kSm, spaceStep::kXsSm);

} // namespace

UserSettingsPage::UserSettingsPage(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options))
{
    // After this the picker can be given iconNames without a test for an empty function.
    if (!options_.iconNames)
        options_.iconNames = [] { return listEmojiIconNames(); };

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    top_ = new QHBoxLayout;
    top_->setSpacing(kUserSettingsPageGap);
    nameField_ = new SettingsUserNameField(currentName(), options_.bloc, options_.relaunch);
    top_->addWidget(nameField_, 1);
    column->addLayout(top_);
    column->addSpacing(kUserSettingsPageGap);
    signOut_ = new TextActionButton({.text = i18n("settings.menu.logout"),
                                     .onPressed = [this] { askToSignOut(); },
                                     .fontSize = kSignOutSize,
                                     .padding = kSignOutPadding});
    signOut_->setFixedWidth(kSignOutWidth);
    column->addWidget(signOut_, 0, Qt::AlignLeft);
    column->addSpacing(kUserSettingsPageGap);
    column->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(plainScrollArea(content));
    // The avatar goes in at index 0 of the row, so it stands left of the name field although it is
    // added later.
    renderAvatar();
    applyTheme();

    if (options_.bloc) {
        // Listening starts before the initial event is sent, so the state which that event leads
        // to cannot be missed.
        QPointer<UserSettingsPage> self(this);
        subscription_ = options_.bloc->listen([self](const SettingsUserState&) {
            if (self)
                self->renderAvatar();
        });
        options_.bloc->add(SettingsUserEventInitial{});
    }
}

UserSettingsPage::~UserSettingsPage()
{
    // The bloc is closed with the page even if others still share it.
    if (options_.bloc)
        options_.bloc->close();
}

void UserSettingsPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

void UserSettingsPage::applyTheme()
{
    const AppTheme& theme = themeOf(this);
    signOut_->setColors(theme.appColors.hoverBG3, theme.colorScheme().secondary, theme.colorScheme().error);
}

// A bloc takes precedence even while its profile is still null: the result is then empty, with no
// return to options_.profile. The name below follows the same rule.
QString UserSettingsPage::currentIcon() const
{
    const Ref<UserInfo> user = options_.bloc ? options_.bloc->state().userProfile : options_.profile;
    return user ? user->iconUrl.valueOr(QString()) : QString();
}

QString UserSettingsPage::currentName() const
{
    const Ref<UserInfo> user = options_.bloc ? options_.bloc->state().userProfile : options_.profile;
    return user ? user->username.valueOr(QString()) : QString();
}

// Makes a new button each time. The first call inserts it, later ones swap it into the same place;
// the old button is deleted later because it may still be handling the click that led here.
void UserSettingsPage::renderAvatar()
{
    auto* avatar = new SettingsAvatarButton(currentIcon(), currentName(), [this] { openIconPicker(); });
    if (avatar_) {
        top_->replaceWidget(avatar_, avatar);
        avatar_->deleteLater();
    } else {
        top_->insertWidget(0, avatar, 0, Qt::AlignTop);
    }
    avatar_ = avatar;
}

void UserSettingsPage::openIconPicker()
{
    // The guarded pointer turns null when the picker is destroyed, so a second click does nothing
    // while one exists and works again afterwards.
    if (picker_)
        return;
    QPointer<UserSettingsPage> self(this);
    picker_ = new SettingsIconPicker(currentIcon(), currentName(), options_.iconNames, [self](QString icon) {
        if (self)
            self->onIconChosen(icon);
    });
    runDetached(showModalDialog(picker_, this));
}

void UserSettingsPage::onIconChosen(const QString& icon)
{
    if (picker_)
        closeModalDialog(picker_);
    // Choosing the icon already in use sends nothing. An empty choice is sent even if the current
    // icon is empty too.
    if (icon == currentIcon() && !icon.isEmpty())
        return;
    runDetached(changeIcon(QPointer<UserSettingsPage>(this), options_.bloc, options_.relaunch, icon));
}

// Waits for the update, reports its outcome, and starts the app anew only if there was no failure.
// The shared pointer keeps the bloc in existence during the wait, while the page may vanish, hence
// the guarded pointer.
QCoro::Task<> UserSettingsPage::changeIcon(QPointer<UserSettingsPage> self, std::shared_ptr<SettingsUserBloc> bloc,
                                           LaunchAppFn relaunch, QString icon)
{
    if (!bloc)
        co_return;
    const std::optional<QString> failure = co_await profileChangeFailure(bloc->updateUserIcon(icon));
    reportProfileChange(self, failure);
    if (!failure)
        co_await relaunchAfterChange(std::move(relaunch));
}

void UserSettingsPage::askToSignOut()
{
    // Copies are taken so that a confirmed sign-out does not need the page any more.
    auto clear = options_.clearStoredUser;
    auto signedOut = options_.onSignedOut;
    auto* dialog = new ConfirmDialog(i18n("settings.menu.logoutPrompt"),
                                     [clear, signedOut] { runDetached(signOut(clear, signedOut)); });
    runDetached(showConfirmDialog(dialog, this));
}

// The stored user is emptied before the owner is told, because the owner starts the app anew. If
// emptying throws, onSignedOut is not called. Either function may be left out.
QCoro::Task<> UserSettingsPage::signOut(std::function<QCoro::Task<>()> clearStoredUser,
                                        std::function<void()> onSignedOut)
{
    if (clearStoredUser)
        co_await clearStoredUser();
    if (onSignedOut)
        onSignedOut();
}

} // namespace mofan
