/*
 * Shows the offered files as rows that can be tapped or dragged, or an empty state when there are
 * none. setFiles builds the rows and gives them their marks; a marked row then blends from the
 * look on screen to the look of its new state. Three animations drive the blend: a tick runs
 * applyLook, which mixes from_ and to_ into shown_, passes the result to the child widgets and
 * asks for a repaint of the card. A theme change skips the blend. A press that moves far enough
 * becomes a drag, and the row stands as a placeholder until the drag ends.
 */
#include "file_compare/views/file_list_section.h"

#include "file_compare/views/diff_file_mime_data.h"
#include "file_compare/views/file_compare_box.h"
#include "file_compare/views/file_compare_colors.h"
#include "file_compare/views/file_helpers.h"
#include "kit/animation/clock_animation.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QApplication>
#include <QDrag>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {

constexpr int kFileListRowPaddingX = spaceStep::kLg;  // 16
constexpr int kFileListRowPaddingY = spaceStep::kMd;  // 12
constexpr int kFileListIconTile = 32;                 // the tile, its icon 20
constexpr int kFileListIconSize = 20;
constexpr int kFileListRowRadius = 12;
constexpr int kFileListRowGap = spaceStep::kSm;       // 8 under each row
constexpr int kFileListPaddingX = spaceStep::kMd;     // 12
constexpr int kFileListPaddingY = spaceStep::kSm;     // 8
// Used in three places that must agree: the row's outer margins, the card's inset in paintEvent,
// and the list's padding and spacing, which subtract it again.
constexpr int kFileListShadowRoom = 2;                // room for the row's soft shadow
constexpr int kFileDragCardWidth = 200;
// Also the margin around the card in the drag picture, so startDrag has to add it to the hot spot.
constexpr int kFileDragCardElevation = 8;

QMargins fileListPadding(int x, int y)
{
    return QMargins(x, y, x, y);
}

} // namespace

