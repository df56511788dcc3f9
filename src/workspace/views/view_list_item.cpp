/*
 * Paints a document card by hand: the background, then name, summary and time as three elided
 * lines spread over the fixed height. The summary is cut once at construction, so painting works
 * on short text only. The play mark is a child widget instead, moved on each resize and recoloured
 * on a palette change. A right press goes to the menu callback, other presses to TapArea.
 */
#include "workspace/views/view_list_item.h"

#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "workspace/models/document_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace mofan {

namespace {

const QString kPlayIcon = QStringLiteral("assets/icons/24x/play-square.svg");

QColor playIconColor(const QWidget* widget)
{
    const AppTheme& theme = themeOf(widget);
    // A theme that sets no valid mark colour falls back to its primary colour.
    return theme.fixedColors.viewVideoMark.isValid() ? theme.fixedColors.viewVideoMark : theme.appColors.primary;
}

} // namespace

// summary_ is computed from view_, not from the moved-from parameter, so view_ must stay declared
// before summary_ in the class. Missing content counts as empty text.
ViewListItem::ViewListItem(ViewEntity view, std::function<void()> onClick, QColor background, OnMenu onMenu,
                           QWidget* parent)
    : TapArea(std::move(onClick), parent), view_(std::move(view)), background_(std::move(background)),
      onMenu_(std::move(onMenu)), summary_(documentPlainTextStart(view_.content.valueOr(QString()), kSummaryLimit).left(kSummaryLimit))
{
    setObjectName(QStringLiteral("viewListItem"));
    setFixedHeight(kHeight);
    if (view_.viewType != QLatin1String("article")) {
        playIcon_ = new SvgIcon(kPlayIcon, QSize(kPlayIconSize, kPlayIconSize), playIconColor(this), this);
        // Without this the mark would take the presses on its area and the card would not react
        // there.
        playIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
        placePlayIcon();
    }
}

void ViewListItem::placePlayIcon()
{
    // On a card 200 wide the mark lands at x 200 - 14 - 16 = 170.
    if (playIcon_)
        playIcon_->move(width() - kPlayIconRight - kPlayIconSize, kPlayIconTop);
}

void ViewListItem::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    placePlayIcon();
}

void ViewListItem::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && playIcon_)
        playIcon_->setColor(playIconColor(this));
}

void ViewListItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), background_);
    const AppTheme& theme = themeOf(this);
    const int textWidth = width() - 2 * kPadding;

    QFont nameFont = theme.textTheme.bodyMedium.font(font());
    nameFont.setPixelSize(kNameSize);
    nameFont.setWeight(QFont::Bold);
    QFont bodyFont = theme.textTheme.bodyMedium.font(font());
    QFont timeFont = bodyFont;
    timeFont.setPixelSize(kTimeSize);

    // Name at the top, time at the bottom, the text between them.
    const QFontMetrics nameMetrics(nameFont), bodyMetrics(bodyFont), timeMetrics(timeFont);
    const int inner = height() - 2 * kPadding;
    const int free = inner - nameMetrics.height() - bodyMetrics.height() - timeMetrics.height();
    // The space left over is split between the two gaps: line heights of 22, 20 and 16 in an inner
    // height of 99 leave 41, so each gap is 20. Fonts too tall for the card give 0, not a negative
    // gap that would overlap the lines.
    const int gap = std::max(0, free / 2);
    int y = kPadding;
    p.setPen(theme.appColors.text);
    p.setFont(nameFont);
    p.drawText(QRect(kPadding, y, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               nameMetrics.elidedText(view_.name, Qt::ElideRight, textWidth));
    y += nameMetrics.height() + gap;
    p.setFont(bodyFont);
    // simplified() turns line breaks into spaces, which keeps the summary on one line.
    p.drawText(QRect(kPadding, y, textWidth, bodyMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               bodyMetrics.elidedText(summary_.simplified(), Qt::ElideRight, textWidth));
    y += bodyMetrics.height() + gap;
    p.setFont(timeFont);
    p.setPen(theme.appColors.hint);
    p.drawText(QRect(kPadding, y, textWidth, timeMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               timeMetrics.elidedText(view_.createTime, Qt::ElideRight, textWidth));
}

void ViewListItem::mousePressEvent(QMouseEvent* event)
{
    // The right button never reaches TapArea, so it cannot run the card's click action. It is
    // accepted even without a menu callback, so the parent does not get it.
    if (event->button() == Qt::RightButton) {
        if (onMenu_)
            onMenu_(view_, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    TapArea::mousePressEvent(event);
}

} // namespace mofan
