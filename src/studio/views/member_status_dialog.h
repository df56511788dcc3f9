#pragma once
// "设置成员状态": the member with the colour of the chosen status, a row per
// status a member may have (online, offline), "取消" and "确定". Choosing a
// row sends nothing; "确定" with a changed status sends it through the
// member holder (which shows it in the list at once and puts it back on a
// refusal), runs the on-updated callback and closes; a refusal is an error
// toast and keeps the dialog open with the choice. A tap outside closes it
// in every state.
#include "studio/models/studio_records.h"

#include "kit/hover/tap_area.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class GeneralButton;
class GeneralText;
class MemberStatusOption;
class VirtualMemberCubit;

class MemberStatusDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;

    MemberStatusDialog(AIStudioMember member, std::function<void()> onUpdated,
                       std::shared_ptr<VirtualMemberCubit> members, QWidget* parent = nullptr);
    ~MemberStatusDialog() override;

    // The statuses offered, in their declared order.
    static QList<AIStudioMemberStatus> offeredStatuses();

    AIStudioMemberStatus selectedStatus() const { return selected_; }
    void selectStatus(AIStudioMemberStatus status);
    bool isUpdating() const { return updating_; }
    QList<MemberStatusOption*> options() const { return options_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* confirmButton() const { return confirm_; }
    QString memberName() const;

    // The action of "确定".
    QCoro::Task<> confirmMemberStatus();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setUpdating(bool updating);

    AIStudioMember member_;
    std::function<void()> onUpdated_;
    std::shared_ptr<VirtualMemberCubit> members_;
    AIStudioMemberStatus selected_;
    bool updating_ = false;
    QWidget* badge_ = nullptr;
    GeneralText* name_ = nullptr;
    QList<MemberStatusOption*> options_;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* confirm_ = nullptr;
};

// One status row of the dialog.
class MemberStatusOption : public TapArea {
    Q_OBJECT
public:
    MemberStatusOption(AIStudioMemberStatus status, std::function<void()> onTap, QWidget* parent = nullptr);
    AIStudioMemberStatus status() const { return status_; }
    QString label() const;
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AIStudioMemberStatus status_;
    bool selected_ = false;
};

// Opens the dialog over the window of `context`; completes once it closed.
QCoro::Task<> showMemberStatusDialog(QWidget* context, AIStudioMember member, std::function<void()> onUpdated,
                                     std::shared_ptr<VirtualMemberCubit> members);

} // namespace mofan
