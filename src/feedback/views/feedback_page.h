#pragma once
// The feedback page: a header with "feedback.new", then a table of every
// feedback sent (number, title, content, time, delete) or, with none, an
// empty state. The list is loaded when the page is first shown and after
// every send and delete (FeedbackListCubit).
#include "feedback/models/feedback_form_state.h"
#include "feedback/models/feedback_item.h"
#include "kit/forms/publish_image_sources.h"
#include "records/broadcast.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace mofan {

class FeedbackCubit;
class FeedbackListCubit;
class GeneralButton;

class FeedbackPage : public QWidget {
    Q_OBJECT
public:
    // `cubit` holds the form's input, `list` the entries (closed with the
    // page); the form's images come from `images`.
    FeedbackPage(std::shared_ptr<FeedbackCubit> cubit, std::shared_ptr<FeedbackListCubit> list,
                 PublishImageSources images, QWidget* parent = nullptr);
    ~FeedbackPage() override;

    const QList<FeedbackItem>& items() const;
    GeneralButton* newButton() const { return new_; }
    QWidget* emptyState() const { return empty_; }
    // The rows as shown, in order.
    QList<QWidget*> rowViews() const { return rowViews_; }
    // The delete button of row i.
    GeneralButton* deleteButton(int row) const;

    QCoro::Task<> loadFeedbackList();
    QCoro::Task<> openForm();
    QCoro::Task<> confirmDelete(QString id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> send(FeedbackFormState form);
    void renderRows();
    QWidget* rowView(const FeedbackItem& item);

    std::shared_ptr<FeedbackCubit> cubit_;
    std::shared_ptr<FeedbackListCubit> list_;
    PublishImageSources images_;
    Subscription subscription_;
    bool loadedOnce_ = false;
    GeneralButton* new_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* table_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QList<QWidget*> rowViews_;
    QList<GeneralButton*> deleteButtons_;
};

} // namespace mofan
