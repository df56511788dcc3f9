#pragma once
// The left pane of the task page: "全局任务", "清除所有筛选" (live only while
// one of the six filters is set), the status options with their counts, the
// studios (loaded page by page through the StudioListCubit of the page's
// AIStudioCubit; a first load that finds the holder loading takes that
// load's list), the model options, the "更多筛选" section with type,
// priority and complexity, the search box (reported on Enter, as typed) and
// "创建任务". It holds no filter: the page hands the values in and each tap
// is reported to it. Its width follows the window (filterPanelWidth); it
// slides in from the left once.
#include "studio_tasks/models/task_enums.h"

#include "records/broadcast.h"
#include "records/maybe.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace mofan {

class AIStudioCubit;
class ClockAnimation;
class FilterOptionRow;
class FilterSearchBox;
class WindowWidthWatch;

struct GlobalTaskFilterValues {
    Nullable<GlobalTaskStatus> status {};
    Nullable<TaskType> type {};
    Nullable<TaskPriority> priority {};
    Nullable<TaskComplexity> complexity {};
    Nullable<QString> studio {};
    Nullable<bool> model {};
    // By the status's wire value.
    QHash<QString, std::int64_t> statusCounts {};
    QString searchText {};

    // One of the six filters is set; the search does not count.
    bool hasActiveFilters() const;
};

struct GlobalTaskFilterCallbacks {
    std::function<void(Nullable<GlobalTaskStatus>)> onStatusChanged {};
    std::function<void(TaskType)> onTypeChanged {};
    std::function<void(TaskPriority)> onPriorityChanged {};
    std::function<void(TaskComplexity)> onComplexityChanged {};
    std::function<void(Nullable<QString>)> onStudioChanged {};
    std::function<void(Nullable<bool>)> onModelChanged {};
    std::function<void()> onClearFilters {};
    std::function<void(const QString&)> onSearchChanged {};
    std::function<void()> onCreateTask {};
};

class GlobalTaskFilterPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kSlideInMs = 300;
    static constexpr qint64 kExpandMs = 250;
    static constexpr qint64 kTurnMs = 200;

    GlobalTaskFilterPanel(std::shared_ptr<AIStudioCubit> studioCubit, GlobalTaskFilterCallbacks callbacks,
                          GlobalTaskFilterValues values, QWidget* parent = nullptr);
    ~GlobalTaskFilterPanel() override;

    // 180 below 900 px, 200 below 1440 px, else 240.
    static int filterPanelWidth(int windowWidth);

    // New values from the page: a changed search text replaces the box's.
    void setValues(GlobalTaskFilterValues values);
    const GlobalTaskFilterValues& values() const { return values_; }

    bool isLoadingStudios() const { return isLoadingStudios_; }
    bool hasMoreStudios() const { return hasMoreStudios_; }
    int studioOptionCount() const { return int(studioOptions_.size()); }
    bool showsMoreFilters() const { return showMoreFilters_; }
    // How far "更多筛选" is open, 0 to 1.
    double moreFiltersOpening() const;
    bool isSearchFocused() const { return isSearchFocused_; }
    FilterSearchBox* searchBox() const { return search_; }

    // The panel's studio loads; each starts only when none runs.
    QCoro::Task<> loadStudioOptions();
    QCoro::Task<> loadMoreStudioOptions();
    void toggleMoreFilters();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildStaticSections(QWidget* column);
    void buildStatusSection(QWidget* inner, QVBoxLayout* column);
    void buildStudioSection(QWidget* inner, QVBoxLayout* column);
    void buildModelSection(QWidget* inner, QVBoxLayout* column);
    void buildMoreFilters(QWidget* inner, QVBoxLayout* column);
    // Calls the callback `member` with `value`, while the panel lives.
    template <class Member, class Value>
    std::function<void()> reporter(Member member, Value value);
    void renderOptions();
    void renderStudios();
    void placeContent();
    void followWindow();
    void copyStudios();
    QCoro::Task<> loadStudios(bool more);

    std::shared_ptr<AIStudioCubit> studioCubit_;
    GlobalTaskFilterCallbacks callbacks_;
    GlobalTaskFilterValues values_;
    std::vector<std::pair<QString, QString>> studioOptions_; // id, name
    bool hasMoreStudios_ = true;
    bool isLoadingStudios_ = false;
    // While a load of the holder that was running before ours ends.
    Subscription studioWatch_;
    bool showMoreFilters_ = false;
    bool isSearchFocused_ = false;

    QWidget* content_ = nullptr;
    QWidget* clearButton_ = nullptr;
    std::vector<FilterOptionRow*> statusRows_;
    std::vector<FilterOptionRow*> modelRows_;
    std::vector<FilterOptionRow*> typeRows_;
    std::vector<FilterOptionRow*> priorityRows_;
    std::vector<FilterOptionRow*> complexityRows_;
    QWidget* studioBox_ = nullptr;
    QWidget* moreHeader_ = nullptr;
    QWidget* moreBody_ = nullptr;
    FilterSearchBox* search_ = nullptr;
    std::unique_ptr<ClockAnimation> slideIn_;
    std::unique_ptr<ClockAnimation> expand_;
    std::unique_ptr<ClockAnimation> turn_;
    std::unique_ptr<WindowWidthWatch> windowWatch_;
};

} // namespace mofan
