#pragma once
// Adds a key event: "标题", "描述", "影响" and "年份". The year field shows
// "0" at first, but only a number the user types counts, in its printed form
// (an emptied field keeps the last one). "确定" closes with the event when
// title and description are given and the year reads as a whole number;
// otherwise it warns "请填写必要的信息(标题、描述和年份)" and stays open.
#include "virtual_humans/views/role_value_dialog.h"

#include "virtual_humans/models/profile_sections.h"

namespace mofan {

class KeyEventDialog : public RoleValueDialog {
    Q_OBJECT
public:
    explicit KeyEventDialog(std::function<void(const ProfileKeyEvent&)> onAdded, QWidget* parent = nullptr);

    void confirm() override;
    const QString& yearText() const { return year_; }

private:
    QString title_;
    QString description_;
    QString impact_;
    QString year_;
    std::function<void(const ProfileKeyEvent&)> onAdded_;
};

} // namespace mofan
