#pragma once
// The AI studio home at "/ai_studio_v2": its own studio holder (first page
// loaded at once) and notification holder, both closed with the page; the
// start view while the first page loads; then the header, a line and the
// segment: the studio list or what the studio tasks make of "tasks" (an
// empty stand-in without them). It carries a request to open the task
// creation into the tasks segment (from the route's extras or "创建任务"),
// closed when the segment is left, and shows the feature guide on the first
// visit, about 800 ms after its first frame, remembering when it was seen.
#include "studio/state/quick_create_task.h"
#include "studio/state/studio_makers.h"

#include "records/broadcast.h"

#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class AIStudioCubit;
class ClockAnimation;
class KeyValueStore;
class NotificationCubit;
class StudioHomeHeader;
class StudioListView;
class StudioTasksSegment;
class TimerHandle;

class StudioHomePage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTutorialKey = QStringLiteral("has_shown_studio_tutorial");
    static constexpr qint64 kTutorialCheckMs = 500;
    static constexpr qint64 kTutorialShowMs = 300;
    static constexpr qint64 kSegmentFadeMs = 100;

    struct Services {
        std::shared_ptr<KeyValueStore> store;
        // The page's own holders: the studio holder is closed with the page.
        std::shared_ptr<AIStudioCubit> studio;
        std::shared_ptr<QuickCreateTaskController> quickTask;
        StudioMakers makers;
        std::function<std::shared_ptr<NotificationCubit>()> makeNotifications;
        std::shared_ptr<StudioTasksSegment> tasks; // null: the stand-in
        // Opens another page; goToPage unless a test gives its own.
        std::function<void(const QString&, const QVariant&)> open;
    };

    StudioHomePage(Services services, const QVariant& extras, QWidget* parent = nullptr);
    ~StudioHomePage() override;

    const std::shared_ptr<AIStudioCubit>& cubit() const { return cubit_; }
    const std::shared_ptr<NotificationCubit>& notifications() const { return notifications_; }
    const std::shared_ptr<QuickCreateTaskController>& quickTask() const { return quickTask_; }
    QString segment() const { return segment_; }
    void switchSegment(const QString& segment);
    bool isInitialising() const;
    bool isTutorialShowing() const { return tutorialShowing_; }
    StudioHomeHeader* header() const { return header_; }
    StudioListView* listView() const { return list_; }
    QWidget* tasksView() const { return tasksView_; }
    void showTutorial(bool force = false);
    // showTutorial 300 ms from now, unless the page goes first.
    void showTutorialSoon();
    void createStudio();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void render();
    void buildSegment();
    void tryShowTutorial();

    Services services_;
    std::shared_ptr<AIStudioCubit> cubit_;
    std::shared_ptr<NotificationCubit> notifications_;
    std::shared_ptr<QuickCreateTaskController> quickTask_;
    QString segment_;
    bool tutorialShowing_ = false;
    bool firstShown_ = false;
    Subscription stateSubscription_;
    Subscription errorSubscription_;
    std::unique_ptr<ClockAnimation> fade_;
    std::unique_ptr<TimerHandle> tutorialTimer_;
    QWidget* starting_ = nullptr;
    QWidget* main_ = nullptr;
    StudioHomeHeader* header_ = nullptr;
    QWidget* body_ = nullptr;
    StudioListView* list_ = nullptr;
    QWidget* tasksView_ = nullptr;
};

} // namespace mofan
