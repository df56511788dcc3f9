#pragma once
// The members of a studio as kept by the page's VirtualMemberCubit, narrowed
// by the panel's search text: a loading view while nothing is listed, the
// error view ("加载成员数据失败") with "重试加载" and "清除错误", the empty
// views ("没有找到匹配的成员" with "清除筛选", "暂无成员"), else one card per
// member. A card selects its member; its menu sets the status or removes the
// member after confirmation. MemberListItem is the same card.
#include "studio/models/studio_records.h"

#include "kit/dialogs/dialog_surface.h"
#include "kit/hover/tap_area.h"
#include "records/broadcast.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace mofan {

class AIStudioCubit;
class GeneralButton;
class GeneralText;
class MemberStatusChip;
class VirtualMemberCubit;

// One character or none lists everyone; else the trimmed, lower-cased text
// in the nickname (the virtual-human id without one), else in the role.
QList<AIStudioMember> filterMembersBySearch(const QList<AIStudioMember>& members, const QString& searchText);

// "0/0" below one capability, else mounted "/" total.
QString memberCapabilityBadgeText(const AIStudioMember& member);

class StudioMemberCard : public TapArea {
    Q_OBJECT
public:
    static constexpr int kAvatarSize = 48;

    StudioMemberCard(AIStudioMember member, bool isSelected, std::function<void()> onTap,
                     std::function<void(const QString& value)> onMenu, QWidget* parent = nullptr);

    const AIStudioMember& member() const { return member_; }
    bool isSelected() const { return selected_; }
    QString nameText() const;
    QString roleText() const;
    QString badgeText() const;
    QColor badgeColour() const;
    QWidget* menuButton() const { return menu_; }
    // As a choice of the card's menu ("config", "remove").
    void chooseMenuValue(const QString& value);

protected:
    bool startsTap(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    AIStudioMember member_;
    bool selected_;
    std::function<void(const QString&)> onMenu_;
    QWidget* menu_ = nullptr;
};
using MemberListItem = StudioMemberCard;

// The menu of a card: "状态设置" ("config") and a red "移除成员" ("remove").
void showMemberActionsMenu(QWidget* anchor, std::function<void(const QString& value)> onChoose);

class RemoveMemberDialog : public DialogSurface {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;

    RemoveMemberDialog(AIStudioMember member, std::shared_ptr<VirtualMemberCubit> members,
                       std::shared_ptr<AIStudioCubit> studio, QWidget* parent = nullptr);

    bool isRemoving() const { return removing_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* confirmButton() const { return confirm_; }
    MemberStatusChip* statusChip() const { return statusChip_; }
    void markClosed() { closed_ = true; }

    QCoro::Task<> confirm();

private:
    void setRemoving(bool removing);

    AIStudioMember member_;
    std::shared_ptr<VirtualMemberCubit> members_;
    std::shared_ptr<AIStudioCubit> studio_;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* confirm_ = nullptr;
    MemberStatusChip* statusChip_ = nullptr;
    bool removing_ = false;
    bool closed_ = false;
};

QCoro::Task<> showRemoveMemberDialog(QWidget* context, AIStudioMember member, std::shared_ptr<AIStudioCubit> studio);

class MemberListView : public QWidget {
    Q_OBJECT
public:
    enum class Content { loading, error, noMatch, noMembers, list };

    struct Params {
        std::shared_ptr<AIStudioCubit> cubit {};
        AIStudio studio {};
        QString searchText {};
        std::optional<AIStudioMember> selectedMember {};
        std::function<void(const AIStudioMember&)> onMemberSelected {};
        std::function<void()> onClearFilters {};
    };

    explicit MemberListView(Params params, QWidget* parent = nullptr);
    ~MemberListView() override;

    void setSearchText(const QString& text);
    void setSelectedMember(std::optional<AIStudioMember> member);

    Content content() const { return content_; }
    QList<StudioMemberCard*> cards() const { return cards_; }
    StudioMemberCard* cardOf(const QString& memberId) const;
    // The texts of the state shown (loading, error, empty).
    QStringList stateTexts() const;
    QList<GeneralButton*> stateButtons() const;

private:
    void refresh();
    // The body of each content, into the body's column.
    void showLoading(QVBoxLayout* column);
    void showError(QVBoxLayout* column, const QString& message);
    void showEmpty(QVBoxLayout* column, bool anyMembers);
    void showList(QVBoxLayout* column, const QList<AIStudioMember>& shown);
    void openMenuChoice(const AIStudioMember& member, const QString& value);

    Params params_;
    Subscription subscription_;
    Content content_ = Content::loading;
    QVBoxLayout* column_ = nullptr;
    QWidget* body_ = nullptr;
    QList<StudioMemberCard*> cards_;
};

} // namespace mofan
