#pragma once
// The right end of the header: the task runner's indicator, the points
// balance, the avatar with the user menu and the update badge. Takes the
// signed-in user's profile. For now it holds nothing; the pieces come with the
// points display and the user menu.
#include "core/user/user_info.h"
#include "records/ref.h"

#include <QWidget>

namespace mofan {

class UserArea : public QWidget {
    Q_OBJECT
public:
    explicit UserArea(Ref<UserInfo> profile, QWidget* parent = nullptr);

    const Ref<UserInfo>& profile() const { return profile_; }

private:
    Ref<UserInfo> profile_;
};

} // namespace mofan
