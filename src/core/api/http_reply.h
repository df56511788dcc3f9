#pragma once
// What the envelope rules look at of one HTTP reply.
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace mofan {

struct HttpReply {
    int status = 0;
    QString reasonPhrase; // the status line's text ("OK", "Not Found"), may be empty
    QByteArray body;
    QByteArray contentType; // the reply's Content-Type header, may be empty
    QByteArray contentEncoding; // the reply's Content-Encoding header, may be empty
    QUrl url;               // the request URL
    bool complete = true;   // false when the connection broke off after the headers

    // The body as text in the character set the Content-Type names;
    // "application/json" without one is UTF-8; otherwise Latin-1.
    QString bodyText() const;
};

} // namespace mofan
