#pragma once
// The addresses the media cards show and send: the host a source chip names,
// and the Referer a picture host expects of a video thumbnail.
#include <QString>

namespace mofan {

// The host of a URL text; the text itself when it cannot be read as a URL.
QString urlHost(const QString& address);

// The origin of a URL text: scheme, "://", host and, when the URL names a
// port other than the scheme's own (80 for http, 443 for https), ":" and the
// port. The text itself when it cannot be read as a URL or has no origin (no
// scheme, a scheme other than http and https, or no host).
QString refererFor(const QString& address);

} // namespace mofan
