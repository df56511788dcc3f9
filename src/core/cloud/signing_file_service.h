#pragma once
// How the app's cache manager fetches a file: a bare object key of the app's
// bucket is signed first, a full address is fetched as it is.
#include "core/cloud/request_headers.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

struct FetchedFile {
    QByteArray body;
    int statusCode = 0;
    qint64 contentLength = 0;
    QByteArray contentType;
    QString requestAddress; // the address or key asked for, never the signed one
    QDateTime receivedAt;
};

class SigningFileService {
public:
    // Prints the address (without its query) to the console; a key that cannot
    // be signed is logged and fetched unsigned. The request carries the
    // headers given and nothing of the user's. Gives a reply of status 200;
    // throws HttpStatusError for any other status ("Failed to load file: ..."),
    // TransportError when no reply arrives or its body broke off.
    QCoro::Task<FetchedFile> get(QString address, RequestHeaders headers = {}) const;
};

} // namespace mofan
