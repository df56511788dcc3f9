/*
 * Shows the status of the topic recommendation as a bar of icon, title, spinner and close button.
 * The constructor creates every part once and then listens to the shared controller; each notice
 * runs refresh(), which reads the status again and switches visibility and title without making
 * new widgets. The bar keeps no status of its own. Colours are taken from the theme in
 * paintEvent().
 */
#include "instant_creation/topic_assistant/views/topic_assistant_header.h"

#include "instant_creation/topics/state/creation_input_controller.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/hover/circle_icon_button.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/rounded_corners_path.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

namespace {

constexpr int kAssistantHeaderHeight = 48;
constexpr int kAssistantHeaderPaddingX = spaceStep::kXl;
constexpr int kAssistantHeaderIconSize = 20;
constexpr int kAssistantHeaderCloseSize = 28;
constexpr int kAssistantHeaderCloseIconSize = 18;
constexpr double kAssistantHeaderFill = 0.1;

} // namespace

QString TopicAssistantHeader::titleFor(TopicRecommendationStatus status)
{
    switch (status) {
    case TopicRecommendationStatus::initial:
        return kInitialTitle;
    case TopicRecommendationStatus::loading:
        return kLoadingTitle;
    case TopicRecommendationStatus::streaming:
        return kStreamingTitle;
    // Both end states share the last title, so the title alone does not tell an error from a
    // finished list. Without a default label, compilers that check switches over enums can point
    // out a status added later.
    case TopicRecommendationStatus::completed:
    case TopicRecommendationStatus::error:
        break;
    }
    return kDoneTitle;
}

TopicAssistantHeader::TopicAssistantHeader(std::shared_ptr<CreationInputController> controller,
                                           std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller))
{
    setObjectName(QStringLiteral("topicAssistantHeader"));
    setFixedHeight(kAssistantHeaderHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kAssistantHeaderPaddingX, 0, spaceStep::kMd, 0);
    row->setSpacing(spaceStep::kSm);
    // All three icons sit in the row together. refresh() leaves one visible, and the hidden ones
    // take no room in the layout.
    const auto primaryIcon = [this](int codePoint) {
        return materialIcon(codePoint, kAssistantHeaderIconSize, {}, this);
    };
    initialIcon_ = primaryIcon(material::kAutoAwesome);
    workingIcon_ = primaryIcon(material::kPsychology);
    doneIcon_ = primaryIcon(material::kLightbulbOutline);
    row->addWidget(initialIcon_);
    row->addWidget(workingIcon_);
    row->addWidget(doneIcon_);
    title_ = new GeneralText(GeneralText::Params{.fontSize = double(typeStep::kBodyLarge),
                                                 .fontWeight = QFont::DemiBold},
                             this);
    title_->setObjectName(QStringLiteral("topicAssistantTitle"));
    row->addWidget(title_, 0, Qt::AlignVCenter);
    spinner_ = new LoadingSpinner(kSpinnerSize, {}, 2, this);
    row->addWidget(spinner_);
    // Keeps the spinner next to the title and pushes the close button to the right edge.
    row->addStretch(1);
    close_ = new CircleIconButton(materialIcon(material::kClose, kAssistantHeaderCloseIconSize),
                                  kAssistantHeaderCloseSize, std::move(onClose), this);
    close_->setObjectName(QStringLiteral("topicAssistantClose"));
    close_->setAccessibleName(QStringLiteral("关闭"));
    row->addWidget(close_);
    // Comes after all the widgets, since refresh() uses them. The callback captures this, so the
    // subscription must not outlive the bar and is held as a member. The direct call then fills in
    // the first state without waiting for a notice.
    subscription_ = controller_->listen([this] { refresh(); });
    refresh();
}

QString TopicAssistantHeader::title() const
{
    return title_->text();
}

bool TopicAssistantHeader::showsSpinner() const
{
    // Asks whether the spinner is shown within the bar; isVisible() would be false whenever the
    // bar itself is off screen.
    return spinner_->isVisibleTo(this);
}

void TopicAssistantHeader::refresh()
{
    const TopicRecommendationStatus status = controller_->topicRecommendationState().status;
    // While streaming, for example, the working icon and spinner show; on an error both go and the
    // done icon appears, as it does on completion.
    const bool working = status == TopicRecommendationStatus::loading || status == TopicRecommendationStatus::streaming;
    initialIcon_->setVisible(status == TopicRecommendationStatus::initial);
    workingIcon_->setVisible(working);
    doneIcon_->setVisible(!working && status != TopicRecommendationStatus::initial);
    spinner_->setVisible(working);
    title_->setText(titleFor(status));
}

void TopicAssistantHeader::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    const QColor primary = theme.colors.primary;
    // Hidden icons are coloured too, so one that appears later already has the right colour.
    for (SvgIcon* icon : {initialIcon_, workingIcon_, doneIcon_})
        icon->setColor(primary);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the top is rounded; the bottom corners stay square.
    const QPainterPath path = roundedCornersPath(QRectF(rect()), CornerRadii::top(kRadius));
    // The surface goes first so that the 10 % tint mixes with it and not with whatever lies behind
    // the bar.
    painter.fillPath(path, theme.colors.surface);
    painter.fillPath(path, withOpacity(primary, kAssistantHeaderFill));
}

} // namespace mofan
