#pragma once
// What a row of the file list carries while it is dragged: the file record
// itself (so the slots receive the very record, not a copy) under a private
// MIME type. Drags from outside the window never carry it and are refused.
#include "file_compare/models/diff_file_info.h"

#include <QMimeData>

class QDropEvent;

namespace mofan {

class DiffFileMimeData : public QMimeData {
    Q_OBJECT
public:
    static constexpr const char* kMimeType = "application/x-mofan-diff-file";

    explicit DiffFileMimeData(Ref<DiffFileInfo> file);
    const Ref<DiffFileInfo>& file() const { return file_; }

private:
    Ref<DiffFileInfo> file_;
};

// The file a drag event carries when it comes from a row of a file list of
// this process; empty for anything else (text, files or our type from another
// application, whose data never is this class).
Ref<DiffFileInfo> draggedDiffFile(const QDropEvent* event);

} // namespace mofan
