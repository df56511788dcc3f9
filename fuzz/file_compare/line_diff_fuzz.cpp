// The diff engine and the walk into line tables on any two texts (split at
// the first NUL byte, else in half): the parts spell both texts, and each
// table holds one item per code unit of its text, both ending at one line.
#include "file_compare/models/line_diff.h"
#include "platform/diff/diff_engine.h"
#include "support/fuzz_check.h"

using namespace mofan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::quietQtMessages();
    const std::string_view input = fuzz::text(data, size);
    std::size_t split = input.find('\0');
    const bool separated = split != std::string_view::npos;
    if (!separated)
        split = size / 2;
    const std::string_view leftBytes = input.substr(0, split);
    const std::string_view rightBytes = input.substr(separated ? split + 1 : split);
    const QString left = QString::fromUtf8(leftBytes.data(), qsizetype(leftBytes.size()));
    const QString right = QString::fromUtf8(rightBytes.data(), qsizetype(rightBytes.size()));

    // A short time-out keeps runs quick; past it the result is coarser, not shorter.
    static const DiffEngine engine(0.02);
    QList<DiffPart> parts = engine.diffMain(left, right, true);
    engine.cleanupSemantic(parts);
    QString spelledLeft;
    QString spelledRight;
    // The clean-up's overlap step can leave an empty edit, as the reference
    // does; the walk reads it as nothing.
    for (const DiffPart& part : parts) {
        if (part.operation != DiffOperation::insert)
            spelledLeft += part.text;
        if (part.operation != DiffOperation::delete_)
            spelledRight += part.text;
    }
    FUZZ_CHECK(spelledLeft == left);
    FUZZ_CHECK(spelledRight == right);

    const auto [leftLines, rightLines] = buildLineTables(parts);
    FUZZ_CHECK(leftLines.lastLineNumber() == rightLines.lastLineNumber());
    for (const auto& [table, text] : {std::pair {&leftLines, &left}, std::pair {&rightLines, &right}}) {
        qsizetype characters = 0;
        qsizetype lineStarts = 0;
        for (int n = 1; n <= table->lastLineNumber(); ++n)
            for (const DiffLineItem& item : table->line(n)) {
                characters += item.hasText() ? 1 : 0;
                lineStarts += !item.hasText() && !item.isPadding() ? 1 : 0;
            }
        FUZZ_CHECK(lineStarts == text->count(u'\n'));
        FUZZ_CHECK(characters == text->size() - lineStarts);
    }
    return 0;
}
