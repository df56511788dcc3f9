/*
 * Lays out and paints one history entry from parameters fixed at construction; another selection
 * or edit needs a new row. The constructor picks the marks: a badge for a Pro creation, a dot for
 * one that is only edited, otherwise none. The bar, badge and dot are small widgets that paint
 * themselves, and the badge asks the row for its colours at each paint. A left click goes through
 * TapArea to onOpen, while a right press is caught here and goes to onMenu.
 */
#include "instant_creation/result/views/creation_history_row.h"

#include "kit/hover/hover_tooltip.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/instant_creation_palette.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr int kHistoryBadgePaddingX = spaceStep::kXs;
constexpr int kHistoryBadgePaddingY = 1;
constexpr int kHistoryBadgeRadius = 4;
constexpr int kHistoryRowRightPadding = spaceStep::kLg + spaceStep::kXs;

// The selection bar, or its gap while not selected.
class CreationHistoryBar : public QWidget {
public:
    // It keeps its size when not shown, so titles of selected and other rows line up. Mouse events
    // pass through it to the row.
    explicit CreationHistoryBar(bool shown) : shown_(shown)
    {
        setFixedSize(CreationHistoryRow::kBarWidth, CreationHistoryRow::kBarHeight);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!shown_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(themeColorsOf(this).primary);
        p.drawRoundedRect(QRectF(rect()), kBarWidthHalf, kBarWidthHalf);
    }

private:
    static constexpr double kBarWidthHalf = CreationHistoryRow::kBarWidth / 2.0;
    bool shown_;
};

// The "Pro" badge: small bold text on a rounded fill.
class CreationProBadge : public QWidget {
public:
    explicit CreationProBadge(const CreationHistoryRow* row) : row_(row)
    {
        setObjectName(QStringLiteral("creationProBadge"));
        QFont f = font();
        f.setPixelSize(CreationHistoryRow::kBadgeTextSize);
        f.setBold(true);
        setFont(f);
        // The fixed size comes from the text's metrics, so the pixel size and bold must be set
        // before measuring.
        const QSize text = fontMetrics().size(Qt::TextSingleLine, CreationHistoryRow::kProBadge);
        setFixedSize(text.width() + 2 * kHistoryBadgePaddingX, text.height() + 2 * kHistoryBadgePaddingY);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(row_->badgeColor());
        p.drawRoundedRect(QRectF(rect()), kHistoryBadgeRadius, kHistoryBadgeRadius);
        p.setPen(row_->badgeTextColor());
        p.drawText(rect(), Qt::AlignCenter, CreationHistoryRow::kProBadge);
    }

private:
    const CreationHistoryRow* row_;
};

class CreationEditedDot : public QWidget {
public:
    CreationEditedDot()
    {
        setObjectName(QStringLiteral("creationEditedDot"));
        setFixedSize(CreationHistoryRow::kDotSize, CreationHistoryRow::kDotSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(themeOf(this).fixedColors.creationEditedMark);
        p.drawEllipse(QRectF(rect()));
    }
};

} // namespace

// The mode must be exactly "pro" in lower case; a missing mode counts as not Pro.
bool CreationHistoryRow::isPro(const TDWIMAiRagCreation& creation)
{
    return creation.creationMode.valueOr(QString()) == QLatin1String("pro");
}

// A missing text and an empty one both count as not edited.
bool CreationHistoryRow::isEdited(const TDWIMAiRagCreation& creation)
{
    return !creation.reEditorText.valueOr(QString()).isEmpty();
}

CreationHistoryRow::CreationHistoryRow(Params params, QWidget* parent)
    : TapArea({}, parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("creationHistoryRow"));
    setFixedHeight(kHeight);
    // The base is constructed before params_ is filled, so it starts with an empty action and gets
    // the real one here.
    setOnTap(params_.onOpen);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, kHistoryRowRightPadding, 0);
    row->setSpacing(0);
    row->addWidget(new CreationHistoryBar(params_.selected), 0, Qt::AlignVCenter);
    row->addSpacing(kBarGap);
    GeneralText::Params text;
    text.text = title();
    text.fontSize = kTitleSize;
    text.maxLines = kTitleLines;
    text.overflow = GeneralText::Overflow::ellipsis;
    title_ = new GeneralText(std::move(text));
    title_->setObjectName(QStringLiteral("creationHistoryTitle"));
    // Without this the title could take the clicks meant for the row under it.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(title_, 1, Qt::AlignVCenter);
    const bool edited = isEdited(params_.creation);
    // Pro is tested first, so an edited Pro creation shows its edit through the badge's colour and
    // tooltip and never gets the dot as well.
    if (isPro(params_.creation)) {
        row->addSpacing(kBadgeGap);
        badge_ = new HoverTooltip(edited ? kEditedTooltip : QString(), new CreationProBadge(this));
        row->addWidget(badge_, 0, Qt::AlignVCenter);
    } else if (edited) {
        // The dot is a child of the row but not in the layout, so it takes no width from the
        // title. Its size and place must therefore be set by hand.
        dot_ = new HoverTooltip(kEditedTooltip, new CreationEditedDot(), true, false, this);
        dot_->setFixedSize(kDotSize, kDotSize);
        placeDot();
    }
}

// Only a missing topic gets the replacement text; a topic that is present but empty stays empty.
QString CreationHistoryRow::title() const
{
    const QString& theme = params_.creation.originalTheme.valueOr(QString());
    return params_.creation.originalTheme ? theme : kUnknownTheme;
}

// Being edited wins over the palette's badge colour; badgeTextColor makes the same choice, so fill
// and text stay a pair.
QColor CreationHistoryRow::badgeColor() const
{
    const AppTheme& theme = themeOf(this);
    if (isEdited(params_.creation))
        return theme.fixedColors.creationEditedMark;
    return InstantCreationPalette::of(theme).historyBadge;
}

QColor CreationHistoryRow::badgeTextColor() const
{
    const AppTheme& theme = themeOf(this);
    if (isEdited(params_.creation))
        return theme.fixedColors.onFill;
    return InstantCreationPalette::of(theme).historyBadgeText;
}

// Keeps the dot kDotRight from the right edge: in a row 180 wide it stands at x 180 - 8 - 8 = 164.
// It depends on the width, so each resize calls it again.
void CreationHistoryRow::placeDot()
{
    if (dot_)
        dot_->move(width() - kDotRight - kDotSize, kDotTop);
}

void CreationHistoryRow::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    placeDot();
}

void CreationHistoryRow::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    // The colours are read from the theme while painting, so a repaint is enough to take up new
    // ones.
    if (event->type() == QEvent::PaletteChange)
        update();
}

void CreationHistoryRow::paintEvent(QPaintEvent*)
{
    if (!params_.selected)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(box, themeOf(this).fixedColors.historySelection);
}

// A right press never reaches TapArea, so it cannot open the creation, and it is accepted even
// without a menu action. The action is copied before the call, so it stays alive even if the row
// goes away meanwhile.
void CreationHistoryRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        if (const auto onMenu = params_.onMenu)
            onMenu(event->globalPosition().toPoint());
        return;
    }
    TapArea::mousePressEvent(event);
}

} // namespace mofan
