#pragma once
// The application updater. The update feed's address is set at every launch;
// a check reads the feed and compares its newest release with the installed
// version. This platform has no installer of its own: a newer version is
// offered through its download address, which goes to the system browser
// (http and https addresses only). Nothing downloaded is run by the app.
#include "records/record.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QUrl;

namespace mofan {

struct UpdateCheck {
    QString installedVersion;
    QString latestVersion; // the feed's newest release; empty when it names none
    QString downloadUrl;
    bool newerAvailable = false;
};
MOFAN_RECORD(UpdateCheck, installedVersion, latestVersion, downloadUrl, newerAvailable)

class AppUpdater {
public:
    // Hands an address to the system browser; false when it could not.
    using OpenUrl = std::function<bool(const QUrl&)>;

    static AppUpdater& instance();

    void setFeedUrl(const QString& url) { feedUrl_ = url; }
    const QString& feedUrl() const { return feedUrl_; }

    // Installed by the shell; tests put in one that only records.
    void setOpenUrl(OpenUrl open) { openUrl_ = std::move(open); }

    // Reads the feed now. Throws when there is no feed address, no HTTP
    // reply, a status other than 200 or no appcast.
    QCoro::Task<UpdateCheck> checkForUpdates();

    // Opens a download address in the browser. Throws, and opens nothing,
    // when the address is not http or https with a host or nothing can open it.
    void openDownload(const QString& address);

private:
    QString feedUrl_;
    OpenUrl openUrl_;
};

// Asks the updater to check the feed now.
QCoro::Task<UpdateCheck> triggerUpdateCheck();

// The user menu's "check for updates": `onChecked` gets the outcome; an
// error is logged as "Trigger update failed: " and the error.
QCoro::Task<> checkForUpdateNow(std::function<void(const UpdateCheck&)> onChecked);

// "Update now": opens `downloadUrl` in the browser; without one, checks the
// feed first and opens the newer release's address (nothing when the feed has
// none newer). An error is logged as "Trigger update failed: " and the error.
QCoro::Task<> downloadUpdate(QString downloadUrl);

} // namespace mofan
