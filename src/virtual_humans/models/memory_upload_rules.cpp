/*
 * Holds the accepted upload extensions and helpers that work on a file's size and name alone,
 * without opening the file.
 */
#include "virtual_humans/models/memory_upload_rules.h"

namespace mofan {

const QStringList& memoryUploadExtensions()
{
    static const QStringList extensions = {"txt", "markdown", "mdx", "pdf", "html", "xlsx",
                                           "xls", "docx",     "csv", "md",  "htm"};
    return extensions;
}

// The unit is chosen before rounding: 1536 gives "1.5 KB", while 1048575, one byte short of 1 MiB,
// gives "1024.0 KB".
QString formatMemoryFileSize(std::int64_t bytes)
{
    constexpr std::int64_t kKiB = 1024;
    constexpr std::int64_t kMiB = 1024 * 1024;
    if (bytes < kKiB)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < kMiB)
        return QString::number(double(bytes) / kKiB, 'f', 1) + QStringLiteral(" KB");
    return QString::number(double(bytes) / kMiB, 'f', 1) + QStringLiteral(" MB");
}

MemoryFileKind memoryFileKind(const QString& fileName)
{
    // Without a dot lastIndexOf() gives -1, so mid(0) takes the whole name and a file called "pdf"
    // counts as a PDF.
    const QString extension = fileName.mid(fileName.lastIndexOf(QLatin1Char('.')) + 1).toLower();
    if (extension == QLatin1String("pdf"))
        return MemoryFileKind::pdf;
    if (extension == QLatin1String("doc") || extension == QLatin1String("docx"))
        return MemoryFileKind::document;
    if (extension == QLatin1String("txt"))
        return MemoryFileKind::text;
    if (extension == QLatin1String("xls") || extension == QLatin1String("xlsx"))
        return MemoryFileKind::spreadsheet;
    if (extension == QLatin1String("csv"))
        return MemoryFileKind::table;
    return MemoryFileKind::other;
}

MemoryFileNameParts splitMemoryFileName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Covers both no dot (-1) and a leading dot (0). In each case prefix plus suffix gives back
    // the full name; "notes." splits into "notes" and ".".
    if (dot <= 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

} // namespace mofan
