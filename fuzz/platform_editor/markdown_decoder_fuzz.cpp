// Imported or AI-written markdown: any bytes must give a document or the
// decoder's own error, and the document must encode again.
#include "platform/editor/convert/conversion_error.h"
#include "platform/editor/convert/document_markdown_encoder.h"
#include "platform/editor/convert/markdown_document_decoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString markdown = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const mofan::Document document = mofan::decodeMarkdownDocument(markdown);
        (void)mofan::encodeDocumentMarkdown(document);
        (void)document.toJson().dump();
    } catch (const mofan::ConversionError&) {
    }
    return 0;
}
