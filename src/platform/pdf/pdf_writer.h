#pragma once
// Lays out PDF elements on pages and writes the PDF file. Needs no widgets and
// no GUI thread: a worker thread can draw while the window stays responsive.
#include "platform/pdf/pdf_elements.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace mofan {

// Adds a TrueType file to the font database once and gives its family name.
// Throws std::runtime_error when the file cannot be read as a font.
QString loadPdfFont(const QString& file);

// The PDF file of the elements flowed over pages of the given format. Throws
// std::runtime_error when the writer fails.
QByteArray writePdf(const std::vector<PdfElement>& content, const PdfPageFormat& page = {});

// Text printed where a picture cannot be decoded.
QString undecodablePictureText(const QByteArray& bytes);

} // namespace mofan
