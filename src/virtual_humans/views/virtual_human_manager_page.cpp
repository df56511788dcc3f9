/*
 * Shows one of three pages in a stack, a spinner, a message or the panes with the grid and a
 * detail view, according to the bloc's state. State changes, taps on the grid and switches of edit
 * mode all end in render(), which picks the page and, for the panes, updates the grid and then the
 * detail. Edit mode is held by the page and not by the bloc, so the detail shown depends on both.
 * The page closes the bloc when it is destroyed.
 */
#include "virtual_humans/views/virtual_human_manager_page.h"

#include "virtual_humans/state/virtual_human_list_bloc.h"
#include "virtual_humans/views/virtual_human_create_form.h"
#include "virtual_humans/views/virtual_human_detail_view.h"
#include "virtual_humans/views/virtual_human_edit_form.h"
#include "virtual_humans/views/virtual_human_generation_view.h"
#include "virtual_humans/views/virtual_human_grid.h"

#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/layout/centred_box.h"
#include "kit/layout/vertical_gap.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kSpinnerSize = 36;
constexpr double kSpinnerStroke = 4;
constexpr int kGapAboveRetry = spaceStep::kSmMd;
constexpr double kManagerPageHintFontSize = typeStep::kSubtitle;
constexpr double kMessageFontSize = typeStep::kBody;
constexpr int kMessageMaxWidth = 480;

const QString& hintText()
{
    static const QString text = QStringLiteral("请选择一个虚拟身份，或点击下方添加新身份");
    return text;
}


} // namespace

VirtualHumanManagerPage::VirtualHumanManagerPage(std::shared_ptr<VirtualHumanListBloc> bloc, MemoryScreenParts memory,
                                                 QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), memory_(std::move(memory))
{
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);

    loadingPage_ = centredBox(new LoadingSpinner(kSpinnerSize, QColor(), kSpinnerStroke));
    loadingPage_->setObjectName(QStringLiteral("loading"));
    stack_->addWidget(loadingPage_);

    auto* messageColumn = new QWidget;
    messageColumn->setMaximumWidth(kMessageMaxWidth);
    auto* column = new QVBoxLayout(messageColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    GeneralText::Params messageParams;
    messageParams.fontSize = kMessageFontSize;
    messageParams.textAlign = Qt::AlignHCenter;
    message_ = new GeneralText(std::move(messageParams));
    message_->setObjectName(QStringLiteral("pageMessage"));
    column->addWidget(message_);
    column->addWidget(new VerticalGap(kGapAboveRetry));
    GeneralButton::Params retryParams;
    retryParams.text = QStringLiteral("Retry");
    retryParams.onPressed = [this] { bloc_->add(AIVirtualHumanEventInit{}); };
    retry_ = new GeneralButton(std::move(retryParams));
    retry_->setObjectName(QStringLiteral("retry"));
    column->addWidget(retry_, 0, Qt::AlignHCenter);
    messagePage_ = centredBox(messageColumn);
    stack_->addWidget(messagePage_);

    // The stack, message and retry button must exist before this first render, which may use them
    // all; the grid is built on demand.
    render(bloc_->state());
    subscription_ = bloc_->listen([this](const AIVirtualHumanState& state) { render(state); });
}

VirtualHumanManagerPage::~VirtualHumanManagerPage()
{
    // Cancelling first keeps a state emitted during the close from rendering into a page that is
    // being destroyed. The child views are deleted only afterwards, by QWidget, so a detail view
    // that holds the bloc finds it closed.
    subscription_.cancel();
    bloc_->close();
}

VirtualHumanManagerPage* VirtualHumanManagerPage::of(QWidget* widget)
{
    // The search starts at the widget itself, so a page passed in returns itself; null gives
    // nullptr.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* page = qobject_cast<VirtualHumanManagerPage*>(w))
            return page;
    return nullptr;
}

bool VirtualHumanManagerPage::showsSpinner() const
{
    return stack_->currentWidget() == loadingPage_;
}

void VirtualHumanManagerPage::render(const AIVirtualHumanState& state)
{
    // The order sets the priority: loading hides an earlier error, and an error hides the list. An
    // empty list shows the message in place of the panes, so the two fixed cards appear only along
    // with at least one persona.
    if (state.isLoading) {
        showContent(Content::loading);
    } else if (state.hasError) {
        message_->setText(QStringLiteral("Error: ") + state.errorMessage.valueOr(QString()));
        showContent(Content::failed);
    } else if (state.virtualHumans.isEmpty()) {
        message_->setText(QStringLiteral("没有可用的虚拟人"));
        showContent(Content::empty);
    } else {
        // This has to come first, because it creates the grid and the detail pane that the next
        // calls use.
        showContent(Content::shown);
        grid_->setVirtualHumans(state.virtualHumans);
        grid_->setSelectedIndex(state.selectedIndex);
        renderDetail(state);
    }
}

