/*
 * Lays out a failed request as a centred, scrollable column with a badge, a title, the framed
 * message, a hint and a back button. Three small local widgets do the custom drawing and take
 * their colours from the theme each time they paint, so a repaint is enough to follow a theme
 * change. After construction only the message text can change, through setError(). The back button
 * just runs the callback it was given; leaving this view is up to the owner, which reacts to the
 * state that the callback changes.
 */
#include "instant_creation/topic_assistant/views/topic_recommendation_error_view.h"

#include "kit/hover/fading_tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kErrorViewPadding = spaceStep::k2xl;
constexpr int kErrorBadgeSize = 56;
constexpr int kErrorBadgeIconSize = 30;
constexpr int kErrorViewGap = spaceStep::kLg;
constexpr int kErrorMessagePadding = spaceStep::kMd;
constexpr int kErrorMessageMaxWidth = 480;
constexpr double kErrorMessageRadius = 8;
constexpr double kErrorMessageLineHeight = 1.5;
constexpr double kErrorBadgeFill = 0.12;
constexpr int kBackButtonHeight = 36;
constexpr int kBackButtonPaddingX = spaceStep::kXl;
constexpr int kBackIconSize = 16;
constexpr double kBackButtonRestFill = 0.1;
constexpr double kBackButtonHoverFill = 0.22;

// A tinted disc behind an error icon. The icon is a child widget centred by the layout, so it is
// drawn on top of what paintEvent() puts down.
class ErrorBadge : public QWidget {
public:
    explicit ErrorBadge(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(kErrorBadgeSize, kErrorBadgeSize);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Made without a colour of its own; paintEvent() supplies it from the theme.
        icon_ = materialIcon(material::kError, kErrorBadgeIconSize, {}, this);
        layout->addWidget(icon_, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor error = themeOf(this).colorScheme().error;
        // Children paint after their parent, so the icon has the current error colour by the time
        // it is drawn.
        icon_->setColor(error);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(error, kErrorBadgeFill));
        // The widget is a fixed square of 56 px, so the ellipse filling it is a circle.
        painter.drawEllipse(QRectF(rect()));
    }

private:
    SvgIcon* icon_ = nullptr;
};

// The message in a thin frame.
class ErrorMessageBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(withOpacity(theme.colorScheme().error, 0.4), 1));
        painter.setBrush(withOpacity(theme.colorScheme().error, 0.04));
        // A 1 px pen draws half a pixel to each side of its path. Moving the path in by 0.5 keeps
        // the whole line inside the widget: at a width of 100 the path runs from 0.5 to 99.5 and
        // the line covers 0 to 100. Without it the outer half would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kErrorMessageRadius,
                                kErrorMessageRadius);
    }
};

// "返回": an arrow and the label, highlighted under the pointer.
class ErrorBackButton : public FadingTapArea {
public:
    ErrorBackButton(std::function<void()> onTap, QWidget* parent) : FadingTapArea(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("topicErrorBackButton"));
        setAccessibleName(TopicRecommendationErrorView::kBack);
        setFixedHeight(kBackButtonHeight);
        // Keeps the button at the width its arrow, label and paddings need, so a wide column
        // doesn't stretch it.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kBackButtonPaddingX, 0, kBackButtonPaddingX, 0);
        row->setSpacing(spaceStep::kXsPlus + 1);
        // Gets its colour in paintEvent(), together with the fill, so that both follow the theme.
        arrow_ = materialIcon(material::kArrowBack, kBackIconSize, {}, this);
        row->addWidget(arrow_);
        row->addWidget(new GeneralText(GeneralText::Params{.text = TopicRecommendationErrorView::kBack,
                                                           .fontSize = double(typeStep::kBody),
                                                           .fontWeight = QFont::DemiBold,
                                                           .colorOf = [](const AppTheme& theme) {
                                                               return theme.colors.primary;
                                                           }},
                                       this),
                       0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor primary = themeOf(this).colors.primary;
        arrow_->setColor(primary);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Blends linearly from the rest to the hover opacity. A hover amount of 0 gives 0.1, 0.5
        // gives 0.1 + 0.12 * 0.5 = 0.16, and 1 gives 0.22.
        const double fill = kBackButtonRestFill + (kBackButtonHoverFill - kBackButtonRestFill) * hoverAmount();
        painter.setBrush(withOpacity(primary, fill));
        // Half the height as radius makes the ends full half circles: 18 px for the fixed 36 px.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }

private:
    SvgIcon* arrow_ = nullptr;
};

} // namespace

TopicRecommendationErrorView::TopicRecommendationErrorView(const TopicRecommendationError& error,
                                                           std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("topicRecommendationErrorView"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kErrorViewPadding, kErrorViewPadding, kErrorViewPadding, kErrorViewPadding);
    column->setSpacing(kErrorViewGap);
    // This stretch and the one after the button share the spare height equally, which centres the
    // group vertically. When the content is taller than the card both shrink to nothing and the
    // area scrolls.
    column->addStretch(1);
    column->addWidget(new ErrorBadge(content), 0, Qt::AlignHCenter);
    auto* title = new GeneralText(GeneralText::Params{.text = kTitle,
                                                      .fontSize = double(typeStep::kSubtitle),
                                                      .fontWeight = QFont::Bold,
                                                      .textAlign = Qt::AlignHCenter},
                                  content);
    title->setObjectName(QStringLiteral("topicErrorTitle"));
    column->addWidget(title);
    auto* box = new ErrorMessageBox(content);
    // A long message wraps inside the box rather than running the full width of a wide card. The
    // limit includes the box's own paddings.
    box->setMaximumWidth(kErrorMessageMaxWidth);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(kErrorMessagePadding, kErrorMessagePadding, kErrorMessagePadding,
                                  kErrorMessagePadding);
    // Kept as a member because setError() replaces its text later; the title and the hint are the
    // same for each error, so no pointer to them is kept.
    message_ = new GeneralText(GeneralText::Params{.text = error.message,
                                                   .fontSize = double(typeStep::kBodySmall),
                                                   .textAlign = Qt::AlignHCenter,
                                                   .lineHeight = kErrorMessageLineHeight},
                               box);
    message_->setObjectName(QStringLiteral("topicErrorMessage"));
    boxLayout->addWidget(message_);
    // The alignment gives the box its preferred width, up to the maximum, and centres it; without
    // it the layout would try to stretch the box across the column.
    column->addWidget(box, 0, Qt::AlignHCenter);
    column->addWidget(new GeneralText(GeneralText::Params{.text = kHint,
                                                          .fontSize = double(typeStep::kCaption),
                                                          .textAlign = Qt::AlignHCenter,
                                                          .colorOf = secondaryTextColor},
                                      content));
    // In the panel this callback clears the recommendation, which can replace this view while the
    // tap is still being handled. The panel therefore deletes the old view later, not at once.
    back_ = new ErrorBackButton(std::move(onBack), content);
    column->addWidget(back_, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(plainScrollArea(content));
}

void TopicRecommendationErrorView::setError(const TopicRecommendationError& error)
{
    // Changes the text in place, so a further error while this view is current needs no new
    // widgets.
    message_->setText(error.message);
}

} // namespace mofan
