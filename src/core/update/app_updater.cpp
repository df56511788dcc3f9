/*
 * Checks an update feed for a newer release and hands its download address to a browser function
 * installed from outside. A check takes the installed version from the platform, fetches and
 * parses the feed, and compares the two versions. The single AppUpdater instance holds the feed
 * address and the browser function, and each must be set before the step that uses it.
 * AppUpdater's methods throw on failure, whereas checkForUpdateNow and downloadUpdate catch and
 * log.
 */
#include "core/update/app_updater.h"

#include "core/api/network_access.h"
#include "core/api/receive_http_reply.h"
#include "core/api/transport_error.h"
#include "core/logging/log.h"
#include "core/logging/log_text.h"
#include "core/platform/platform_info.h"
#include "core/update/update_feed.h"

#include <QNetworkAccessManager>
#include <QUrl>

#include <stdexcept>

namespace mofan {

namespace {

const QString kUpdateFailedPrefix = QStringLiteral("Trigger update failed: ");

// The reply of the feed, or why there is none. The messages name no address:
// a download address may carry a signature.
QCoro::Task<HttpReply> fetchUpdateFeed(QUrl feed)
{
    HttpReply reply;
    try {
        reply = co_await receiveHttpReply(NetworkAccess::manager().get(NetworkAccess::credentialFreeRequest(feed)));
    } catch (const TransportError& error) {
        throw std::runtime_error(std::string("The update feed could not be reached: ") + error.what());
    }
    if (reply.status != 200)
        throw std::runtime_error("The update feed answered HTTP " + std::to_string(reply.status));
    // Checked apart from the status, because a reply can begin with 200 and still end before its
    // body is whole.
    if (!reply.complete)
        throw std::runtime_error("The update feed's reply broke off");
    co_return reply;
}

} // namespace

AppUpdater& AppUpdater::instance()
{
    static AppUpdater updater;
    return updater;
}

QCoro::Task<UpdateCheck> AppUpdater::checkForUpdates()
{
    if (feedUrl_.isEmpty())
        throw std::runtime_error("The update feed address is not set");
    // Copied before the first co_await, so a setFeedUrl call during the wait does not change the
    // address of a running check.
    const QUrl feed(feedUrl_);
    const PackageInfo package = co_await PlatformInfo::packageInfo();
    const HttpReply reply = co_await fetchUpdateFeed(feed);
    const Option<FeedRelease> newest = newestFeedRelease(reply.body);
    UpdateCheck check;
    check.installedVersion = package.version;
    if (newest) {
        check.latestVersion = newest->version;
        check.downloadUrl = newest->downloadUrl;
        // Only a strictly newer release counts: 1.10.0 in the feed against 1.9.2 installed gives
        // true, 2.0 against 2.0.0 compares equal and gives false.
        check.newerAvailable = compareVersions(newest->version, package.version) > 0;
    }
    co_return check;
}

void AppUpdater::openDownload(const QString& address)
{
    // StrictMode makes a malformed address invalid instead of repairing it. The checks run on the
    // same QUrl that is handed on, so what was checked is what gets opened.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        throw std::runtime_error("Refused to open the download address: only http and https addresses are opened"
                                 + (scheme.isEmpty() ? std::string() : " (this one is " + scheme.toStdString() + ")"));
    if (!openUrl_)
        throw std::runtime_error("No browser to open the download address");
    if (!openUrl_(url))
        throw std::runtime_error("The browser did not open the download address");
}

QCoro::Task<UpdateCheck> triggerUpdateCheck()
{
    co_return co_await AppUpdater::instance().checkForUpdates();
}

// The callback is taken by value so that it lives in the coroutine's frame across the wait.
QCoro::Task<> checkForUpdateNow(std::function<void(const UpdateCheck&)> onChecked)
{
    try {
        // onChecked runs inside the try as well, so an exception it throws is logged like a failed
        // check.
        const UpdateCheck check = co_await triggerUpdateCheck();
        if (onChecked)
            onChecked(check);
    } catch (...) {
        logError(kUpdateFailedPrefix + describeException(std::current_exception()));
    }
}

QCoro::Task<> downloadUpdate(QString downloadUrl)
{
    try {
        QString address = downloadUrl;
        if (address.isEmpty()) {
            const UpdateCheck check = co_await triggerUpdateCheck();
            // Decided by newerAvailable and not by downloadUrl, which is filled even when the
            // feed's newest release is the installed one.
            if (!check.newerAvailable) {
                logInfo(QStringLiteral("[AppUpdater] The update feed has no newer version than ") + check.installedVersion);
                co_return;
            }
            address = check.downloadUrl;
        }
        AppUpdater::instance().openDownload(address);
    } catch (...) {
        logError(kUpdateFailedPrefix + describeException(std::current_exception()));
    }
}

} // namespace mofan
