#pragma once
// The feedback form: title, content (at most 500 characters) and up to five
// images, with cancel and submit. Every change goes to the FeedbackCubit at
// once, so closing the form keeps the input for the next opening. Submit
// refuses blank content with a toast; otherwise it hands the input to
// `onSubmit`, empties the form state and closes.
#include "feedback/models/feedback_form_state.h"
#include "kit/forms/publish_image_sources.h"

#include <QCoro/QCoroTask>

#include <QFrame>

#include <functional>
#include <memory>

namespace mofan {

class AppTextField;
class FeedbackCubit;
class GeneralButton;
class PublishImagePicker;
class TooltipIconButton;

class FeedbackFormDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;
    static constexpr int kWindowMargin = 100; // kept from the window's top and bottom
    static constexpr int kMaxContentLength = 500;

    FeedbackFormDialog(std::shared_ptr<FeedbackCubit> cubit, PublishImageSources images,
                       std::function<void(FeedbackFormState)> onSubmit, QWidget* parent = nullptr);

    AppTextField* titleField() const { return title_; }
    AppTextField* contentField() const { return content_; }
    PublishImagePicker* imagePicker() const { return picker_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* submitButton() const { return submit_; }
    TooltipIconButton* closeButton() const { return close_; }

    // The size it was given for the window it is shown in.
    QSize sizeHint() const override { return maximumSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void submit();

    std::shared_ptr<FeedbackCubit> cubit_;
    std::function<void(FeedbackFormState)> onSubmit_;
    // The dialog's own copy of the images, reported whole at every change.
    std::shared_ptr<QList<UploadedImageInfo>> images_;
    AppTextField* title_ = nullptr;
    AppTextField* content_ = nullptr;
    PublishImagePicker* picker_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* submit_ = nullptr;
    TooltipIconButton* close_ = nullptr;
};

// Shows the form over the window of `context`; completes when it closes.
QCoro::Task<> showFeedbackForm(std::shared_ptr<FeedbackCubit> cubit, PublishImageSources images,
                               std::function<void(FeedbackFormState)> onSubmit, QWidget* context);

} // namespace mofan
