#pragma once
// The "__NS_sig3" signature of a Kuaishou creator request, asked of the
// outside signing service (core/sites/signing_service.h) for the request's
// exact JSON body text. Only a digest of the text leaves the app.
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

// The signature of the body text: the one remembered for the same text, else
// the service's "signature" (remembered when not empty; the last 256 are
// kept, and all are forgotten when the service's setting changes). The
// service's answer is logged at debug level; any failure is logged and gives
// the empty text. Never throws.
QCoro::Task<QString> requestKuaishouSignature(QString text);

} // namespace mofan
