#pragma once
// "导出 PDF" and "导出 Word": a signed copy of the document goes through its
// markdown text to a file the user chooses. A one-shot whose only outcome is
// a toast, so it has no state holder: the file name is asked here, the rest
// is document_export's.
#include "platform/editor/model/editor_document.h"
#include "workspace/services/document_export.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace mofan {

// What callers show when exportDocument throws.
inline constexpr const char kExportFailedMessage[] = "导出失败，请稍后重试！";

// The path to write to for a proposed file name; empty when the user cancels.
using SaveTargetChooser = std::function<QCoro::Task<QString>(QString fileName)>;

// Exports the document; the one on screen keeps its own picture addresses.
// Completes when the file is written and its toast shown, or at once when the
// user cancels the save dialog. A refused Word export shows "导出失败：" and the
// server's message and writes nothing; every other failure is thrown.
QCoro::Task<> exportDocument(QWidget* context, const EditorDocument& document, ExportFileType type, QString title,
                             SaveTargetChooser chooseTarget = {});

} // namespace mofan
