#pragma once
// Markdown drawn as a PDF: markdown to HTML (CommonMark with tables and
// strikethrough), the HTML parsed, and its elements walked into the PDF
// writer's layout elements with the style rules of exported documents.
// Pictures are fetched one after another during the conversion; one that
// cannot be fetched or decoded prints its error in its place.
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_elements.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mofan {

class MarkdownPdfConverter {
public:
    // Font family names: the default font and the fonts tried, in order, for
    // characters it lacks.
    MarkdownPdfConverter(QString defaultFont, QStringList fontFallback);

    QCoro::Task<PdfDocument> convertMarkdownToPdf(QString markdown) const;

    // Where picture requests for "https" addresses go instead of their own
    // scheme, host and port (tests: the loopback server); empty for the real host.
    void setHttpsOriginOverride(QString origin) { httpsOriginOverride_ = std::move(origin); }

    // The HTML the markdown becomes, with "+" of security tokens escaped.
    static QString markdownToHtml(const QString& markdown);
    // The elements of an HTML text, pictures still unfetched; their sources
    // are added to pictureSources in document order.
    std::vector<PdfElement> buildPdfWidgets(const QString& html, std::vector<QString>* pictureSources = nullptr) const;

    PdfTextStyle defaultStyle() const;

    struct StyleAttribute {
        PdfTextStyle style;
        std::optional<PdfAlign> align;
    };
    // The text style and alignment a paragraph's style attribute gives.
    StyleAttribute styleAttributeTextStyle(const QString& styleText) const;

private:
    QString defaultFont_;
    QStringList fontFallback_;
    QString httpsOriginOverride_;
};

} // namespace mofan
