#pragma once
// All soft capabilities of one virtual human on one page: a header with the
// way back ("返回") and "创建能力" (the batch bar in batch mode), a filter row
// (search; status and category choices and "批量选择" outside batch mode)
// and the capability grid. Single and batch enable, disable and delete run
// here with their questions; changes reload the list and tell the members
// panel and the opener. The page uses the opener's CapabilityCubit or one of
// its own from the opener's maker, and selects its virtual human once, when
// it is made.
#include "studio/models/capability_records.h"
#include "studio/state/studio_makers.h"

#include "core/state/request_order.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class AppTextField;
class CapabilityCubit;
class CapabilityGridView;
class GeneralButton;
class GeneralText;
class GeneralInputDropdownBase;

struct CapabilityManagementRequest {
    QString virtualHumanId {};
    QString virtualHumanName {};
    std::function<void()> onCapabilitiesChanged {};
    std::function<void()> onMembersUpdated {};
    // None: the page's own from makeCubit, closed with it.
    std::shared_ptr<CapabilityCubit> cubit {};
    CapabilityCubitMaker makeCubit {};
    bool openCreateOnStart = false;
};

class CapabilityManagementView : public QWidget {
    Q_OBJECT
public:
    CapabilityManagementView(CapabilityManagementRequest request, std::function<void()> onBack,
                             QWidget* parent = nullptr);
    ~CapabilityManagementView() override;

    // The view's criteria and selection.
    const QString& searchText() const { return searchText_; }
    const std::optional<CapabilityStatus>& statusFilter() const { return statusFilter_; }
    const std::optional<QString>& categoryFilter() const { return categoryFilter_; }
    const QStringList& selectedIds() const { return selectedIds_; }
    bool isSelectionMode() const { return selectionMode_; }

    // The handlers of the header, the filter row, the batch bar and the grid.
    void setSearchText(const QString& text);
    void setStatusFilter(std::optional<CapabilityStatus> status);
    void setCategory(const QString& category);
    void toggleSelectionMode();
    void clearCapabilitySelection();
    void toggleCapabilitySelection(const QString& id);
    void showCreateCapabilityDialog();
    void showEditCapabilityDialog(const SoftCapability& capability);
    QCoro::Task<> confirmDeleteCapability(QString id);
    QCoro::Task<> batchUpdateCapabilityStatus(CapabilityStatus status);
    QCoro::Task<> batchDeleteCapabilities();
    // As a choice of the "批量操作" menu ("enable", "disable", "delete").
    void chooseBatchAction(const QString& value);

    CapabilityGridView* grid() const { return grid_; }
    AppTextField* searchField() const { return search_; }
    QWidget* searchClear() const { return searchClear_; }
    QWidget* statusChoice() const { return statusChoice_; }
    QWidget* categoryChoice() const { return categoryChoice_; }
    QWidget* batchToggle() const { return batchToggle_; }
    GeneralButton* createButton() const { return create_; }
    QWidget* batchBar() const { return batchBar_; }
    GeneralText* batchCounter() const { return batchCounter_; }
    GeneralButton* clearSelectionButton() const { return clearSelection_; }
    GeneralButton* batchMenuButton() const { return batchMenu_; }
    GeneralText* subtitle() const { return subtitle_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader(const std::function<void()>& onBack);
    QWidget* buildFilters();
    void refresh();
    void setSelection(QStringList ids, bool selectionMode);

    CapabilityManagementRequest request_;
    std::shared_ptr<CapabilityCubit> cubit_;
    QString searchText_;
    std::optional<CapabilityStatus> statusFilter_;
    std::optional<QString> categoryFilter_;
    QStringList selectedIds_;
    bool selectionMode_ = false;
    // A ticket taken at each change of the selection: a batch walks on only
    // while the selection it started from is the latest, and batches started
    // from one selection run side by side.
    RequestOrder selectionOrder_;
    RequestOrder::Ticket selection_ = selectionOrder_.take();
    bool createOpened_ = false;

    CapabilityGridView* grid_ = nullptr;
    AppTextField* search_ = nullptr;
    QWidget* searchClear_ = nullptr;
    QWidget* statusChoice_ = nullptr;
    QWidget* categoryChoice_ = nullptr;
    QWidget* batchToggle_ = nullptr;
    GeneralButton* create_ = nullptr;
    QWidget* batchBar_ = nullptr;
    GeneralText* batchCounter_ = nullptr;
    GeneralButton* clearSelection_ = nullptr;
    GeneralButton* batchMenu_ = nullptr;
    GeneralText* subtitle_ = nullptr;
};

class CapabilityManagementPage : public QWidget {
    Q_OBJECT
public:
    explicit CapabilityManagementPage(CapabilityManagementRequest request, QWidget* parent = nullptr);
    ~CapabilityManagementPage() override;

    const std::shared_ptr<CapabilityCubit>& cubit() const { return cubit_; }
    CapabilityManagementView* view() const { return view_; }
    // As the back control: the page goes.
    void close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<CapabilityCubit> cubit_;
    bool ownsCubit_ = false;
    CapabilityManagementView* view_ = nullptr;
};

// Opens the page over the content around `context`: the nearest widget
// marked with the property "capabilityPageHost", else the window. The page
// fills it and follows its size until the back control closes it.
CapabilityManagementPage* openCapabilityManagement(QWidget* context, CapabilityManagementRequest request);

} // namespace mofan
