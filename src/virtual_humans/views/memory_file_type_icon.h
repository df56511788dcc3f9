#pragma once
// The icon of a memory file's type, by its name's extension (see
// memoryFileKind): PDF, document, text, spreadsheet, table or any file, each
// in a colour of its own.
#include "virtual_humans/models/memory_upload_rules.h"

class QWidget;

namespace mofan {

class SvgIcon;

SvgIcon* memoryFileTypeIcon(const QString& fileName, int size, const QWidget* context);

// The Material code point drawn for a kind.
int memoryFileKindGlyph(MemoryFileKind kind);

} // namespace mofan
