#include "platform/pdf/pdf_document.h"

#include "platform/pdf/pdf_writer.h"

#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>
#include <stdexcept>
#include <utility>

namespace mofan {

namespace {

// The writer's outcome; its error crosses the thread as text because
// QtConcurrent would wrap a plain exception into an anonymous one.
struct WriteOutcome {
    QByteArray bytes;
    QString error;
};

WriteOutcome writeOnWorker(const std::vector<PdfElement>& content, const PdfPageFormat& page)
{
    WriteOutcome outcome;
    try {
        outcome.bytes = writePdf(content, page);
    } catch (const std::exception& e) {
        outcome.error = QString::fromUtf8(e.what());
    }
    return outcome;
}

} // namespace

QCoro::Task<QByteArray> PdfDocument::save() const
{
    // Copies for the worker: the caller may drop this document meanwhile.
    auto future = QtConcurrent::run(writeOnWorker, content, page);
    WriteOutcome outcome = co_await future;
    if (!outcome.error.isEmpty())
        throw std::runtime_error(outcome.error.toStdString());
    co_return std::move(outcome.bytes);
}

} // namespace mofan
