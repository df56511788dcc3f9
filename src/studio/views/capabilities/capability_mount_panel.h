#pragma once
// Which of a member's soft capabilities are mounted in the studio, over the
// centre's CapabilityMountCubit: a loading view while either list loads, the
// empty state ("暂无可挂载的能力") with the way to create one, "未找到匹配的
// 能力" when the search or the only-mounted filter hides everything, else
// rows built as they scroll into view (category tile, name, state chip, the
// mount button) and a footer; the next page loads within 200 px of the end.
// A row opens the detail dialog. Failures are toasted once and cleared.
#include "studio/models/capability_records.h"
#include "studio/state/studio_makers.h"

#include "kit/dialogs/dialog_surface.h"
#include "kit/hover/tap_area.h"
#include "records/broadcast.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedLayout;

namespace mofan {

class CapabilityCubit;
class CapabilityMountCubit;
class GeneralButton;
class GeneralText;
class LazyRowList;
class LoadingSpinner;

// The icon of a category: eight categories have their own (compared equal
// after lower-casing), every other one the default.
int capabilityCategoryIcon(const QString& category);

class CapabilityMountRow : public TapArea {
    Q_OBJECT
public:
    CapabilityMountRow(SoftCapability capability, bool mounted, bool busy, std::function<void()> onOpen,
                       std::function<void()> onToggle, QWidget* parent = nullptr);

    const SoftCapability& capability() const { return capability_; }
    bool isMounted() const { return mounted_; }
    QString chipText() const;
    GeneralButton* mountButton() const { return button_; }

protected:
    bool startsTap(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    SoftCapability capability_;
    bool mounted_;
    GeneralButton* button_ = nullptr;
};

class CapabilityMountDetailDialog : public DialogSurface {
    Q_OBJECT
public:
    static constexpr int kWidth = 480;

    CapabilityMountDetailDialog(SoftCapability capability, bool mounted, std::function<void()> onToggle,
                                QWidget* parent = nullptr);

    GeneralText* stateLine() const { return state_; }
    GeneralButton* closeButton() const { return close_; }
    GeneralButton* toggleButton() const { return toggle_; }

private:
    GeneralText* state_ = nullptr;
    GeneralButton* close_ = nullptr;
    GeneralButton* toggle_ = nullptr;
};

class CapabilityMountPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoadMoreDistance = 200;

    enum class Content { loading, empty, noMatch, list };

    struct Params {
        QString studioId {};
        QString studioName {};
        QString virtualHumanId {};
        QString virtualHumanName {};
        std::shared_ptr<CapabilityMountCubit> mountCubit {};
        QString searchText {};
        bool onlyMounted = false;
        std::function<void()> onMembersUpdated {};
        std::shared_ptr<CapabilityCubit> capabilityCubit {};
        // The holder of the management page it opens.
        CapabilityCubitMaker makeCapabilityCubit {};
    };

    explicit CapabilityMountPanel(Params params, QWidget* parent = nullptr);
    ~CapabilityMountPanel() override;

    // The creator's new inputs: the two view values copied; another virtual
    // human initialises the holder again.
    void setParams(Params params);

    Content content() const { return content_; }
    const QList<SoftCapability>& shownCapabilities() const { return shown_; }
    LazyRowList* list() const { return list_; }
    CapabilityMountRow* rowOf(const QString& capabilityId) const;
    // The footer's text ("没有更多了"), empty without; whether it spins.
    QString footerText() const;
    bool footerSpins() const;
    QString emptyExplanation() const;
    GeneralButton* emptyCreateButton() const { return emptyCreate_; }

    QCoro::Task<> toggleCapabilityMount(SoftCapability capability, bool mount);
    void showDetail(const SoftCapability& capability);
    // Asks for the next page when the list stands within 200 px of its end.
    void checkScrollEnd();

private:
    void refresh();
    void rebuildList();
    QWidget* buildRow(int index);
    void openManagement();

    Params params_;
    Subscription subscription_;
    Content content_ = Content::loading;
    QList<SoftCapability> shown_;
    QStackedLayout* stack_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    QWidget* noMatchPage_ = nullptr;
    QWidget* listPage_ = nullptr;
    LazyRowList* list_ = nullptr;
    GeneralText* explanation_ = nullptr;
    GeneralButton* emptyCreate_ = nullptr;
    int lastScroll_ = 0;
    bool restoreScroll_ = false;
    bool refreshing_ = false;
};

} // namespace mofan
