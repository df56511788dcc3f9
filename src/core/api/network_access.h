#pragma once
// The app's one QNetworkAccessManager, created on first use on the GUI thread.
#include <QNetworkRequest>

class QNetworkAccessManager;
class QUrl;

namespace mofan {

class NetworkAccess {
public:
    static QNetworkAccessManager& manager();

    // A request for a download outside the API (start-up files, images): it
    // carries none of the user's credentials, neither the cookies the manager
    // keeps nor HTTP authentication it remembers, and its reply's cookies are
    // not kept.
    static QNetworkRequest credentialFreeRequest(const QUrl& url);
};

} // namespace mofan
