/*
 * Builds a card whose header folds the text below it, and keeps apart the text last given and the
 * text on screen. Taps and the constructor both go through setExpanded(), which only switches
 * visibility, so a folded body still takes new text. setText() stores every different text but
 * passes it to the label only under certain conditions. Icons and labels get their colours from
 * restyle(), at construction and on a palette change, while the card and the amber line read the
 * theme as they paint.
 */
#include "instant_creation/topic_assistant/views/thinking_panel.h"

#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cstdlib>
#include <utility>

namespace mofan {

namespace {

constexpr double kThinkingPanelRadius = 12;
constexpr int kThinkingPanelPadding = spaceStep::kMd;
constexpr int kThinkingPanelIconSize = 18;
constexpr int kThinkingPanelArrowSize = 20;
constexpr int kThinkingPanelTextGap = spaceStep::kSmMd;
constexpr int kThinkingPanelTextSize = typeStep::kBody;
constexpr double kThinkingPanelLineHeight = 1.5;
constexpr int kThinkingPanelLineWidth = 2;
constexpr int kThinkingPanelLineGap = spaceStep::kSmMd;

// The text with the amber line at its left edge.
class ThinkingPanelBody : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Spans the body's whole height, so the line grows with the text.
        painter.fillRect(QRect(0, 0, kThinkingPanelLineWidth, height()), themeOf(this).fixedColors.reasoningAccent);
    }
};

} // namespace

ThinkingPanel::ThinkingPanel(const QString& title, const QString& text, bool isStreaming, bool initiallyExpanded,
                             QWidget* parent)
    : QWidget(parent), text_(text), isStreaming_(isStreaming), expanded_(initiallyExpanded)
{
    setObjectName(QStringLiteral("thinkingPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kThinkingPanelPadding, kThinkingPanelPadding, kThinkingPanelPadding,
                               kThinkingPanelPadding);
    column->setSpacing(kThinkingPanelTextGap);

    // The lambda captures the panel; the header is its child and so does not outlive it.
    header_ = new TapArea([this] { setExpanded(!expanded_); }, this);
    header_->setObjectName(QStringLiteral("thinkingPanelHeader"));
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spaceStep::kSm);
    icon_ = materialIcon(material::kPsychology, kThinkingPanelIconSize, {}, header_);
    row->addWidget(icon_);
    title_ = new GeneralText(GeneralText::Params{.text = title, .fontSize = double(typeStep::kBody),
                                                 .fontWeight = QFont::DemiBold},
                             header_);
    row->addWidget(title_, 1, Qt::AlignVCenter);
    // Both arrows exist from the start, and setExpanded() shows exactly one of them.
    unfoldArrow_ = materialIcon(material::kExpandMore, kThinkingPanelArrowSize, {}, header_);
    foldArrow_ = materialIcon(material::kExpandLess, kThinkingPanelArrowSize, {}, header_);
    row->addWidget(unfoldArrow_);
    row->addWidget(foldArrow_);
    column->addWidget(header_);

    bodyBox_ = new ThinkingPanelBody(this);
    auto* bodyRow = new QHBoxLayout(bodyBox_);
    // The left margin is the width of the line plus a gap, which keeps the text clear of what
    // ThinkingPanelBody paints.
    bodyRow->setContentsMargins(kThinkingPanelLineWidth + kThinkingPanelLineGap, 0, 0, 0);
    body_ = new GeneralText(GeneralText::Params{.text = text, .fontSize = double(kThinkingPanelTextSize),
                                                .lineHeight = kThinkingPanelLineHeight},
                            bodyBox_);
    body_->setObjectName(QStringLiteral("thinkingPanelText"));
    bodyRow->addWidget(body_);
    column->addWidget(bodyBox_);
    // These two come last because they use the icons, labels and body box created above. The
    // second applies the initial state that so far is only stored.
    restyle();
    setExpanded(expanded_);
}

// Hiding the body box also takes it out of the layout, so the panel can shrink to its header.
void ThinkingPanel::setExpanded(bool expanded)
{
    expanded_ = expanded;
    bodyBox_->setVisible(expanded_);
    foldArrow_->setVisible(expanded_);
    unfoldArrow_->setVisible(!expanded_);
}

void ThinkingPanel::setText(const QString& text)
{
    if (text == text_)
        return;
    // Stored before the decision, so text() is current even if the label is not. The exchange
    // returns the text given before, which may never have been shown.
    const QString previous = std::exchange(text_, text);
    // Outside a stream a small change is not worth a new layout of a long text.
    const bool show = isStreaming_
                      || (!previous.isEmpty() && std::abs(text.size() - previous.size()) > kSettledChangeChars);
    if (show)
        body_->setText(text);
}

void ThinkingPanel::restyle()
{
    const AppTheme& theme = themeOf(this);
    const QColor amber = theme.fixedColors.reasoningAccent;
    icon_->setColor(amber);
    title_->setColor(amber);
    unfoldArrow_->setColor(amber);
    foldArrow_->setColor(amber);
    // The reasoning itself uses the normal text colour; amber is for the header.
    body_->setColor(theme.colors.text);
}

void ThinkingPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The stored colours of the children would otherwise stay those of the old theme.
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

void ThinkingPanel::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.colors.shader5, 1));
    painter.setBrush(theme.colors.surface);
    // The half-pixel inset centres the 1 px border on the outermost pixels, which keeps it sharp
    // and whole.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kThinkingPanelRadius,
                            kThinkingPanelRadius);
}

} // namespace mofan
