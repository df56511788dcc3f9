#pragma once
// Above the studio home's segments: the title block, the studio and member
// counts (the list's total, the members of the studios loaded so far), the
// actions (the notification bell over the page's notification holder,
// "查看功能引导", "创建工作室", "创建任务") and the "studios" / "tasks" tabs.
#include "records/broadcast.h"

#include <QWidget>

class QHBoxLayout;

#include <functional>
#include <memory>

namespace mofan {

class AIStudioCubit;
class GeneralText;
class NotificationCubit;
class NotificationHeaderItem;
class QuickCreateTaskController;
class StudioHeaderButton;
class StudioSegmentTab;

class StudioHomeHeader : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString&)> switchSegment;
        std::function<void()> createStudio;
        std::function<void()> showGuide;
    };

    StudioHomeHeader(std::shared_ptr<AIStudioCubit> cubit, std::shared_ptr<NotificationCubit> notifications,
                     std::shared_ptr<QuickCreateTaskController> quickTask, Actions actions, QWidget* parent = nullptr);
    ~StudioHomeHeader() override;

    void setActiveSegment(const QString& segment);
    QString activeSegment() const { return segment_; }
    QString studioCountText() const;
    QString memberCountText() const;
    NotificationHeaderItem* bell() const { return bell_; }
    // The actions in their order after the bell: guide, create studio, create task.
    QList<QWidget*> actionButtons() const;
    QList<StudioSegmentTab*> tabs() const { return tabs_; }
    void createTask();

    // Whether the counts show (a narrow header drops them first).
    bool showsCounts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitTopRow();

    std::shared_ptr<AIStudioCubit> cubit_;
    std::shared_ptr<QuickCreateTaskController> quickTask_;
    Actions actions_;
    QString segment_;
    Subscription subscription_;
    QHBoxLayout* top_ = nullptr;
    QWidget* stats_ = nullptr;
    GeneralText* studios_ = nullptr;
    GeneralText* members_ = nullptr;
    NotificationHeaderItem* bell_ = nullptr;
    StudioHeaderButton* guide_ = nullptr;
    StudioHeaderButton* create_ = nullptr;
    StudioHeaderButton* task_ = nullptr;
    QList<StudioSegmentTab*> tabs_;
};

} // namespace mofan
