#pragma once
// The notification views in a shown window, over a real notification cubit
// that talks to the loopback server.
#include "notifications/notifications_test_env.h"
#include "notifications/services/notification_service.h"
#include "notifications/state/notification_cubit.h"

#include "kit/feedback/toast.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"

#include <QTest>
#include <QWidget>

namespace mofan::test {

class NotificationsViewEnv : public NotificationsTestEnv {
protected:
    static constexpr QSize kWindowSize{1000, 700};

    void SetUp() override
    {
        NotificationsTestEnv::SetUp();
        window_->resize(kWindowSize);
        showActive(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override
    {
        window_.reset();
        processPendingEvents();
        cubit_->close();
    }

    // Runs until the cubit and every request it started are done.
    void settle()
    {
        ASSERT_TRUE(pumpUntil([&] { return cubit_.use_count() <= owners_; }));
        processPendingEvents();
    }

    QStringList visibleToasts() const
    {
        QStringList out;
        for (auto* toast : window_->findChildren<Toast*>())
            if (toast->isVisible())
                out << toast->message();
        return out;
    }

    template <class W>
    W* shown() const
    {
        for (W* w : window_->findChildren<W*>())
            if (w->isVisible())
                return w;
        return nullptr;
    }

    // Hosts the theme, as the root view does.
    std::unique_ptr<ThemedFrame> window_ = std::make_unique<ThemedFrame>();
    std::shared_ptr<NotificationCubit> cubit_ =
        std::make_shared<NotificationCubit>(std::make_shared<NotificationService>());
    // Holders of the cubit while nothing runs (the test, and views that keep it).
    long owners_ = 1;
};

} // namespace mofan::test
