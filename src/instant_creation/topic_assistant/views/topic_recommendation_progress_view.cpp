/*
 * Shows a running request on two stacked pages: a bare spinner until something has arrived, then a
 * scrolling column with a footer pinned below it. setProgress() takes the whole list and the whole
 * reasoning text on each call, picks the page, creates, updates or removes the reasoning panel and
 * ends in placeGaps(). That method decides which spacers and sections are visible from the basis,
 * thinking_ and hasTopics_, so those have to be current before it runs. refreshBasis() takes the
 * same last step when only the choices changed.
 */
#include "instant_creation/topic_assistant/views/topic_recommendation_progress_view.h"

#include "instant_creation/topic_assistant/views/recommendation_sections.h"
#include "instant_creation/topic_assistant/views/thinking_panel.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/layout/horizontal_divider.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kProgressViewPadding = spaceStep::kXl;
constexpr int kProgressSpinnerSize = 32;
constexpr double kProgressSpinnerStroke = 3;
constexpr int kProgressFooterSpinnerSize = 14;
constexpr double kProgressFooterSpinnerStroke = 2;
constexpr int kProgressWaitingGap = spaceStep::kLg;
constexpr int kProgressFooterPadding = spaceStep::kMd;

// Made without a parent; the layout it is added to passes it to the widget that the layout belongs
// to.
GeneralText* progressNote(const QString& text, double size)
{
    return new GeneralText(GeneralText::Params{.text = text,
                                               .fontSize = size,
                                               .textAlign = Qt::AlignHCenter,
                                               .colorOf = secondaryTextColor});
}

} // namespace

TopicRecommendationProgressView::TopicRecommendationProgressView(std::shared_ptr<CreationInputController> controller,
                                                                 std::function<void(const RecommendedTopic&)> onChoose,
                                                                 QWidget* parent)
    : QWidget(parent), controller_(std::move(controller))
{
    setObjectName(QStringLiteral("topicRecommendationProgressView"));
    pages_ = new QStackedLayout(this);

    waiting_ = new QWidget;
    waiting_->setObjectName(QStringLiteral("topicProgressWaiting"));
    auto* waitingColumn = new QVBoxLayout(waiting_);
    waitingColumn->addStretch(1);
    waitingColumn->addWidget(new LoadingSpinner(kProgressSpinnerSize, {}, kProgressSpinnerStroke), 0,
                             Qt::AlignHCenter);
    waitingColumn->addSpacing(kProgressWaitingGap);
    waitingColumn->addWidget(progressNote(kWaiting, typeStep::kBody));
    waitingColumn->addStretch(1);
    // The first page added to a stacked layout becomes the current one, so a new view is waiting
    // until setProgress() says otherwise.
    pages_->addWidget(waiting_);

    progress_ = new QWidget;
    auto* progressColumn = new QVBoxLayout(progress_);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    progressColumn->setSpacing(0);
    content_ = new QWidget;
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(kProgressViewPadding, kProgressViewPadding, kProgressViewPadding,
                               kProgressViewPadding);
    // The layout adds no spacing of its own. The distances come from the two gap widgets, so a
    // hidden section leaves no empty strip behind.
    column->setSpacing(0);
    basis_ = new RecommendationBasisSection(controller_, content_);
    column->addWidget(basis_);
    thinkingGap_ = new QWidget(content_);
    thinkingGap_->setFixedHeight(kThinkingGap);
    column->addWidget(thinkingGap_);
    topicsGap_ = new QWidget(content_);
    topicsGap_->setFixedHeight(kTopicsGap);
    column->addWidget(topicsGap_);
    topics_ = new RecommendedTopicsSection(std::move(onChoose), content_);
    column->addWidget(topics_);
    column->addStretch(1);
    // The scroll area takes all the spare height, and the footer, outside it, stays in sight while
    // the topics scroll.
    progressColumn->addWidget(plainScrollArea(content_), 1);

    footer_ = new QWidget;
    footer_->setObjectName(QStringLiteral("topicProgressFooter"));
    auto* footerColumn = new QVBoxLayout(footer_);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(0);
    footerColumn->addWidget(new HorizontalDivider);
    auto* footerRow = new QHBoxLayout;
    footerRow->setContentsMargins(0, kProgressFooterPadding, 0, kProgressFooterPadding);
    footerRow->setSpacing(spaceStep::kSm);
    footerRow->addStretch(1);
    footerRow->addWidget(new LoadingSpinner(kProgressFooterSpinnerSize, {}, kProgressFooterSpinnerStroke));
    footerRow->addWidget(progressNote(kMoreComing, typeStep::kBodySmall), 0, Qt::AlignVCenter);
    footerRow->addStretch(1);
    // Until this call the row belongs to no widget; adding it gives its spinner and note footer_
    // as their parent, so they hide with it.
    footerColumn->addLayout(footerRow);
    progressColumn->addWidget(footer_);
    pages_->addWidget(progress_);
}

bool TopicRecommendationProgressView::isWaiting() const
{
    return pages_->currentWidget() == waiting_;
}

void TopicRecommendationProgressView::setProgress(const QList<RecommendedTopic>& topics,
                                           const Nullable<QString>& thinkingText, bool isStreaming)
{
    // Null and empty differ here: an empty but non-null reasoning text already leaves the waiting
    // page, although no reasoning panel is made for it below. The early return leaves the hidden
    // page as it was; the next call with content brings it up to date.
    if (topics.isEmpty() && thinkingText.isNull()) {
        pages_->setCurrentWidget(waiting_);
        return;
    }
    pages_->setCurrentWidget(progress_);
    basis_->refresh();
    const bool hasThinking = thinkingText.hasValue() && !thinkingText->isEmpty();
    if (!hasThinking) {
        // Deleting the widget also takes it out of the layout, and deleting null does nothing. The
        // pointer has to be cleared because placeGaps() and the next call test it.
        delete thinking_;
        thinking_ = nullptr;
    } else if (thinking_) {
        // Keeps whether the user folded it.
        thinking_->setText(*thinkingText);
    } else {
        thinking_ = new ThinkingPanel(ThinkingPanel::kTitle, *thinkingText, true, true, content_);
        auto* column = static_cast<QVBoxLayout*>(content_->layout());
        // Placed by looking up the spacer rather than by a fixed index. The column holds basis 0,
        // thinking gap 1, topics gap 2, so the panel goes in at 2 and the topics gap moves to 3.
        column->insertWidget(column->indexOf(thinkingGap_) + 1, thinking_);
    }
    // Remembered because refreshBasis() runs placeGaps() without having the list.
    hasTopics_ = !topics.isEmpty();
    topics_->setTopics(topics);
    footer_->setVisible(isStreaming);
    placeGaps();
}

void TopicRecommendationProgressView::refreshBasis()
{
    // Nothing is lost by skipping: setProgress() refreshes the basis whenever it shows the other
    // page.
    if (isWaiting())
        return;
    basis_->refresh();
    placeGaps();
}

void TopicRecommendationProgressView::placeGaps()
{
    // A gap is needed only between two things that are shown. Basis, reasoning and topics together
    // use both gaps, 16 and 20 px; basis and topics use only the 20 px one; topics alone use none,
    // and reasoning alone uses none.
    const bool hasBasis = basis_->applies();
    thinkingGap_->setVisible(thinking_ && hasBasis);
    topics_->setVisible(hasTopics_);
    topicsGap_->setVisible(hasTopics_ && (hasBasis || thinking_));
}

} // namespace mofan
