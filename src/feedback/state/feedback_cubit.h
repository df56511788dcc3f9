#pragma once
// Holds the feedback form's unsent input (FeedbackFormState) for as long as
// the feedback page lives; the form dialog reports every change as an event.
#include "core/state/bloc.h"
#include "feedback/models/feedback_form_state.h"

#include <variant>

namespace mofan {

struct FeedbackTitleChanged {
    QString title;
};
MOFAN_RECORD(FeedbackTitleChanged, title)

struct FeedbackContentChanged {
    QString content;
};
MOFAN_RECORD(FeedbackContentChanged, content)

struct FeedbackImagesChanged {
    QList<UploadedImageInfo> images;
};
MOFAN_RECORD(FeedbackImagesChanged, images)

struct FeedbackFormReset {};
MOFAN_RECORD(FeedbackFormReset)

using FeedbackEvent = std::variant<FeedbackTitleChanged, FeedbackContentChanged, FeedbackImagesChanged, FeedbackFormReset>;

class FeedbackCubit : public Bloc<FeedbackEvent, FeedbackFormState> {
public:
    FeedbackCubit();
};

} // namespace mofan
