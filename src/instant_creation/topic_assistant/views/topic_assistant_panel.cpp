/*
 * Turns the controller's recommendation state into one current child view. Each change the
 * controller reports runs refresh(), which takes the state, swaps the view if its kind differs and
 * then hands the data to the view that is current. The actions given to the views go to the shared
 * controller, not to the panel, so a tap comes back here only as a state change. shown_ and view_
 * have to change together, because the casts in refresh() rely on shown_ for the view's real type.
 */
#include "instant_creation/topic_assistant/views/topic_assistant_panel.h"

#include "instant_creation/topic_assistant/views/topic_recommendation_config_view.h"
#include "instant_creation/topic_assistant/views/topic_recommendation_error_view.h"
#include "instant_creation/topic_assistant/views/topic_recommendation_progress_view.h"
#include "instant_creation/topic_assistant/views/topic_recommendation_result_view.h"

#include "instant_creation/topics/state/creation_input_controller.h"

#include "kit/painters/paint_raised_card.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kAssistantPanelShadowRoom = 2;
constexpr int kAssistantPanelElevation = 2;

TopicAssistantPanel::Shown shownFor(const TopicRecommendationState& state)
{
    switch (state.status) {
    case TopicRecommendationStatus::initial:
        return TopicAssistantPanel::Shown::configuration;
    case TopicRecommendationStatus::loading:
    case TopicRecommendationStatus::streaming:
        return TopicAssistantPanel::Shown::progress;
    case TopicRecommendationStatus::completed:
        return state.topics.isEmpty() ? TopicAssistantPanel::Shown::configuration : TopicAssistantPanel::Shown::result;
    // Leaves the switch for the shared return below. Without a default case a compiler can warn
    // about a status that has no case, and such a status would show the error view.
    case TopicRecommendationStatus::error:
        break;
    }
    return TopicAssistantPanel::Shown::error;
}

} // namespace

TopicAssistantPanel::TopicAssistantPanel(std::shared_ptr<CreationInputController> controller,
                                         std::function<void()> onClose, int maxHeight, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), onClose_(std::move(onClose))
{
    setObjectName(QStringLiteral("topicAssistantPanel"));
    // A click gives the panel keyboard focus, which lets keyPressEvent() receive Escape.
    setFocusPolicy(Qt::ClickFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kAssistantPanelShadowRoom, 0, kAssistantPanelShadowRoom, kAssistantPanelShadowRoom);
    setMaxHeight(maxHeight);
    subscription_ = controller_->listen([this] { refresh(); });
    // Builds the first view without waiting for a change. It adds to the layout, so the column has
    // to exist by now.
    refresh();
}

void TopicAssistantPanel::setMaxHeight(int maxHeight)
{
    // The height is fixed, not just capped: 400 gives 400 px, while 80 gives 120.
    setFixedHeight(std::max(kMinHeight, maxHeight));
}

void TopicAssistantPanel::refresh()
{
    const TopicRecommendationState state = controller_->topicRecommendationState();
    const Shown next = shownFor(state);
    // Compared before shown_ is overwritten. The null test matters on the first call: shown_
    // already starts as configuration, so an initial state would otherwise count as unchanged and
    // no view would be made.
    const bool replace = !view_ || next != shown_;
    shown_ = next;
    // Captures the controller rather than the panel, so the callback shares ownership of what it
    // calls and does not depend on the panel's lifetime.
    const auto choose = [controller = controller_](const RecommendedTopic& topic) {
        controller->applyRecommendedTopic(topic);
    };
    if (replace) {
        if (view_) {
            // Later: the tap that led here may still be running in it.
            view_->hide();
            view_->deleteLater();
        }
        switch (shown_) {
        case Shown::configuration:
            view_ = new TopicRecommendationConfigView(
                controller_, [controller = controller_](bool deep) { controller->requestTopicRecommendations(deep); },
                this);
            break;
        case Shown::progress:
            view_ = new TopicRecommendationProgressView(controller_, choose, this);
            break;
        case Shown::result:
            view_ = new TopicRecommendationResultView(controller_, choose, this);
            break;
        case Shown::error:
            view_ = new TopicRecommendationErrorView(state.error.valueOr(TopicRecommendationError{}),
                                                     [controller = controller_] { controller->clearTopicRecommendation(); },
                                                     this);
            break;
        }
        // The old view may still be in the layout until the event loop deletes it; being hidden,
        // it takes no room beside the new one.
        layout()->addWidget(view_);
        // A child made after its parent became visible is not shown along with it, so it is shown
        // here. In a visible panel this also delivers the result view's show event before
        // setResult() below.
        view_->show();
    }
    switch (shown_) {
    case Shown::configuration:
        // A new configuration view has already refreshed itself in its constructor.
        if (!replace)
            static_cast<TopicRecommendationConfigView*>(view_.data())->refresh();
        break;
    case Shown::progress:
        // While the status is still loading the last argument is false, so the footer about
        // further topics stays hidden.
        static_cast<TopicRecommendationProgressView*>(view_.data())
            ->setProgress(state.topics, state.thinkingText, state.status == TopicRecommendationStatus::streaming);
        break;
    case Shown::result:
        static_cast<TopicRecommendationResultView*>(view_.data())->setResult(state.topics, state.thinkingText);
        break;
    case Shown::error:
        static_cast<TopicRecommendationErrorView*>(view_.data())
            ->setError(state.error.valueOr(TopicRecommendationError{}));
        break;
    }
}

void TopicAssistantPanel::keyPressEvent(QKeyEvent* event)
{
    // Without a close callback Escape is treated like other keys and goes to the base class, which
    // normally leaves it for the parent widget.
    if (event->key() == Qt::Key_Escape && onClose_) {
        onClose_();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TopicAssistantPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Uses the same insets as the layout margins, so the view lies exactly on the card and the
    // shadow has room at the sides and below. A 300 x 200 panel gets a 296 x 198 card starting at
    // x = 2, y = 0.
    const QRectF card = QRectF(rect()).adjusted(kAssistantPanelShadowRoom, 0, -kAssistantPanelShadowRoom,
                                                -kAssistantPanelShadowRoom);
    paintRaisedCard(painter, card, kRadius, kAssistantPanelElevation, themeOf(this));
}

} // namespace mofan
