/*
 * Keeps the form's input by answering each change event with an altered copy of the whole state,
 * so editing one field leaves the other two as they were.
 */
#include "feedback/state/feedback_cubit.h"

namespace mofan {

FeedbackCubit::FeedbackCubit() : Bloc(FeedbackFormState {})
{
    on<FeedbackTitleChanged>([this](const FeedbackTitleChanged& e) {
        FeedbackFormState next = state();
        next.title = e.title;
        emit(next);
    });
    on<FeedbackContentChanged>([this](const FeedbackContentChanged& e) {
        FeedbackFormState next = state();
        next.content = e.content;
        emit(next);
    });
    on<FeedbackImagesChanged>([this](const FeedbackImagesChanged& e) {
        FeedbackFormState next = state();
        next.images = e.images;
        emit(next);
    });
    // Clears title, content and images in one step.
    on<FeedbackFormReset>([this](const FeedbackFormReset&) { emit(FeedbackFormState {}); });
}

} // namespace mofan
