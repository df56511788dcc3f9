#pragma once
// The app's one QNetworkAccessManager, created on first use on the GUI thread.
class QNetworkAccessManager;

namespace mofan {

class NetworkAccess {
public:
    static QNetworkAccessManager& manager();
};

} // namespace mofan
