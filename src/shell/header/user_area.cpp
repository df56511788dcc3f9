#include "shell/header/user_area.h"

namespace mofan {

UserArea::UserArea(Ref<UserInfo> profile, QWidget* parent) : QWidget(parent), profile_(std::move(profile)) {}

} // namespace mofan
