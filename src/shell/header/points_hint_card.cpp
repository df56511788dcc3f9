/*
 * Builds a fixed-size panel with a shadowed card and an arrow, both placed by coordinates so that
 * the arrow points at the balance the panel hangs below. The owner places the panel with
 * offsetBelow and panelSize, which share their constants with the constructor's geometry, and
 * feeds it figures through setBalance. User input only triggers callbacks: the reload button runs
 * the reload action, and a press on the panel or the pointer leaving the card runs the close
 * action.
 */
#include "shell/header/points_hint_card.h"

#include "kit/icons/svg_icon.h"
#include "kit/painters/arrow_up_painter.h"
#include "kit/painters/custom_paint_view.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "shell/header/points_display.h"

#include <QAbstractButton>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr double kPointsHintCardCornerRadius = 8;
constexpr double kPointsHintCardBorderWidth = 1;
constexpr int kPointsHintCardShadowBlur = 16;
constexpr int kShadowOffsetY = 4;
constexpr int kTopGap = spaceStep::kLg;
constexpr int kRowHeight = 24;
constexpr int kSideGap = spaceStep::kLg;
constexpr int kPointsHintCardIconSize = 24;
constexpr int kPointsHintCardIconGap = spaceStep::k2xs;
constexpr double kPointsHintCardNumberSize = typeStep::kSubtitle;
constexpr int kReloadGap = spaceStep::kXs;
constexpr int kReloadBox = 20;
constexpr int kReloadIcon = 16;
constexpr int kTextGap = spaceStep::kMd;
constexpr double kPointsHintCardTextSize = typeStep::kBody;
const QString kPointsHintCardAiIcon = QStringLiteral("assets/icons/24x/ai_icon.svg");
const QString kReloadIconPath = QStringLiteral("assets/icons/16x/reload.svg");

// The raised card itself; the pointer leaving it closes the hint.
class CardBody : public QWidget {
public:
    explicit CardBody(std::function<void()> onLeave) : onLeave_(std::move(onLeave)) {}

protected:
    // Moving onto a child such as the reload button sends its parent no leave event, so this runs
    // once the pointer is off the whole card.
    void leaveEvent(QEvent* event) override
    {
        QWidget::leaveEvent(event);
        if (onLeave_)
            onLeave_();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        // The 0.5 inset keeps the 1-px stroke within the widget's rectangle.
        const double half = kPointsHintCardBorderWidth / 2;
        card.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kPointsHintCardCornerRadius, kPointsHintCardCornerRadius);
        p.fillPath(card, themeColorsOf(this).surface);
        p.setPen(QPen(themeOf(this).fixedColors.pointsHintBorder, kPointsHintCardBorderWidth));
        p.drawPath(card);
    }

private:
    std::function<void()> onLeave_;
};

