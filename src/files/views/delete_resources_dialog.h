#pragma once
// The question before files are deleted for good: the warning title, the
// notices that fit the selection (documents may be virtual-human memories,
// pictures may be used in articles and instant creations) and "取消" /
// "确认删除".
#include "files/models/user_resource.h"

#include "kit/dialogs/dialog_card.h"

#include <QCoro/QCoroTask>

class QLabel;

namespace mofan {

class GeneralButton;

class DeleteResourcesDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;

    explicit DeleteResourcesDialog(const UserResourceList& resources, QWidget* parent = nullptr);

    // The notice lines shown under "删除提示".
    QStringList notices() const;
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* confirmButton() const { return confirm_; }
    bool confirmed() const { return confirmed_; }

private:
    QList<QLabel*> notices_;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* confirm_ = nullptr;
    bool confirmed_ = false;
};

// True when the user confirmed.
QCoro::Task<bool> confirmDeleteResources(UserResourceList resources, QWidget* context);

} // namespace mofan
