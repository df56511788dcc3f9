/*
 * Lists the feedback already sent and lets the user write a new entry or delete one. The
 * constructor lays out the header, the caption row and a stack of empty state and scrolling rows,
 * draws the list cubit's state once and then subscribes to it. User actions start coroutines that
 * call the cubit and leave the rows alone; the rows are redrawn only through the subscription. The
 * page can be destroyed while a coroutine is suspended, so code running after a wait relies on a
 * QPointer to the page or on its own shared reference to the cubit.
 */
#include "feedback/views/feedback_page.h"

#include "core/state/run_detached.h"
#include "feedback/state/feedback_cubit.h"
#include "feedback/state/feedback_list_cubit.h"
#include "feedback/views/feedback_form_dialog.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/i18n/localization.h"
#include "kit/layout/vertical_gap.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kHeaderHeight = 60;
constexpr int kHeaderPadding = spaceStep::kSmMd;
constexpr double kFeedbackPageTitleFontSize = typeStep::kHeadline;
constexpr int kNewButtonWidth = 100;
constexpr int kSidePadding = spaceStep::kXl;
constexpr int kHeadHeight = 40;
constexpr double kHeadFontSize = typeStep::kBody;
constexpr int kHeadFontWeight = 500;
constexpr int kRowHeight = 80;
constexpr double kCellFontSize = typeStep::kBody;
constexpr int kTextCellPadding = spaceStep::kSmMd;
constexpr int kBottomGap = spaceStep::kXl;
constexpr int kEmptyPictureSize = 240;
constexpr int kEmptyGap = spaceStep::kXs;
constexpr double kEmptyFontSize = typeStep::kSubtitle;
const QString kEmptyPicture = QStringLiteral("assets/images/empty_states/empty-states-4.png");

// Five equal columns; the title and content ones start 10 in.
enum class Column { number, title, content, time, actions };

// The box takes part in the row's stretch in place of the child, so the child's alignment and
// padding stay inside its own column. The box becomes the child's parent and gets a parent itself
// when it is added to a row.
QWidget* cell(QWidget* child, Column column)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    const bool text = column == Column::title || column == Column::content;
    layout->setContentsMargins(text ? kTextCellPadding : 0, 0, 0, 0);
    layout->addWidget(child, text ? 1 : 0, text ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    return box;
}

// Used for the caption row and the data rows alike: the same side margins and no spacing are what
// keep their columns in line without a shared grid.
QHBoxLayout* columns(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    layout->setSpacing(0);
    return layout;
}

// Equal stretch gives the five cells equal widths as long as none needs more than its share.
void addCell(QHBoxLayout* row, QWidget* child, Column column)
{
    row->addWidget(cell(child, column), 1);
}

} // namespace

