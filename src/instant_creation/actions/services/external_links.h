#pragma once
// Opening the links of AI text and of a studio task's cards in the system's
// browser, and the local-file check of the agent list's icons. Only http and
// https addresses with a host are opened (kit/links): a text from the AI or
// the server must not start a local program or open a local file.
#include <QString>

#include <qcoro/qcorotask.h>

#include <stdexcept>

namespace mofan {

inline const QString kLinkOpenFailedPrefix = QStringLiteral("无法打开链接: ");

// A link that could not be opened: "无法打开链接: " and the link.
class LinkOpenError : public std::runtime_error {
public:
    explicit LinkOpenError(const QString& link);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Opens the link in the browser; throws LinkOpenError when it is no openable
// web address or the platform cannot open it.
QCoro::Task<> openExternalLink(QString link);

// The same for a card's link, with every failure ignored.
QCoro::Task<> openArtifactLink(QString link);

// True when a file (not a folder) exists at the path.
bool localFileExists(const QString& path);

} // namespace mofan
