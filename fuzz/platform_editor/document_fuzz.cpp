// The stored document form: any text reads as a document or gives
// DocumentFormatError; a document read writes a text that reads back to the
// same text, and every block's text has a length an offset can reach.
#include "platform/editor/model/editor_document.h"
#include "records/json_parse.h"
#include "support/fuzz_check.h"

using namespace mofan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::text(data, size);
    // Read straight from the text, and the slower way from a Json value: the
    // same document or the same error.
    std::optional<EditorDocument> document;
    std::string error;
    try {
        document.emplace(readEditorDocumentText(text));
    } catch (const DocumentFormatError& e) {
        error = e.what();
    }
    try {
        const Json value = parseJsonText(text);
        try {
            const EditorDocument fromValue = readEditorDocument(value);
            FUZZ_CHECK(document);
            // Read from text, a block's text comes from the parsed text
            // (before anything else of the block is read): the same text.
            const Node* a = &document->root();
            const Node* b = &fromValue.root();
            for (; a && b; a = a->nextInDocumentOrder(), b = b->nextInDocumentOrder()) {
                const auto textA = a->delta();
                const auto textB = b->delta();
                FUZZ_CHECK(!textA == !textB && (!textA || *textA == *textB));
            }
            FUZZ_CHECK(!a && !b);
            FUZZ_CHECK(writeEditorDocument(*document).dump() == writeEditorDocument(fromValue).dump());
        } catch (const DocumentFormatError& e) {
            FUZZ_CHECK(!document && error == e.what());
        }
    } catch (const JsonParseError&) {
        FUZZ_CHECK(!document);
    }
    if (!document)
        return 0;
    const std::string written = writeEditorDocument(*document).dump();
    const EditorDocument again = readEditorDocumentText(written);
    FUZZ_CHECK(writeEditorDocument(again).dump() == written);
    (void)isDocumentEmpty(*document);
    for (const Node* node = &document->root(); node; node = node->nextInDocumentOrder()) {
        if (const auto text = node->delta()) {
            FUZZ_CHECK(text->length() >= 0 && text->baseLength() >= 0);
            FUZZ_CHECK(text->slice(0).length() <= text->length());
        }
    }
    const EditorDocument copy = document->copy();
    FUZZ_CHECK(writeEditorDocument(copy).dump() == written);
    return 0;
}