// The parameters are moved into the members here, so the body has to read `list_`, because `list`
// is empty by then.
FeedbackPage::FeedbackPage(std::shared_ptr<FeedbackCubit> cubit, std::shared_ptr<FeedbackListCubit> list,
                           PublishImageSources images, QWidget* parent)
    : QWidget(parent), cubit_(std::move(cubit)), list_(std::move(list)), images_(std::move(images))
{
    setObjectName(QStringLiteral("feedbackPage"));
    const AppTheme& theme = themeOf(this);
    const ColorScheme scheme = theme.colorScheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, kBottomGap);
    column->setSpacing(0);

    auto* header = new QWidget;
    // The 60 is the room for the content; the padding above and below is added to it, 60 + 2 * 10
    // = 80.
    header->setFixedHeight(kHeaderHeight + 2 * kHeaderPadding);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(kHeaderPadding, kHeaderPadding, kHeaderPadding, kHeaderPadding);
    headerRow->setSpacing(kHeaderPadding);
    headerRow->addWidget(new GeneralText({.text = i18n("menuAppHeader.feedback"), .fontSize = kFeedbackPageTitleFontSize,
                                          .textAlign = Qt::AlignCenter, .maxLines = 1}),
                         1, Qt::AlignVCenter);
    GeneralButton::Params add;
    add.size = ButtonSize::medium;
    add.type = ButtonType::info;
    add.width = kNewButtonWidth;
    add.backgroundColor = scheme.primary;
    add.text = i18n("feedback.new");
    // The button sits inside the page and is destroyed with it, so the plain `this` is enough
    // here.
    add.onPressed = [this] { runDetached(openForm()); };
    new_ = new GeneralButton(std::move(add));
    headerRow->addWidget(new_, 0, Qt::AlignVCenter);
    column->addWidget(header);

    auto* head = new QWidget;
    head->setObjectName(QStringLiteral("feedbackTableHead"));
    head->setFixedHeight(kHeadHeight);
    // On the page's own surface colour, which follows the theme.
    QHBoxLayout* headRow = columns(head);
    // In the order of Column, because the loop uses one number as index and as column. `actions`
    // has to stay the last value, as it ends the loop.
    const char* captions[] = {"feedback.list.headers.index", "feedback.list.headers.title",
                              "feedback.list.headers.content", "feedback.list.headers.time",
                              "feedback.list.headers.action"};
    for (int c = 0; c <= static_cast<int>(Column::actions); ++c)
        addCell(headRow,
                new GeneralText({.text = i18n(captions[c]), .fontSize = kHeadFontSize,
                                 .fontWeight = kHeadFontWeight, .maxLines = 1}),
                static_cast<Column>(c));
    column->addWidget(head);

    auto* body = new QWidget;
    // The order of adding matters: the empty state is index 0 and the scroll area index 1, and
    // renderRows switches by these numbers.
    auto* stack = new QStackedLayout(body);
    empty_ = new QWidget;
    auto* emptyColumn = new QVBoxLayout(empty_);
    // This stretch and the equal one at the end keep the picture and its text in the vertical
    // middle.
    emptyColumn->addStretch(1);
    auto* picture = new QLabel;
    picture->setFixedSize(kEmptyPictureSize, kEmptyPictureSize);
    picture->setPixmap(QPixmap(kEmptyPicture).scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(picture, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(new VerticalGap(kEmptyGap));
    emptyColumn->addWidget(new GeneralText({.text = QStringLiteral("👂你的意见对我们很重要！"),
                                            .fontSize = kEmptyFontSize, .maxLines = 1}),
                           0, Qt::AlignHCenter);
    emptyColumn->addWidget(new VerticalGap(kEmptyGap));
    emptyColumn->addStretch(1);
    stack->addWidget(empty_);

    table_ = new QWidget;
    rows_ = new QVBoxLayout(table_);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    // Takes up the height the rows leave free, so they gather at the top. It has to stay the last
    // item, because renderRows inserts just before it.
    rows_->addStretch(1);
    stack->addWidget(plainScrollArea(table_, Qt::Vertical));
    column->addWidget(body, 1);
    // Draws what the cubit holds already, so either the rows or the empty state is chosen before
    // the first change arrives.
    renderRows();
    QPointer<FeedbackPage> self(this);
    subscription_ = list_->listen([self](const FeedbackListState&) {
        if (self)
            self->renderRows();
    });
}

FeedbackPage::~FeedbackPage()
{
    // Cancelled before close(), so that nothing the closing sets off can redraw a page being
    // destroyed; the listener's QPointer is not cleared until the base class destructor runs.
    subscription_.cancel();
    list_->close();
}

// The reference leads into the cubit's state and is no copy, so don't keep it across a wait or a
// change of the list.
const QList<FeedbackItem>& FeedbackPage::items() const
{
    return list_->state().items;
}

// Rows count from 0. With three rows, 0 to 2 give a button, while -1 and 3 give null.
GeneralButton* FeedbackPage::deleteButton(int row) const
{
    return row >= 0 && row < deleteButtons_.size() ? deleteButtons_[row] : nullptr;
}

void FeedbackPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event comes each time the page reappears; the flag lets only the first one load. It
    // is set before the load starts, so a second show during the load does not start another.
    if (loadedOnce_)
        return;
    loadedOnce_ = true;
    runDetached(loadFeedbackList());
}

QCoro::Task<> FeedbackPage::loadFeedbackList()
{
    // The local reference keeps the cubit alive until the load ends, even if the page is gone by
    // then; no member is touched after the wait.
    const std::shared_ptr<FeedbackListCubit> list = list_;
    co_await list->load();
}

