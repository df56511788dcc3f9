#pragma once
// The capability centre of one studio member ("能力管理中心"): its own
// CapabilityCubit and CapabilityMountCubit (from the makers it is given),
// replaced on a switch to a member of another virtual human; two modes behind
// tabs, "能力管理" (the member's capability section under status chips) and
// "能力挂载" (the mount panel under a search field, the "已挂载" chip and a
// refresh), and a counter of each mode. A switch of mode fades and slides the
// new content in. CapabilityCentreView is the same centre.
#include "studio/models/capability_records.h"
#include "studio/models/studio_records.h"
#include "studio/state/studio_makers.h"

#include "core/clock/timer_handle.h"
#include "records/broadcast.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QGraphicsOpacityEffect;

class QHBoxLayout;

namespace mofan {

class AppTextField;
class CapabilityCubit;
class CapabilityMountCubit;
class CapabilityMountPanel;
class ClockAnimation;
class GeneralText;
class MemberCapabilitySection;
class TapArea;

class CapabilityManagementCenter : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kSwitchDelayMs = 50;
    static constexpr qint64 kSwitchMs = 300;

    struct Params {
        AIStudioMember member {};
        AIStudio studio {};
        std::function<void()> onMembersUpdated {};
        StudioMakers makers {};
    };

    explicit CapabilityManagementCenter(Params params, QWidget* parent = nullptr);
    ~CapabilityManagementCenter() override;

    // The pane's new member (and studio); another virtual human replaces both holders.
    void setMember(AIStudioMember member, AIStudio studio);

    CapabilityManagementMode mode() const { return mode_; }
    void switchManagementMode(CapabilityManagementMode mode);
    void applyCapabilityStatusFilter(std::optional<CapabilityStatus> status);
    void setSearchText(const QString& text);
    void toggleOnlyMounted();
    void refreshCapabilityEnables();

    const std::shared_ptr<CapabilityCubit>& capabilityCubit() const { return capabilityCubit_; }
    const std::shared_ptr<CapabilityMountCubit>& mountCubit() const { return mountCubit_; }
    QString counterText() const;
    TapArea* tab(CapabilityManagementMode mode) const;
    // The chips of the management toolbar: "全部", "已启用", "已禁用".
    TapArea* statusChip(std::optional<CapabilityStatus> status) const;
    TapArea* onlyMountedChip() const { return onlyMountedChip_; }
    AppTextField* searchField() const { return search_; }
    QWidget* refreshButton() const { return refresh_; }
    // Null in the other mode.
    MemberCapabilitySection* section() const { return section_; }
    CapabilityMountPanel* mountPanel() const { return panel_; }
    // The content's entrance: 0 at its start, 1 in place.
    double contentProgress() const;
    // How far right of its place the content stands now, and its opacity.
    int contentOffset() const;
    double contentOpacity() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHBoxLayout* buildHeader();
    QHBoxLayout* buildTabs();
    void buildManagementToolbar();
    void buildEnableToolbar();
    void createHolders();
    void closeHolders();
    void rebuildContent();
    void rebuildToolbar();
    void refreshCounter();
    void placeContent();
    void fitContentArea();

    Params params_;
    CapabilityManagementMode mode_ = CapabilityManagementMode::management;
    std::optional<CapabilityStatus> statusFilter_;
    QString searchText_;
    bool onlyMounted_ = false;
    std::shared_ptr<CapabilityCubit> capabilityCubit_;
    std::shared_ptr<CapabilityMountCubit> mountCubit_;
    Subscription listSubscription_;
    Subscription mountSubscription_;
    std::unique_ptr<ClockAnimation> animation_;
    TimerHandle delay_;

    GeneralText* counter_ = nullptr;
    TapArea* managementTab_ = nullptr;
    TapArea* enableTab_ = nullptr;
    QWidget* toolbar_ = nullptr;
    QWidget* managementToolbar_ = nullptr;
    QWidget* enableToolbar_ = nullptr;
    TapArea* allChip_ = nullptr;
    TapArea* activeChip_ = nullptr;
    TapArea* inactiveChip_ = nullptr;
    TapArea* onlyMountedChip_ = nullptr;
    AppTextField* search_ = nullptr;
    QWidget* refresh_ = nullptr;
    QWidget* contentArea_ = nullptr;
    QWidget* content_ = nullptr;
    QGraphicsOpacityEffect* fade_ = nullptr;
    MemberCapabilitySection* section_ = nullptr;
    CapabilityMountPanel* panel_ = nullptr;
};
using CapabilityCentreView = CapabilityManagementCenter;

} // namespace mofan