class ReloadButton : public QAbstractButton {
public:
    explicit ReloadButton(SvgIcon* icon)
    {
        setObjectName(QStringLiteral("pointsReload"));
        setFixedSize(kReloadBox, kReloadBox);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(icon, 0, Qt::AlignCenter);
    }

protected:
    // QAbstractButton leaves painting pure virtual, so an override is required; the icon is a
    // child widget and needs nothing drawn here.
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

PointsHintCard::PointsHintCard(Actions actions, QWidget* parent) : QWidget(parent), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("pointsHintCard"));
    setFixedSize(panelSize());

    card_ = new CardBody([this] {
        if (actions_.close)
            actions_.close();
    });
    card_->setParent(this);
    card_->setObjectName(QStringLiteral("pointsHintCardBody"));
    // Coordinates start at the panel's corner, which offsetBelow puts kArrowGap under the balance;
    // taking that gap off kCardGap leaves the card's top kCardGap under the balance.
    card_->setGeometry(kShadowRoom, kCardGap - kArrowGap, kCardSize.width(), kCardSize.height());
    shadow_ = new QGraphicsDropShadowEffect(card_);
    shadow_->setBlurRadius(kPointsHintCardShadowBlur);
    shadow_->setOffset(0, kShadowOffsetY);
    card_->setGraphicsEffect(shadow_);

    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(0, kTopGap, 0, kTextGap);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(kSideGap, 0, kSideGap, 0);
    row->setSpacing(0);
    icon_ = new SvgIcon(kPointsHintCardAiIcon, QSize(kPointsHintCardIconSize, kPointsHintCardIconSize));
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    row->addSpacing(kPointsHintCardIconGap);
    GeneralText::Params number;
    number.text = PointsDisplay::formatBalance(0);
    number.fontSize = kPointsHintCardNumberSize;
    number.maxLines = 1;
    number_ = new GeneralText(std::move(number));
    number_->setObjectName(QStringLiteral("pointsHintNumber"));
    row->addWidget(number_, 0, Qt::AlignVCenter);
    row->addSpacing(kReloadGap);
    reloadIcon_ = new SvgIcon(kReloadIconPath, QSize(kReloadIcon, kReloadIcon));
    reload_ = new ReloadButton(reloadIcon_);
    connect(reload_, &QAbstractButton::clicked, this, [this] {
        if (actions_.reload)
            actions_.reload();
    });
    row->addWidget(reload_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    auto* rowBox = new QWidget;
    // A layout has no fixed height of its own, so a widget holds the row at 24 px whatever the
    // label needs.
    rowBox->setFixedHeight(kRowHeight);
    rowBox->setLayout(row);
    column->addWidget(rowBox);
    column->addSpacing(kTextGap);
    GeneralText::Params text;
    text.text = kExplanation;
    text.fontSize = kPointsHintCardTextSize;
    explanation_ = new GeneralText(std::move(text));
    explanation_->setObjectName(QStringLiteral("pointsExplanation"));
    auto* textRow = new QHBoxLayout;
    textRow->setContentsMargins(kSideGap, 0, kSideGap, 0);
    textRow->addWidget(explanation_);
    column->addLayout(textRow);
    // Takes up the height left over in the 120-px card, so the text stays close under the row.
    column->addStretch(1);

    arrow_ = new CustomPaintView(this);
    arrow_->setObjectName(QStringLiteral("pointsHintArrow"));
    // x is 8 + 178 + 20 = 206 inside the panel. With the panel starting 186 left of the balance,
    // the arrow begins 20 right of the balance's left edge.
    arrow_->setGeometry(kShadowRoom - kCardLeft + kArrowLeft, 0, kArrowSize.width(), kArrowSize.height());
    arrow_->raise();
    // Runs last, since it touches the icons, labels, shadow and arrow made above.
    applyColors();
}

// The panel starts one shadow room left of the card, so x is -178 - 8 = -186; y is the balance's
// height plus the gap above the arrow.
QPoint PointsHintCard::offsetBelow(int balanceHeight)
{
    return {kCardLeft - kShadowRoom, balanceHeight + kArrowGap};
}

QSize PointsHintCard::panelSize()
{
    // The width is 240 + 2 * 8 = 256. The height adds shadow room only below the card, since the
    // strip above it belongs to the arrow.
    return {kCardSize.width() + 2 * kShadowRoom, kCardGap - kArrowGap + kCardSize.height() + kShadowRoom};
}

QWidget* PointsHintCard::arrow() const
{
    return arrow_;
}

void PointsHintCard::setBalance(double balance)
{
    number_->setText(PointsDisplay::formatBalance(balance));
}

QString PointsHintCard::shownBalance() const
{
    return number_->text();
}

void PointsHintCard::applyColors()
{
    const AppTheme& theme = themeOf(this);
    icon_->setColor(theme.fixedColors.pointsAccent);
    number_->setColor(theme.fixedColors.pointsAccent);
    reloadIcon_->setColor(theme.appColors.text);
    explanation_->setColor(theme.appColors.text);
    shadow_->setColor(theme.colorScheme().shadow);
    // The painter takes its colours when it is made, so a theme change needs a new one.
    arrow_->setPainter(
        std::make_shared<ArrowUpPainter>(theme.fixedColors.pointsHintArrow, theme.fixedColors.pointsHintArrowStroke));
}

// Presses that the children do not accept travel up to here. The reload button accepts a left
// press itself, so reloading does not also close the hint.
void PointsHintCard::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // Comes last, as the owner may remove the panel during this call.
    if (actions_.close)
        actions_.close();
}

void PointsHintCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

} // namespace mofan
