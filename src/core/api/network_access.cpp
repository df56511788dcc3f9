#include "core/api/network_access.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

namespace mofan {

QNetworkAccessManager& NetworkAccess::manager()
{
    // Owned by the application object so it goes before the event loop does.
    static QNetworkAccessManager* manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

} // namespace mofan
