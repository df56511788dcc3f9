#pragma once
// What the tests of the runner's detail views and header button share: the
// real runner and controller over the loopback server on the fake clock (now
// 2025-03-01 09:30 in UTC+8), shown views in a themed window, and the toasts
// that window shows.
#include "scheduled_tasks/task_runner_test_env.h"

#include "core/clock/clock.h"
#include "core/launch/launch_composition.h"
#include "core/launch/launch_options.h"
#include "kit/feedback/toast.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "scheduled_tasks/register_scheduled_tasks.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/task_runner_service.h"

#include <QApplication>
#include <QVBoxLayout>

#include <memory>

namespace mofan::test {

class RunnerViewsTestEnv : public TaskRunnerTestEnv {
protected:
    void SetUp() override
    {
        TaskRunnerTestEnv::SetUp();
        Clock::setInstance(clock_);
        LaunchComposition::Options options;
        options.clock = clock_.get();
        LaunchComposition composition(*registry_, Environment::unitTest, std::make_shared<LaunchOptions>(), options);
        registerTaskRunner(composition);
        frame_ = std::make_unique<ThemedFrame>();
        frame_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light));
        frame_->resize(720, 560);
        layout_ = new QVBoxLayout(frame_.get());
        frame_->show();
    }
    void TearDown() override
    {
        frame_.reset();
        TaskRunnerController::instance()->destroy();
        if (registry_->isReady<TaskRunnerService>())
            registry_->get<TaskRunnerService>()->dispose();
        Clock::setInstance(nullptr);
    }

    // The controller with today's list loaded, its own first refresh (500 ms
    // after it was made) included: a load drops the next task time until it
    // has answered, so the tests start after it.
    std::shared_ptr<TaskRunnerController> startController()
    {
        auto controller = TaskRunnerController::instance();
        EXPECT_TRUE(pumpUntil([&] {
            return server_.requestCount(kTodayTasksPath) >= 1 && !controller->runnerState().isLoading;
        }));
        clock_->advance(500);
        EXPECT_TRUE(pumpUntil([&] {
            return server_.requestCount(kTodayTasksPath) >= 2 && !controller->runnerState().isLoading;
        }));
        return controller;
    }
    // Reloads today's list after the server's tasks changed.
    void reload(const std::shared_ptr<TaskRunnerController>& controller)
    {
        const std::size_t before = server_.requestCount(kTodayTasksPath);
        runTask(controller->refreshTaskList(false));
        EXPECT_TRUE(pumpUntil([&] {
            return server_.requestCount(kTodayTasksPath) > before && !controller->runnerState().isLoading;
        }));
    }
    // Starts the due task and waits until it runs.
    void runDueTask(const std::shared_ptr<TaskRunnerController>& controller)
    {
        clock_->runDue();
        ASSERT_TRUE(pumpUntil([&] { return controller->isExecuting(); }));
    }

    template <typename W>
    W* place(W* view)
    {
        while (QLayoutItem* item = layout_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        layout_->addWidget(view);
        QCoreApplication::sendPostedEvents();
        return view;
    }

    static QStringList shownToasts(ToastType type)
    {
        QStringList messages;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (const Toast* toast : top->findChildren<Toast*>())
                if (toast->type() == type)
                    messages << toast->message();
        return messages;
    }

    // A time of today, local.
    static QDateTime today(const QString& hhmmss)
    {
        return QDateTime::fromString(QStringLiteral("2025-03-01T") + hhmmss + QStringLiteral("+08:00"), Qt::ISODate)
            .toLocalTime();
    }

    std::unique_ptr<ThemedFrame> frame_;
    QVBoxLayout* layout_ = nullptr;
};

} // namespace mofan::test
