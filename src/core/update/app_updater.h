#pragma once
// The application updater: reads the update feed and, when asked to check,
// downloads and offers a new version itself. The feed address is set at every
// launch. The platform's updater is installed as the check handler; without
// one (this platform has none) a check fails with an error.
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace mofan {

class AppUpdater {
public:
    using CheckHandler = std::function<QCoro::Task<>(QString feedUrl)>;

    static AppUpdater& instance();

    void setFeedUrl(const QString& url) { feedUrl_ = url; }
    const QString& feedUrl() const { return feedUrl_; }

    void setCheckHandler(CheckHandler handler) { checkHandler_ = std::move(handler); }

    // Asks the updater to check the feed now.
    QCoro::Task<> checkForUpdates();

private:
    QString feedUrl_;
    CheckHandler checkHandler_;
};

// Asks the updater to check the feed now.
QCoro::Task<> triggerUpdateCheck();

// The user menu's "check for updates": an error is logged as
// "Trigger update failed: " and the error.
QCoro::Task<> checkForUpdateNow();

} // namespace mofan
