#pragma once
// One POST whose reply is read as a stream of blocks (see StreamBlockSplitter).
// Nothing is sent until the generator is first awaited. Destroying the
// generator aborts the request. A status other than 200, a transport error or
// bytes that are not UTF-8 end the stream after one debug log line; the reader
// never sees an error, only a shorter stream.
#include <QByteArray>
#include <QNetworkRequest>
#include <QString>

#include <qcoro/qcoroasyncgenerator.h>

namespace mofan {

QCoro::AsyncGenerator<QString> streamedPost(QNetworkRequest request, QByteArray body);

} // namespace mofan