// Lays out the icon tile, the name over its age, and the trailing hint or badge. A null file gives
// empty texts and the plain file icon. The age text is worked out once here and stays the same
// until the row is rebuilt.
FileListRow::FileListRow(Ref<DiffFileInfo> file, std::function<void(const Ref<DiffFileInfo>&)> onChoose,
                         QWidget* parent)
    : TapArea({}, parent), file_(std::move(file))
{
    setOnTap([this, onChoose = std::move(onChoose)] {
        if (onChoose)
            onChoose(file_);
    });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kFileListShadowRoom, kFileListShadowRoom, kFileListShadowRoom, kFileListShadowRoom);
    content_ = new QWidget(this);
    outer->addWidget(content_);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(kFileListRowPaddingX, kFileListRowPaddingY, kFileListRowPaddingX, kFileListRowPaddingY);
    row->setSpacing(spaceStep::kMd);

    iconTile_ = new FileCompareBox(content_);
    iconTile_->setFixedSize(kFileListIconTile, kFileListIconTile);
    auto* tileLayout = new QVBoxLayout(iconTile_);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    // Holds the icon's code point, not the language itself.
    const int language = fileIconForLanguage(file_ ? file_->language : QString());
    icon_ = materialIcon(language, kFileListIconSize, {}, iconTile_);
    tileLayout->addWidget(icon_, 0, Qt::AlignCenter);
    row->addWidget(iconTile_, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(spaceStep::kXs);
    name_ = new GeneralText(GeneralText::Params {.text = file_ ? file_->name : QString(),
                                                 .fontSize = 14,
                                                 .fontWeight = 500,
                                                 .maxLines = 2,
                                                 .overflow = GeneralText::Overflow::ellipsis},
                            content_);
    texts->addWidget(name_);
    ageChip_ = new FileCompareBox(content_);
    auto* chipLayout = new QHBoxLayout(ageChip_);
    chipLayout->setContentsMargins(4, 2, 4, 2);
    age_ = new GeneralText(GeneralText::Params {.text = file_ ? relativeModifiedTime(*file_) : QString(),
                                                .fontSize = 9,
                                                .fontWeight = 500,
                                                .maxLines = 2,
                                                .overflow = GeneralText::Overflow::ellipsis},
                           ageChip_);
    chipLayout->addWidget(age_);
    texts->addWidget(ageChip_, 0, Qt::AlignLeft);
    row->addLayout(texts, 1);

    // The hint and the badge share one place so that they can cross-fade; the
    // one faded out is hidden and no longer takes room.
    auto* trailing = new QGridLayout;
    trailing->setContentsMargins(0, 0, 0, 0);
    hint_ = new FileCompareBox(content_);
    auto* hintLayout = new QHBoxLayout(hint_);
    hintLayout->setContentsMargins(8, 4, 8, 4);
    hintLayout->setSpacing(spaceStep::kXs);
    hintIcon_ = materialIcon(material::kTouchApp, 12, {}, hint_);
    hintLayout->addWidget(hintIcon_);
    hintText_ = new GeneralText(GeneralText::Params {.text = QStringLiteral("点击选择"), .fontSize = 9, .fontWeight = 600},
                                hint_);
    hintLayout->addWidget(hintText_);
    // The widget takes ownership of its effect, so the pointer kept in the member is only for
    // changing the opacity later.
    hintFade_ = new QGraphicsOpacityEffect(hint_);
    hint_->setGraphicsEffect(hintFade_);
    trailing->addWidget(hint_, 0, 0, Qt::AlignRight | Qt::AlignVCenter);

    badge_ = new FileCompareBox(content_);
    auto* badgeLayout = new QGridLayout(badge_);
    badgeLayout->setContentsMargins(4, 4, 4, 4);
    leftIcon_ = materialIcon(material::kSideArrowLeft, 16, {}, badge_);
    rightIcon_ = materialIcon(material::kSideArrowRight, 16, {}, badge_);
    // Both arrows sit in the same grid cell and cross-fade when the side changes. Their opacity
    // multiplies with the badge's: an arrow at 0.5 in a badge at 0.5 shows at 0.25.
    leftIconFade_ = new QGraphicsOpacityEffect(leftIcon_);
    leftIcon_->setGraphicsEffect(leftIconFade_);
    rightIconFade_ = new QGraphicsOpacityEffect(rightIcon_);
    rightIcon_->setGraphicsEffect(rightIconFade_);
    badgeLayout->addWidget(leftIcon_, 0, 0);
    badgeLayout->addWidget(rightIcon_, 0, 0);
    badgeFade_ = new QGraphicsOpacityEffect(badge_);
    badge_->setGraphicsEffect(badgeFade_);
    trailing->addWidget(badge_, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    row->addLayout(trailing);

    cardAnimation_ = std::make_unique<ClockAnimation>(kCardTransitionMs);
    nameAnimation_ = std::make_unique<ClockAnimation>(kNameTransitionMs);
    fadeAnimation_ = std::make_unique<ClockAnimation>(kFadeTransitionMs);
    for (ClockAnimation* animation : {cardAnimation_.get(), nameAnimation_.get(), fadeAnimation_.get()}) {
        // A value of 1 means settled, so a new row starts with no transition under way.
        animation->setValue(1);
        animation->setOnTick([this] { applyLook(); });
    }

    // Has to come last: it sets colours on the widgets built above and stops the three animations,
    // so all of them must exist.
    restyle();
}

// Defined here because the header only forward-declares ClockAnimation, and unique_ptr needs the
// complete type to delete it.
FileListRow::~FileListRow() = default;

// Takes the new state at once and starts the blend towards it. The getters for the state answer
// with the new values straight away, while shownLook() follows over the length of the transition.
void FileListRow::setMarks(bool selected, bool left)
{
    // A row that is not selected has no side, so (false, true) equals (false, false) and does not
    // start a transition for nothing.
    left = selected && left;
    if (selected == selected_ && left == left_)
        return;
    const bool selectionChanges = selected != selected_;
    selected_ = selected;
    left_ = left;
    // Starting from the look on screen, not from the old target, lets a change in mid-transition
    // carry on without a jump. Both ends must be set before the animations restart, because
    // applyLook reads them.
    from_ = shown_;
    to_ = targetLook();
    // The target of an unselected row always has the right side's badge. Without these lines a
    // left row losing its mark would move rightIconOpacity from 0 to 1 and turn its arrow round
    // while fading out. When only the side of a selected row changes, neither branch runs, and the
    // arrows and badge colours do blend.
    if (!selected_) {
        // A badge fading out keeps its side.
        to_.rightIconOpacity = from_.rightIconOpacity;
        to_.badgeFill = from_.badgeFill;
        to_.badgeBorder = from_.badgeBorder;
    } else if (selectionChanges) {
        // A badge fading in shows its side from the start.
        from_.rightIconOpacity = to_.rightIconOpacity;
        from_.badgeFill = to_.badgeFill;
        from_.badgeBorder = to_.badgeBorder;
    }
    for (ClockAnimation* animation : {cardAnimation_.get(), nameAnimation_.get(), fadeAnimation_.get()}) {
        // All three restart from 0 even if only the side changed; fields that are equal in from_
        // and to_ simply hold still.
        animation->setValue(0);
        animation->forward();
    }
}

QString FileListRow::trailingText() const
{
    // Follows the state and not the fade: the text is empty as soon as the row is selected, even
    // while the hint is still fading out.
    return selected_ ? QString() : hintText_->text();
}

int FileListRow::badgeIcon() const
{
    if (!selected_)
        return 0;
    return left_ ? material::kSideArrowLeft : material::kSideArrowRight;
}

QString FileListRow::nameText() const
{
    return name_->text();
}

QString FileListRow::ageText() const
{
    return age_->text();
}

QColor FileListRow::nameColor() const
{
    return name_->textColor();
}

// Depends only on its arguments, so the same state and colours give the same look. The side's
// colours show only on a selected row; an unselected one still gets badge colours, but with a
// badge opacity of 0.
FileListRowLook FileListRowLook::of(const FileCompareColors& c, bool dark, bool selected, bool left)
{
    const QColor accent = left ? c.leftAccent : c.rightAccent;
    const QColor tint = left ? c.leftTint : c.rightTint;
    FileListRowLook look;
    if (selected) {
        look.background = lerpColor(c.cardSurface, tint, 0.05); // a 5 % tint over the card surface
        look.border = withOpacity(accent, 0.2);
        look.borderWidth = 1.5;
        look.shadow = withOpacity(accent, 0.1);
        look.shadowOffsetY = 2;
        look.nameColor = accent;
        look.nameWeight = 700;
        look.tile = {.fill = withOpacity(tint, 0.1), .border = withOpacity(accent, 0.2), .borderWidth = 1.5,
                     .radius = 12};
        look.iconColor = accent;
        look.badgeOpacity = 1;
    } else {
        look.background = c.cardSurface;
        look.border = withOpacity(c.neutralBorder, 0.2);
        look.borderWidth = 1;
        look.shadow = withOpacity(c.shade, dark ? 0.05 : 0.02);
        look.shadowOffsetY = 1;
        look.nameColor = c.primaryText;
        look.nameWeight = 500;
        look.tile = {.fill = c.cardSurface, .border = withOpacity(c.neutralBorder, 0.2), .borderWidth = 1, .radius = 12};
        look.iconColor = c.secondaryText;
        look.badgeOpacity = 0;
    }
    // Either 0 or 1 in a settled look; values between the two come only from the blend in
    // applyLook.
    look.rightIconOpacity = left ? 0 : 1;
    look.badgeFill = withOpacity(tint, 0.15);
    look.badgeBorder = withOpacity(accent, 0.3);
    return look;
}

// The segment starts at (0, 0) and must end at (1, 1), so progress 0 and 1 map to exactly the two
// ends of the blend.
QEasingCurve FileListRow::cardCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// Reads the state and the widget's theme at the time of the call, so selected_ and left_ must be
// updated first.
FileListRowLook FileListRow::targetLook() const
{
    return FileListRowLook::of(FileCompareColors::of(this), themeOf(this).isDark(), selected_, left_);
}

// Brings every colour in line with the current theme and ends a running transition at its target.
void FileListRow::restyle()
{
    // A new theme lands at once.
    for (ClockAnimation* animation : {cardAnimation_.get(), nameAnimation_.get(), fadeAnimation_.get()})
        animation->stop();
    // With both ends equal, nothing of the old theme's colours is left to blend from.
    from_ = to_ = targetLook();
    const FileCompareColors c = FileCompareColors::of(this);
    // The colours from here to the arrows do not depend on the marks. They are set only here, and
    // applyLook leaves them alone.
    ageChip_->setLook({.fill = withOpacity(c.chipFill, 0.5), .radius = 4});
    age_->setColor(withOpacity(c.secondaryText, 0.8));
    hint_->setLook({.fill = withOpacity(c.cardSurface, 0.8), .border = withOpacity(c.neutralBorder, 0.4),
                    .borderWidth = 1, .radius = 8});
    hintIcon_->setColor(withOpacity(c.secondaryText, 0.7));
    hintText_->setColor(withOpacity(c.secondaryText, 0.8));
    leftIcon_->setColor(c.leftAccent);
    rightIcon_->setColor(c.rightAccent);
    for (ClockAnimation* animation : {cardAnimation_.get(), nameAnimation_.get(), fadeAnimation_.get()})
        animation->setValue(1);
    // Called outright, so the new look is applied whether or not setting the value above caused a
    // tick.
    applyLook();
}

namespace {

// Plain linear blend: from 1 to 1.5 at t = 0.5 gives 1.25.
double lerpFileRowValue(double a, double b, double t)
{
    return a + (b - a) * t;
}

// The ends are kept exactly: the blend rounds to 8-bit channels.
QColor lerpFileRowColor(const QColor& a, const QColor& b, double t)
{
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    return lerpColor(a, b, t);
}

FileCompareBox::Look lerpFileRowBox(const FileCompareBox::Look& a, const FileCompareBox::Look& b, double t)
{
    // Starts from the target box, so the radius and the shadow fields switch at once; only the
    // fill, the border and its width are blended. Both states give the tile the same radius of 12.
    FileCompareBox::Look look = b;
    look.fill = lerpFileRowColor(a.fill, b.fill, t);
    look.border = lerpFileRowColor(a.border, b.border, t);
    look.borderWidth = lerpFileRowValue(a.borderWidth, b.borderWidth, t);
    return look;
}

} // namespace

// Computes the look for the current progress of the three animations and puts it on screen. It can
// run at any time, as it depends only on from_, to_ and the animations' values.
void FileListRow::applyLook()
{
    // Only the card's progress goes through the curve here; the name and the fade use their
    // animation's value as it is.
    const double card = cardCurve().valueForProgress(cardAnimation_->value());
    const double name = nameAnimation_->value();
    const double fade = fadeAnimation_->value();
    FileListRowLook look;
    look.background = lerpFileRowColor(from_.background, to_.background, card);
    look.border = lerpFileRowColor(from_.border, to_.border, card);
    look.borderWidth = lerpFileRowValue(from_.borderWidth, to_.borderWidth, card);
    look.shadow = lerpFileRowColor(from_.shadow, to_.shadow, card);
    look.shadowOffsetY = lerpFileRowValue(from_.shadowOffsetY, to_.shadowOffsetY, card);
    look.nameColor = lerpFileRowColor(from_.nameColor, to_.nameColor, name);
    // Weights come in steps of 100.
    look.nameWeight = int(std::lround(lerpFileRowValue(from_.nameWeight, to_.nameWeight, name) / 100.0)) * 100;
    look.tile = lerpFileRowBox(from_.tile, to_.tile, fade);
    look.iconColor = lerpFileRowColor(from_.iconColor, to_.iconColor, fade);
    look.badgeOpacity = lerpFileRowValue(from_.badgeOpacity, to_.badgeOpacity, fade);
    look.rightIconOpacity = lerpFileRowValue(from_.rightIconOpacity, to_.rightIconOpacity, fade);
    look.badgeFill = lerpFileRowColor(from_.badgeFill, to_.badgeFill, fade);
    look.badgeBorder = lerpFileRowColor(from_.badgeBorder, to_.badgeBorder, fade);
    // Kept for two readers: paintEvent draws the card from it, and setMarks starts the next
    // transition from it.
    shown_ = look;

    name_->setColor(look.nameColor);
    name_->setFontWeight(look.nameWeight);
    iconTile_->setLook(look.tile);
    icon_->setColor(look.iconColor);
    // The two opacities add up to 1: with the badge at 0.4 the hint is at 0.6 and both are
    // visible. At 0 or 1 one of them is hidden, which also takes it out of the layout.
    hintFade_->setOpacity(1 - look.badgeOpacity);
    badgeFade_->setOpacity(look.badgeOpacity);
    hint_->setVisible(look.badgeOpacity < 1);
    badge_->setVisible(look.badgeOpacity > 0);
    badge_->setLook({.fill = look.badgeFill, .border = look.badgeBorder, .borderWidth = 1, .radius = 12});
    leftIconFade_->setOpacity(1 - look.rightIconOpacity);
    rightIconFade_->setOpacity(look.rightIconOpacity);
    leftIcon_->setVisible(look.rightIconOpacity < 1);
    rightIcon_->setVisible(look.rightIconOpacity > 0);
    // The background, border and shadow belong to no child widget; paintEvent draws them, so the
    // row itself must be repainted.
    update();
}

// Draws only the card; the contents are child widgets on top of it. The card is inset by the same
// room as the outer layout's margins, so content_ covers exactly the card.
void FileListRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const FileCompareColors c = FileCompareColors::of(this);
    const QRectF card = QRectF(rect()).adjusted(kFileListShadowRoom, kFileListShadowRoom, -kFileListShadowRoom,
                                                -kFileListShadowRoom);
    QPainterPath path;
    if (placeholder_) {
        // A one-pixel line is centred on its path, so half a pixel of inset keeps it inside the
        // card.
        path.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kFileListRowRadius, kFileListRowRadius);
        painter.fillPath(path, withOpacity(c.mutedFill, 0.5));
        painter.setPen(QPen(withOpacity(c.neutralBorder, 0.3), 1));
        painter.drawPath(path);
        return;
    }
    const FileListRowLook& look = shown_;
    const double borderWidth = look.borderWidth;
    // Insets by half the border for the same reason: a border of 1.5 moves the path in by 0.75 and
    // its outer edge meets the card's edge.
    const QRectF box = card.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    // A soft shadow one or two pixels down.
    for (int i = kFileListShadowRoom; i >= 1; --i) {
        // Each pass fills a whole rounded shape, not just a ring. The larger one comes first at
        // half the shadow's alpha, then the smaller one at full alpha on top, so the shadow is
        // strongest next to the card. The card is painted last and covers the middle.
        QPainterPath ring;
        ring.addRoundedRect(box.translated(0, look.shadowOffsetY).adjusted(-i, -i, i, i), kFileListRowRadius + i,
                            kFileListRowRadius + i);
        painter.fillPath(ring, withOpacity(look.shadow, look.shadow.alphaF() / i));
    }
    path.addRoundedRect(box, kFileListRowRadius, kFileListRowRadius);
    painter.fillPath(path, look.background);
    painter.setPen(QPen(look.border, borderWidth));
    // The painter has no brush by default, so this strokes the border without filling over the
    // background.
    painter.drawPath(path);
}

