#pragma once
// Opening web addresses with the system's browser. Only http and https
// addresses with a host are handed to the platform: a text from a document or
// a server must not start a local program or open a local file.
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

namespace mofan {

// Whether the address is http or https with a host.
bool isOpenableWebAddress(const QUrl& url);

// Opens the text as an address in the browser; a text that is no openable
// web address, or that the platform cannot open, prints "无法打开链接: " and
// the text to the console. Nothing is shown to the user.
QCoro::Task<> openLinkInBrowser(QString text);

// The link chip's tap: the text read leniently, opened when it is an
// openable web address; anything else is ignored quietly.
QCoro::Task<> openLinkLeniently(QString text);

} // namespace mofan
