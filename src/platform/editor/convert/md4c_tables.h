#pragma once
// Markdown tables as md4c 0.4 reads them. md4c takes a delimiter row only with
// three dashes or more a cell, and a table only where a block begins, while
// the document's markdown form (and GitHub's) writes "|-|-|" right under the
// text before it. For md4c's eyes only: such a row under a row of cells gets
// its dashes widened, and the row of cells a blank line before it when text
// stands right above it at the same depth. Lines inside fenced code stay as
// they are.
#include <QString>

namespace mofan {

QString tablesReadableByMd4c(const QString& markdown);

} // namespace mofan
