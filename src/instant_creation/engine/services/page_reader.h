#pragma once
// Reads the text of a web page through the outside page-reading service: a
// GET of the service's base address followed by the page's full address
// answers with the page's readable text. The request carries none of the
// server API's headers nor the user's credentials. Nothing here throws: a
// page that cannot be read is logged and gives nothing.
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class Clock;

class PageReader {
public:
    static constexpr qint64 kTimeoutMs = 8000;

    // baseUrl: the service's address (the environment file's
    // PAGE_READER_BASE_URL); empty when none is set, and then no page is read.
    PageReader(QString baseUrl, std::shared_ptr<Clock> clock);

    const QString& baseUrl() const { return baseUrl_; }

    // The page's text when the service answers 200 with UTF-8 text within
    // 8 seconds; otherwise nothing. An address that is no http(s) address is
    // not sent.
    QCoro::Task<std::optional<QString>> readPageText(QString url) const;

private:
    QString baseUrl_;
    std::shared_ptr<Clock> clock_;
};

} // namespace mofan
