#include "file_compare/views/diff_file_mime_data.h"

#include <QDropEvent>

namespace mofan {

DiffFileMimeData::DiffFileMimeData(Ref<DiffFileInfo> file) : file_(std::move(file))
{
    // The name only marks the format; the record travels in the object.
    setData(QString::fromLatin1(kMimeType), file_ ? file_->name.toUtf8() : QByteArray());
}

Ref<DiffFileInfo> draggedDiffFile(const QDropEvent* event)
{
    const auto* data = qobject_cast<const DiffFileMimeData*>(event->mimeData());
    if (!data || !data->hasFormat(QString::fromLatin1(DiffFileMimeData::kMimeType)))
        return {};
    return data->file();
}

} // namespace mofan