// Rebuilds all rows from the state instead of comparing old and new. The old ones go through
// deleteLater because a widget in them may still be handling an event when the list changes.
void FeedbackPage::renderRows()
{
    for (QWidget* row : rowViews_)
        row->deleteLater();
    rowViews_.clear();
    // rowView fills this list again, one button per row, so it is emptied together with the rows;
    // otherwise row numbers would lead to buttons of deleted rows.
    deleteButtons_.clear();
    for (const FeedbackItem& item : items()) {
        QWidget* row = rowView(item);
        // Old rows stay in the layout until the event loop deletes them, and new ones go in after
        // them. With two old rows and the stretch, count() is 3 and the first new row gets index
        // 2, just before the stretch.
        rows_->insertWidget(rows_->count() - 1, row);
        rowViews_.append(row);
    }
    // The stack is no member; it is reached as the layout of the widget that holds `empty_`. The
    // cast holds only while `empty_` sits directly in that stack.
    static_cast<QStackedLayout*>(empty_->parentWidget()->layout())
        ->setCurrentIndex(items().isEmpty() ? 0 : 1);
}

// Also appends the row's button to `deleteButtons_`, so it has to be called once per row and in
// the order shown.
QWidget* FeedbackPage::rowView(const FeedbackItem& item)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("feedbackRow"));
    row->setFixedHeight(kRowHeight);
    QHBoxLayout* layout = columns(row);
    addCell(layout, new GeneralText({.text = item.index, .fontSize = kCellFontSize, .maxLines = 1}), Column::number);
    for (const auto& [text, column] : {std::pair(item.title, Column::title), std::pair(item.content, Column::content)}) {
        auto* shown = new GeneralText({.text = text, .fontSize = kCellFontSize, .maxLines = 1,
                                       .overflow = GeneralText::Overflow::ellipsis});
        // The whole text shows when the pointer rests on the cut one.
        addCell(layout, new HoverTooltip(text, shown), column);
    }
    addCell(layout, new GeneralText({.text = item.createdAt, .fontSize = kCellFontSize, .maxLines = 1}), Column::time);
    GeneralButton::Params remove;
    remove.size = ButtonSize::medium; // its label is 14
    remove.type = ButtonType::text;
    remove.text = i18n("feedback.list.btnDelete");
    // Copied, because `item` refers to state that may have been replaced by the time of the click.
    // Going by id and not by row number keeps the choice right when the list has changed
    // meanwhile.
    const QString id = item.id;
    remove.onPressed = [this, id] { runDetached(confirmDelete(id)); };
    auto* button = new GeneralButton(std::move(remove));
    deleteButtons_.append(button);
    addCell(layout, button, Column::actions);
    return row;
}

QCoro::Task<> FeedbackPage::openForm()
{
    const QPointer<FeedbackPage> self(this);
    // A copy to move from, so the page keeps its own sources for the next opening.
    PublishImageSources images = images_;
    // The sending runs detached, so the form does not wait for it to close. The QPointer makes a
    // submit do nothing once the page is gone.
    std::function<void(FeedbackFormState)> onSubmit = [self](FeedbackFormState form) {
        if (self)
            runDetached(self->send(std::move(form)));
    };
    co_await showFeedbackForm(cubit_, std::move(images), std::move(onSubmit), this);
}

QCoro::Task<> FeedbackPage::send(FeedbackFormState form)
{
    const QPointer<FeedbackPage> self(this);
    const std::shared_ptr<FeedbackListCubit> list = list_;
    const FeedbackSendOutcome outcome = co_await list->send(form);
    // Anything but `accepted` gives the same message, and only while the page is there to show it.
    if (outcome != FeedbackSendOutcome::accepted && self)
        showErrorToast(self, i18n("feedback.form.submitFailed"));
}

// The id is taken by value so that it lives in the coroutine for as long as the question is open.
QCoro::Task<> FeedbackPage::confirmDelete(QString id)
{
    const QPointer<FeedbackPage> self(this);
    DecisionDialog::Params question;
    question.title = i18n("feedback.list.deleteDialog.title");
    question.message = i18n("feedback.list.deleteDialog.content");
    question.cancelText = i18n("feedback.list.deleteDialog.cancel");
    question.confirmText = i18n("feedback.list.deleteDialog.ok");
    question.destructive = true;
    question.titleFontSize = 16;
    question.barrierDismissible = false;
    const bool confirmed = co_await showDecisionDialog(std::move(question), this);
    // `self` is checked before any member is used again, since the page may have gone while the
    // question was open.
    if (!confirmed || !self)
        co_return;
    const std::shared_ptr<FeedbackListCubit> list = self->list_;
    co_await list->remove(id);
}

} // namespace mofan
