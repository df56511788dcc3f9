#pragma once
// What exporting a document needs apart from the screen: the file name, the
// signed copy of its picture addresses, the PDF drawn locally with the export
// fonts and the Word file the server makes from markdown.
#include "core/result/result.h"
#include "platform/editor/model/editor_document.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

enum class ExportFileType { pdf, word };

inline constexpr const char kExportWordPath[] = "/api/v1/export-markdown-to-word";
inline constexpr qint64 kSignedImageSeconds = 600;

// "pdf" or "docx".
QString exportFileExtension(ExportFileType type);

// The title's ASCII letters and digits and CJK characters (U+4E00 to U+9FA5)
// in order, at most 20 of them.
QString exportFileName(const QString& title);

// The address through which export fetches a picture. An address on the
// user's storage domain is signed for its path (host, query and fragment play
// no part); a bare object key is signed as it is; any other address stays as
// it is, so no foreign picture is fetched with the user's credentials.
QCoro::Task<QString> signedImageUrl(QString address);

// Replaces the url of every image block (at any depth) by signedImageUrl of it.
QCoro::Task<> signDocumentImageUrls(EditorDocument& document);

// The PDF of the markdown text: both export fonts made present (downloaded
// once into the fonts folder) and loaded, then drawn off the GUI thread.
QCoro::Task<QByteArray> renderMarkdownPdf(QString markdown);

// The server's Word file of the markdown text; a refusal is the left side.
// Throws when nobody is signed in, no reply arrives or its data is no Base64
// text.
QCoro::Task<Result<QByteArray>> fetchWordFile(QString markdown);

// The markdown of a copy of the document whose picture addresses are signed;
// the document given keeps its own.
QCoro::Task<QString> exportMarkdown(const EditorDocument& document);

// Writes the export of the markdown to `path`, replacing the file only once
// it is complete: the PDF drawn here, or the server's Word file. A refused
// Word export is the left side and writes nothing; every other failure throws.
QCoro::Task<Result<bool>> writeDocumentExport(QString markdown, ExportFileType type, QString path);

} // namespace mofan