void FileListRow::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    // A palette change is taken as the sign of a new theme.
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

void FileListRow::mousePressEvent(QMouseEvent* event)
{
    // Stored in the row's own coordinates, both to measure how far the pointer moves and to place
    // the drag picture under it.
    pressPoint_ = event->position().toPoint();
    TapArea::mousePressEvent(event);
}

void FileListRow::mouseMoveEvent(QMouseEvent* event)
{
    // The base class goes first so that isPressed() reflects this move. A drag then needs a live
    // press with the left button held, and no drag already running, which placeholder_ tells.
    TapArea::mouseMoveEvent(event);
    if (!isPressed() || !(event->buttons() & Qt::LeftButton) || placeholder_)
        return;
    // The distance is the sum of both axes: with a threshold of 10, a move of 6 across and 3 down
    // is still a press, while 6 and 4 start the drag.
    if ((event->position().toPoint() - pressPoint_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Passes the point of the press, not the current one, so the picture hangs from the spot that
    // was grabbed.
    startDrag(pressPoint_);
}

// Returns a new object on every call and the caller must take it over; startDrag hands it to the
// QDrag, which then owns it.
QMimeData* FileListRow::dragMimeData() const
{
    return new DiffFileMimeData(file_);
}

// Paints the picture from widgets that are never shown. They have no layout to size them, so each
// must be resized before it is rendered.
QImage FileListRow::dragImage() const
{
    const FileCompareColors c = FileCompareColors::of(this);
    const AppTheme& theme = themeOf(this);
    // The card lays its texts out like the row: icon, gap, name (two lines).
    GeneralText name(GeneralText::Params {.text = file_ ? file_->name : QString(),
                                          .fontSize = 14,
                                          .fontWeight = 600,
                                          .color = c.rightAccent,
                                          .maxLines = 2,
                                          .overflow = GeneralText::Overflow::ellipsis});
    constexpr int kPadX = spaceStep::kMd;
    constexpr int kPadY = spaceStep::kSm;
    constexpr int kIcon = 12;
    constexpr int kMargin = kFileDragCardElevation; // room for the raised card's shadow
    // Leaves 200 - 24 - 12 - 8 = 156 pixels for the name.
    const int textWidth = kFileDragCardWidth - 2 * kPadX - kIcon - spaceStep::kSm;
    const int textHeight = name.heightForWidth(textWidth);
    // The taller of text and icon sets the height: a text of 20 gives 20 + 16 = 36, and the image
    // with its margins is 52 high.
    const int cardHeight = std::max(textHeight, kIcon) + 2 * kPadY;
    const qreal ratio = devicePixelRatioF();
    // The image is sized in physical pixels: at a ratio of 2, the width of 216 becomes 432.
    // Setting the ratio on the image before painting lets all the drawing below use logical
    // coordinates.
    QImage image(QSize(kFileDragCardWidth + 2 * kMargin, cardHeight + 2 * kMargin) * ratio,
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, so the room around the card has to be cleared.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(kMargin, kMargin, kFileDragCardWidth, cardHeight);
    paintRaisedCard(painter, card, 12, kFileDragCardElevation, theme, c.rightAccent, c.cardSurface);
    QPainterPath path;
    // Half a pixel in, so that the one-pixel border falls on whole pixels.
    path.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, withOpacity(c.rightTint, 0.1));
    painter.setPen(QPen(c.rightAccent, 1));
    painter.drawPath(path);
    SvgIcon* icon = materialIcon(fileIconForLanguage(file_ ? file_->language : QString()), kIcon, c.rightAccent);
    icon->resize(kIcon, kIcon);
    // Centres the icon on the text's height: a text of 20 puts it 4 pixels below the top padding.
    // DrawChildren alone leaves out the window background, which would otherwise paint a plain
    // rectangle over the card.
    icon->render(&painter, QPoint(kMargin + kPadX, kMargin + kPadY + (std::max(textHeight, kIcon) - kIcon) / 2),
                 QRegion(), QWidget::DrawChildren);
    // Created without a parent, so nothing else would delete it.
    delete icon;
    name.resize(textWidth, textHeight);
    name.render(&painter, QPoint(kMargin + kPadX + kIcon + spaceStep::kSm, kMargin + kPadY), QRegion(),
                QWidget::DrawChildren);
    return image;
}

void FileListRow::setPlaceholder(bool on)
{
    if (placeholder_ == on)
        return;
    placeholder_ = on;
    // Hides the contents but keeps the row, so the list holds its place open at the placeholder's
    // height.
    content_->setVisible(!on);
    if (on)
        setFixedHeight(kPlaceholderHeight);
    else {
        // setFixedHeight sets both the minimum and the maximum, so both must be released for the
        // layout to size the row by its contents again.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
    update();
}

// Runs the whole drag and returns only when it is over. The placeholder is up before dragStarted
// is emitted, so a listener already sees the row in its dragged state.
void FileListRow::startDrag(const QPoint& grabPoint)
{
    const QImage image = dragImage();
    auto* drag = new QDrag(this);
    drag->setMimeData(dragMimeData());
    drag->setPixmap(QPixmap::fromImage(image));
    // The card keeps the offset between the grab point and the row's corner
    // (inside the card); the picture has the shadow's room around the card.
    const QSize card = image.deviceIndependentSize().toSize()
        - QSize(2 * kFileDragCardElevation, 2 * kFileDragCardElevation);
    // A row can be wider than the card, so the grab point is clamped into it: in a card 200 wide,
    // x = 350 becomes 199, and the margin of 8 makes it 207 in the picture.
    drag->setHotSpot(QPoint(std::clamp(grabPoint.x(), 0, card.width() - 1),
                            std::clamp(grabPoint.y(), 0, card.height() - 1))
                     + QPoint(kFileDragCardElevation, kFileDragCardElevation));
    setPlaceholder(true);
    Q_EMIT dragStarted();
    // exec() runs an event loop of its own, in which the list may be rebuilt and this row deleted.
    // The QDrag is a child of the row and goes with it, so after that neither may be touched.
    QPointer<FileListRow> self(this);
    drag->exec(Qt::CopyAction);
    if (!self)
        return;
    drag->deleteLater();
    setPlaceholder(false);
    // The release ended the drag, not a tap: forget the press.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-1, -1), QPointF(-1, -1), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    TapArea::mouseReleaseEvent(&release);
}

// Puts the rows and the empty state in one layout and ends with an empty setFiles, so the section
// starts with the empty state showing.
FileListSection::FileListSection(std::function<void(const Ref<DiffFileInfo>&)> onChoose, QWidget* parent)
    : QWidget(parent), onChoose_(std::move(onChoose))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    rowsBlock_ = new QWidget(this);
    rowsLayout_ = new QVBoxLayout(rowsBlock_);
    // The rows bring 2 pixels of shadow room on each side, so the padding is 10 and 6 to put the
    // cards at 12 and 8.
    rowsLayout_->setContentsMargins(fileListPadding(kFileListPaddingX - kFileListShadowRoom,
                                                    kFileListPaddingY - kFileListShadowRoom));
    // Each row has an 8 px gap below it; the rows' shadow room counts in it.
    rowsLayout_->setSpacing(kFileListRowGap - 2 * kFileListShadowRoom);
    outer->addWidget(rowsBlock_);

    emptyState_ = new QWidget(this);
    auto* empty = new QVBoxLayout(emptyState_);
    empty->setContentsMargins(spaceStep::kXl, spaceStep::kXl, spaceStep::kXl, spaceStep::kXl);
    empty->setSpacing(0);
    emptyOuterTile_ = new FileCompareBox(emptyState_);
    emptyOuterTile_->setFixedSize(72, 72);
    auto* outerTileLayout = new QVBoxLayout(emptyOuterTile_);
    // Leaves 72 - 24 = 48 pixels for the inner tile, which has no fixed size of its own.
    outerTileLayout->setContentsMargins(12, 12, 12, 12);
    emptyInnerTile_ = new FileCompareBox(emptyOuterTile_);
    auto* innerTileLayout = new QVBoxLayout(emptyInnerTile_);
    innerTileLayout->setContentsMargins(0, 0, 0, 0);
    emptyIcon_ = materialIcon(material::kFolderOpen, 29, {}, emptyInnerTile_); // 28.8 rounded
    innerTileLayout->addWidget(emptyIcon_, 0, Qt::AlignCenter);
    outerTileLayout->addWidget(emptyInnerTile_);
    empty->addWidget(emptyOuterTile_, 0, Qt::AlignHCenter);
    empty->addSpacing(spaceStep::kXl);
    emptyCard_ = new FileCompareBox(emptyState_);
    auto* cardLayout = new QVBoxLayout(emptyCard_);
    cardLayout->setContentsMargins(20, 16, 20, 16);
    cardLayout->setSpacing(spaceStep::kMd);
    emptyTitle_ = new GeneralText(GeneralText::Params {.text = QStringLiteral("暂无可对比文件"),
                                                       .fontSize = 20,
                                                       .fontWeight = 600,
                                                       .textAlign = Qt::AlignHCenter},
                                  emptyCard_);
    emptyLine_ = new GeneralText(GeneralText::Params {.text = QStringLiteral("请添加文件后进行对比"),
                                                      .fontSize = 15,
                                                      .textAlign = Qt::AlignHCenter},
                                 emptyCard_);
    cardLayout->addWidget(emptyTitle_);
    cardLayout->addWidget(emptyLine_);
    empty->addWidget(emptyCard_);
    outer->addWidget(emptyState_);
    restyleEmptyState();
    setFiles({}, {}, {});
}

// Rebuilds the rows if needed, then updates the marks on every call, so choosing a file keeps the
// existing rows and lets them animate.
void FileListSection::setFiles(const QList<Ref<DiffFileInfo>>& files, const Ref<DiffFileInfo>& leftFile,
                               const Ref<DiffFileInfo>& rightFile)
{
    if (files != files_ || rows_.size() != files.size()) {
        files_ = files;
        // A row may be the source of a drag that is still running: it goes once
        // control is back in the event loop.
        for (FileListRow* row : std::as_const(rows_)) {
            // Hidden and taken out of the layout at once, so the old rows leave no space beside
            // the new ones while they wait to be deleted. The delay also covers a tap whose
            // onChoose leads back here.
            row->hide();
            rowsLayout_->removeWidget(row);
            row->deleteLater();
        }
        rows_.clear();
        for (const Ref<DiffFileInfo>& file : files) {
            auto* row = new FileListRow(file, onChoose_, rowsBlock_);
            rowsLayout_->addWidget(row);
            rows_ << row;
        }
    }
    for (FileListRow* row : std::as_const(rows_)) {
        const bool left = isSameDiffFile(row->file(), leftFile);
        // A row just built starts unmarked, so a file that is already chosen blends into its
        // marks.
        row->setMarks(left || isSameDiffFile(row->file(), rightFile), left);
    }
    // Exactly one of the two blocks is shown, depending on whether there are files.
    rowsBlock_->setVisible(!files_.isEmpty());
    emptyState_->setVisible(files_.isEmpty());
}

bool FileListSection::isShowingEmptyState() const
{
    // isHidden() tells whether the block itself was hidden, so the answer is right even before the
    // section is on screen, when isVisible() would be false.
    return !emptyState_->isHidden();
}

QStringList FileListSection::emptyStateTexts() const
{
    return {emptyTitle_->text(), emptyLine_->text()};
}

// Colours only the empty state, even while it is hidden; the rows follow the theme through their
// own changeEvent.
void FileListSection::restyleEmptyState()
{
    const FileCompareColors c = FileCompareColors::of(this);
    emptyOuterTile_->setLook({.fill = c.mutedFill, .border = withOpacity(c.neutralBorder, 0.3), .borderWidth = 1,
                              .radius = 30});
    emptyInnerTile_->setLook({.fill = withOpacity(c.mutedFill, 0.9), .radius = 18});
    emptyIcon_->setColor(withOpacity(c.secondaryText, 0.7));
    emptyCard_->setLook({.fill = withOpacity(c.cardSurface, 0.8), .border = withOpacity(c.neutralBorder, 0.3),
                         .borderWidth = 1, .radius = 16});
    emptyTitle_->setColor(c.primaryText);
    // Takes only the colour of the shared style, not its letter spacing or line height.
    emptyLine_->setColor(secondaryTextStyle(themeOf(this)).color);
}

void FileListSection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyleEmptyState();
}

} // namespace mofan
