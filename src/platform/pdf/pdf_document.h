#pragma once
// A laid-out-later PDF: its elements and page format. Saving lays it out and
// writes it on a worker thread.
#include "platform/pdf/pdf_elements.h"

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include <vector>

namespace mofan {

struct PdfDocument {
    std::vector<PdfElement> content;
    PdfPageFormat page;

    // The PDF file's bytes; throws std::runtime_error when the writer fails.
    QCoro::Task<QByteArray> save() const;
};

} // namespace mofan
