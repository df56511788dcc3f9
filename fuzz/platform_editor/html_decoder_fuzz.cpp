// Pasted HTML: any bytes must give a document or the decoder's own error, and
// the document must encode again.
#include "platform/editor/convert/conversion_error.h"
#include "platform/editor/convert/document_html_encoder.h"
#include "platform/editor/convert/html_document_decoder.h"
#include "platform/editor/model/document.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const mofan::Document document = mofan::decodeHtmlDocument(html);
        (void)mofan::encodeDocumentHtml(document);
        (void)document.toJson().dump();
    } catch (const mofan::ConversionError&) {
    }
    return 0;
}
