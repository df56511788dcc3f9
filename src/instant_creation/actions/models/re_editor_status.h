#pragma once
// The flags of the re-editor of a creation's text that its save and restore
// read and set; the re-editor shows them.
#include "records/record.h"

#include <QString>

namespace mofan {

struct ReEditorStatus {
    // The document differs from the last saved content.
    bool isModified = false;
    // A save or restore request runs.
    bool isSaving = false;
    // The JSON text of the document as last saved through this editor.
    QString savedContent;
};
MOFAN_RECORD(ReEditorStatus, isModified, isSaving, savedContent)

} // namespace mofan
