#pragma once
// The user menu's panel: the avatar and name of the profile, then help and
// settings, and sign-out below a divider. A tap on an entry closes the menu
// first, then runs the entry's action.
#include "shell/header/menu_user_state.h"

#include <QWidget>

#include <functional>

namespace mofan {

class GeneralText;
class UserAvatar;
class UserMenuEntry;

class UserMenuPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;

    struct Actions {
        std::function<void()> close;
        std::function<void()> settings;
        std::function<void()> help;
        std::function<void()> signOut;
    };

    UserMenuPanel(const MenuUserState& state, Actions actions, QWidget* parent = nullptr);

    UserAvatar* avatar() const { return avatar_; }
    GeneralText* userName() const { return name_; }
    // By action key: "help", "settings" or "logout"; null for another key.
    UserMenuEntry* entry(const QString& actionKey) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void run(const std::function<void()>& action);

    Actions actions_;
    UserAvatar* avatar_ = nullptr;
    GeneralText* name_ = nullptr;
    QList<UserMenuEntry*> entries_;
};

} // namespace mofan