void VirtualHumanManagerPage::showContent(Content content)
{
    // Dropping the panes also deletes the detail view inside them, so its pointer, key and record
    // are cleared together; otherwise renderDetail() could take the gone view for current. The
    // edit flag is kept, so a valid index brings the edit form back after a reload. Deletion is
    // deferred because a tap inside the panes can lead here.
    if (content != Content::shown && panes_) {
        // The panes are built anew when the page comes back to them.
        stack_->removeWidget(panes_);
        panes_->deleteLater();
        panes_ = nullptr;
        grid_ = nullptr;
        detailPane_ = nullptr;
        detail_ = nullptr;
        detailKey_.reset();
        detailRecord_.reset();
    }
    switch (content) {
    case Content::loading:
        stack_->setCurrentWidget(loadingPage_);
        return;
    case Content::failed:
    case Content::empty:
        // Failure and the empty list share one page, and the retry button is offered only for
        // failure.
        retry_->setVisible(content == Content::failed);
        stack_->setCurrentWidget(messagePage_);
        return;
    case Content::shown:
        break;
    }
    if (!panes_) {
        panes_ = new QWidget;
        panes_->setObjectName(QStringLiteral("panes"));
        auto* row = new QHBoxLayout(panes_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        grid_ = new VirtualHumanGrid([this](int index) { select(index); }, panes_);
        row->addWidget(grid_, kGridStretch);
        detailPane_ = new QWidget(panes_);
        auto* pane = new QVBoxLayout(detailPane_);
        pane->setContentsMargins(0, 0, 0, 0);
        row->addWidget(detailPane_, kDetailStretch);
        stack_->addWidget(panes_);
    }
    stack_->setCurrentWidget(panes_);
}

void VirtualHumanManagerPage::renderDetail(const AIVirtualHumanState& state)
{
    const int index = state.selectedIndex;
    const bool valid = index >= 0 && index < state.virtualHumans.size();
    // The key holds what decides the kind of view. With 5 personas, index 2 in edit mode gives {2,
    // true}, while index 9 falls back to {kHint, false}; negative indexes pass unchanged and never
    // count as editing.
    const DetailKey key{valid || index < 0 ? index : AIVirtualHumanState::kHint, valid && editing_};
    std::optional<VirtualHuman> record;
    if (valid)
        record = state.virtualHumans[index];
    // An unchanged key and record keep the present view, and with it text typed into a form or a
    // generation in progress. A changed record at the same index does replace the view, including
    // an open edit form.
    if (detail_ && detailKey_ == key && detailRecord_ == record)
        return;

    QWidget* next = nullptr;
    if (valid && !editing_) {
        next = new VirtualHumanDetailView(*record, bloc_, memory_, [this] { setEditing(true); });
    } else if (valid) {
        next = new VirtualHumanEditForm(*record, index, [this] { setEditing(false); });
    } else if (index == AIVirtualHumanState::kCreateForm) {
        next = new VirtualHumanCreateForm;
    } else if (index == AIVirtualHumanState::kGenerationView) {
        next = new VirtualHumanGenerationView;
    } else {
        // Reached by an index past the end of the list and by negative ones other than the create
        // and generation values.
        GeneralText::Params hint;
        hint.text = hintText();
        hint.fontSize = kManagerPageHintFontSize;
        hint.textAlign = Qt::AlignHCenter;
        auto* text = new GeneralText(std::move(hint));
        text->setObjectName(QStringLiteral("detailHint"));
        next = centredBox(text);
    }
    // The request to switch may come from a button of the old view itself, so it is deleted later,
    // once its handler has returned. Hiding it now takes it out of the layout's space until then.
    if (detail_) {
        detail_->hide();
        detail_->deleteLater();
    }
    detail_ = next;
    detailPane_->layout()->addWidget(detail_);
    detailKey_ = key;
    detailRecord_ = record;
}

void VirtualHumanManagerPage::select(int index)
{
    // Cleared before the event is added, so that a render triggered by the bloc already sees it. A
    // tap on the persona being edited thus changes the key from {2, true} to {2, false} and
    // returns to its detail view.
    editing_ = false;
    bloc_->add(AIVirtualHumanEventSetSelectedIndex{index});
    // The edit flag is not part of the bloc's state, so its change is rendered here without
    // relying on the listener. A repeated render with nothing changed leaves the detail view as it
    // is.
    render(bloc_->state());
}

void VirtualHumanManagerPage::setEditing(bool editing)
{
    editing_ = editing;
    render(bloc_->state());
}

} // namespace mofan
