#pragma once
// What the memory upload accepts: files of at most 15 MiB with one of eleven
// extensions, pasted texts of at most as many UTF-16 code units.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace mofan {

inline constexpr std::int64_t kMemoryUploadLimit = 15 * 1024 * 1024;

// "txt", "markdown", "mdx", "pdf", "html", "xlsx", "xls", "docx", "csv", "md", "htm".
const QStringList& memoryUploadExtensions();

// "1023 B", "2.0 KB", "1.0 MB": bytes below 1024, kibibytes below 1 MiB, then
// mebibytes, with one decimal.
QString formatMemoryFileSize(std::int64_t bytes);

// The kind of a file by the lower-cased text after the last "." of its name
// (the whole name without one).
enum class MemoryFileKind { pdf, document, text, spreadsheet, table, other };
MemoryFileKind memoryFileKind(const QString& fileName);

// A name split for renaming: the editable prefix and the kept suffix. The
// suffix is the last "." and what follows it when that dot is not the first
// character ("a.final.pdf" -> "a.final" + ".pdf"); otherwise the whole name
// is the prefix (".bashrc", "README").
struct MemoryFileNameParts {
    QString prefix;
    QString suffix;
};
MemoryFileNameParts splitMemoryFileName(const QString& name);

} // namespace mofan
