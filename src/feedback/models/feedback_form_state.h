#pragma once
// The unsent input of the feedback form: it outlives the dialog, so closing
// the form without sending keeps what was typed.
#include "core/images/uploaded_image_info.h"
#include "records/record.h"

#include <QList>
#include <QString>

namespace mofan {

struct FeedbackFormState {
    QString title;
    QString content;
    QList<UploadedImageInfo> images;
};
MOFAN_RECORD(FeedbackFormState, title, content, images)

} // namespace mofan
