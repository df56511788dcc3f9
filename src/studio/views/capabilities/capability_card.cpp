/*
 * Draws a capability as one hand-painted card and turns presses on it into callbacks. layoutCard
 * works out where the parts lie from the widget's size, font and params; layout() keeps that
 * result until one of these changes, and painting, hit tests and the rect getters all read it.
 * Presses on the two footer buttons are taken before TapArea sees them, while the rest of the card
 * is left to it. Hovering only scales the painting, so the hit areas stay put. The card never
 * changes its own status: it reports the wanted one, and the new look comes back through
 * setCapability.
 */
#include "studio/views/capabilities/capability_card.h"

#include "studio/state/capability_cubit.h"
#include "studio/views/capabilities/capability_dialogs.h"

#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/icons/material_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/menu/popup_menu.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QImage>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {
constexpr int kCapabilityCardPadding = spaceStep::kXl;
constexpr double kCapabilityCardRadius = 20;
constexpr int kCapabilityCardCheckBox = 20;
constexpr int kCapabilityCardHeaderGap = spaceStep::kMd;
constexpr int kCapabilityCardNameSize = typeStep::kTitle;
constexpr int kCapabilityCardNameLines = 2;
constexpr int kCapabilityCardBelowHeader = spaceStep::kSm;
constexpr int kCapabilityCardDescriptionPadding = spaceStep::kLg;
constexpr int kCapabilityCardDescriptionSize = typeStep::kBody;
constexpr int kCapabilityCardDescriptionLines = 2;
constexpr int kCapabilityCardPromptGap = spaceStep::kSm;
constexpr int kCapabilityCardPromptPadding = spaceStep::kMd;
constexpr double kCapabilityCardPromptRadius = 10;
constexpr int kCapabilityCardPromptSize = typeStep::kCaption;
constexpr int kCapabilityCardPromptLines = 4;
// Limits the text lines alone, not the whole box: the number of lines is this height divided by
// the line step, rounded down.
constexpr int kCapabilityCardPromptMaxHeight = 70;
constexpr int kCapabilityCardPromptChipHeight = 18;
constexpr int kCapabilityCardFooterHeight = 36;
constexpr int kCapabilityCardFooterGap = spaceStep::kMd;
constexpr double kCapabilityCardButtonRadius = 10;
constexpr int kCapabilityCardChipHeight = 22;
constexpr int kCapabilityCardChipDot = 6;
constexpr double kCapabilityCardChipFill = 0.1;
constexpr double kCapabilityCardChipLine = 0.3;
constexpr double kCapabilityCardPromptChipRadius = 6;
// The prompt shown is cut to about what four lines can hold before it is
// laid out: shaping the whole of a long prompt costs more than the card's paint.
constexpr int kCapabilityCardPromptCut = 200;

// Rises quickly and settles slowly. The segment has to end at (1, 1), as QEasingCurve expects of a
// spline, so a finished hover reaches the full scale.
QEasingCurve hoverCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1, 1));
    return curve;
}

QString statusLabel(CapabilityStatus status)
{
    return status == CapabilityStatus::active ? QStringLiteral("启用") : QStringLiteral("禁用");
}

QColor statusColour(CapabilityStatus status, const StudioPalette& palette)
{
    return status == CapabilityStatus::active ? palette.success : palette.inactiveStatus;
}

// The status a press on the button asks for. Anything other than active turns into active, so the
// result is always one of the two that the labels and colours tell apart.
CapabilityStatus targetOf(CapabilityStatus status)
{
    return status == CapabilityStatus::active ? CapabilityStatus::inactive : CapabilityStatus::active;
}

// Sizes are in pixels, so text keeps step with the pixel constants of the layout. With a family
// given, monospace follows as the fallback where that font is not installed. Measuring and
// painting must ask for the same size, weight and family, or lines run past the width they were
// wrapped to.
QFont cardFont(const QFont& base, int size, int weight, const QString& family = QString())
{
    QFont font = base;
    if (!family.isEmpty()) {
        font.setFamilies({family, QStringLiteral("monospace")});
        font.setStyleHint(QFont::TypeWriter);
    }
    font.setPixelSize(size);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The lines of `text` wrapped to `width`, at most `maxLines`, the last one
// cut with an ellipsis when text is left over.
QStringList wrappedLines(QString text, const QFont& font, double width, int maxLines)
{
    // QTextLayout breaks only at a line separator; a plain newline would not start a new line.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    // A word wider than the line breaks inside it instead of running out.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    int lastStart = 0;
    bool more = false;
    for (;;) {
        // A line is asked for even when maxLines are already there, because only a further valid
        // line proves that text is left over. That extra line is never given a width or kept.
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        if (lines.size() == maxLines) {
            more = true;
            break;
        }
        line.setLineWidth(width);
        // Remembers where the last kept line begins, so that it can be built anew from there to
        // the end of the text.
        lastStart = line.textStart();
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    if (more && !lines.isEmpty()) {
        // The last line is elided from the whole remainder, not from its wrapped part, so it fills
        // the width before it is cut. Breaks become spaces, since this is a single line: "a", "b"
        // and "c" on lines of their own give "a" and "b c" when two lines are allowed.
        QString rest = text.mid(lastStart);
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        lines.last() = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
    }
    return lines;
}

// Uses the pen the caller has set. The lines must already be wrapped to this width, as nothing is
// wrapped here; glyphs taller than the step are drawn in full rather than clipped.
void drawLines(QPainter& p, const QStringList& lines, const QFont& font, const QPointF& topLeft, double width,
               double lineStep)
{
    p.setFont(font);
    const QFontMetricsF metrics(font);
    double y = topLeft.y();
    for (const QString& line : lines) {
        p.drawText(QRectF(topLeft.x(), y, width, lineStep), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                   line);
        y += lineStep;
    }
}

} // namespace

// Where the parts of the card lie for its size and content.
struct CapabilityCardLayout {
    // All rects are in the widget's unscaled coordinates. A part that is not shown keeps an empty
    // rect, which contains no point and is what the painting and showsPrompt test for: the check
    // box outside selection mode, the chip and both buttons within it.
    QRectF card;
    QRectF checkBox;
    QRectF chip;
    QRectF name;
    QStringList nameLines;
    double nameStep = 0;
    QRectF description;
    QStringList descriptionLines;
    double descriptionStep = 0;
    QRectF prompt;
    QStringList promptLines;
    double promptStep = 0;
    QRectF statusButton;
    QRectF menuButton;
};


void capabilityHapticFeedback() {}

// Rendered icons are kept by code point, size and colour, so the repaints of a hover animation
// reuse them. The size comes from the box's width, cut to whole pixels, and the image is drawn
// unscaled from the top left corner.
void CapabilityCard::drawIcon(QPainter& p, int codePoint, const QRectF& box, const QColor& colour)
{
    const int size = int(box.width());
    auto key = std::make_tuple(codePoint, size, colour.rgba());
    auto found = icons_.find(key);
    if (found == icons_.end())
        found = icons_.emplace(key, materialIconImage(codePoint, size, colour, devicePixelRatioF())).first;
    p.drawImage(box.topLeft(), found->second);
}

CapabilityCard::CapabilityCard(Params params, QWidget* parent)
    : TapArea({}, parent), params_(std::move(params)), hover_(std::make_unique<ClockAnimation>(kHoverMs))
{
    setObjectName(QStringLiteral("capabilityCard"));
    // The card leaves the cursor to what lies under it.
    setCursor(Qt::ArrowCursor);
    // params_ is looked up at the time of the tap, and an empty callback is skipped.
    setOnTap([this] {
        if (params_.onTap)
            params_.onTap();
    });
    // The animation belongs to the card, so its tick cannot reach a card that is gone. A tick only
    // repaints; the layout does not depend on the hover.
    hover_->setOnTick([this] { update(); });
}

// Defined here because deleting through a unique_ptr needs the complete CapabilityCardLayout,
// which only this source has.
CapabilityCard::~CapabilityCard() = default;

void CapabilityCard::setCapability(SoftCapability capability)
{
    // An equal capability costs neither a new layout nor a repaint, so a parent may pass the same
    // one on each rebuild.
    if (capability == params_.capability)
        return;
    params_.capability = std::move(capability);
    invalidateLayout();
    update();
}

void CapabilityCard::setSelection(bool isSelected, bool isSelectionMode)
{
    if (isSelected == params_.isSelected && isSelectionMode == params_.isSelectionMode)
        return;
    params_.isSelected = isSelected;
    params_.isSelectionMode = isSelectionMode;
    // Entering or leaving selection mode moves the name and adds or removes the footer, so the
    // kept rects would be wrong.
    invalidateLayout();
    update();
}

QString CapabilityCard::statusChipText() const
{
    return params_.isSelectionMode ? QString() : statusLabel(params_.capability.status);
}

// Names what a press will do, not the present state: while the chip reads 启用, the button reads 禁用.
// It is empty in selection mode, where the button is not drawn.
QString CapabilityCard::statusButtonText() const
{
    return params_.isSelectionMode ? QString() : statusLabel(targetOf(params_.capability.status));
}

QString CapabilityCard::promptLengthText() const
{
    if (params_.capability.prompt.isEmpty())
        return {};
    // Counts the whole prompt, not the part cut for display.
    return QString::number(AppTextField::codePointCount(params_.capability.prompt)) + QStringLiteral("字符");
}

QColor CapabilityCard::statusChipColour() const
{
    return statusColour(params_.capability.status, StudioPalette::of(this));
}

QColor CapabilityCard::statusButtonColour() const
{
    return statusColour(targetOf(params_.capability.status), StudioPalette::of(this));
}

bool CapabilityCard::showsDescription() const
{
    return !params_.capability.description.isEmpty();
}

bool CapabilityCard::showsPrompt() const
{
    // Asks the layout rather than the text, because a card that is too low leaves out the box even
    // when there is a prompt.
    return !layout().prompt.isEmpty();
}

double CapabilityCard::scale() const
{
    // Blends from 1 at rest to kHoverScale when the hover is complete, along the eased curve.
    return 1.0 + (kHoverScale - 1.0) * hoverCurve().valueForProgress(hover_->value());
}

namespace {

// Places the name and description from the top and the footer from the bottom, then gives the
// prompt what is left between them. The order matters: the prompt's room is known only once both
// sides are fixed.
CapabilityCardLayout layoutCard(const QWidget* card, const CapabilityCard::Params& params)
{
    CapabilityCardLayout l;
    // The 2 pixel border of a selected card straddles this edge, so the inset keeps its outer half
    // inside the widget. A widget of 300 by 400 gives a card of 296 by 396 at (2, 2).
    l.card = QRectF(card->rect()).adjusted(2, 2, -2, -2);
    const double left = l.card.left() + kCapabilityCardPadding;
    const double right = l.card.right() - kCapabilityCardPadding;
    double x = left;
    double y = l.card.top() + kCapabilityCardPadding;

    const QFont nameFont = cardFont(card->font(), kCapabilityCardNameSize, 700);
    l.nameStep = std::ceil(kCapabilityCardNameSize * 1.3);
    double nameRight = right;
    if (params.isSelectionMode) {
        // Centred on the first line of the name, not on the whole name, so it stays put when the
        // name takes two lines.
        l.checkBox = QRectF(x, y + (l.nameStep - kCapabilityCardCheckBox) / 2, kCapabilityCardCheckBox,
                            kCapabilityCardCheckBox);
        x += kCapabilityCardCheckBox + kCapabilityCardHeaderGap;
    } else {
        const QFont chipFont = cardFont(card->font(), typeStep::kCaptionSmall, 600);
        // Padding on both sides, the dot, a gap and the measured label. The chip is placed from
        // the right edge, and the name gets what remains to its left.
        const double chipWidth = spaceStep::kSmMd * 2 + kCapabilityCardChipDot + spaceStep::kXsSm
                                 + QFontMetricsF(chipFont).horizontalAdvance(statusLabel(params.capability.status));
        l.chip = QRectF(right - chipWidth, y + (l.nameStep - kCapabilityCardChipHeight) / 2, chipWidth,
                        kCapabilityCardChipHeight);
        nameRight = l.chip.left() - kCapabilityCardHeaderGap;
    }
    // On a very narrow card the space beside the chip can shrink to nothing or below; the text is
    // still wrapped to at least 10 pixels, so the line layout never gets a negative width.
    l.nameLines = wrappedLines(params.capability.name, nameFont, std::max(10.0, nameRight - x),
                               kCapabilityCardNameLines);
    // At least one line high, so the parts below keep their place even without any name lines.
    l.name = QRectF(x, y, nameRight - x, l.nameStep * std::max<qsizetype>(1, l.nameLines.size()));
    y = l.name.bottom() + kCapabilityCardBelowHeader;

    const double inner = right - left;
    if (!params.capability.description.isEmpty()) {
        const QFont font = cardFont(card->font(), kCapabilityCardDescriptionSize, 400);
        // A size of 14 would give ceil(16.8) + 2 = 19 pixels per line.
        l.descriptionStep = std::ceil(kCapabilityCardDescriptionSize * 1.2) + 2;
        l.descriptionLines = wrappedLines(params.capability.description, font,
                                          inner - 2 * kCapabilityCardDescriptionPadding, kCapabilityCardDescriptionLines);
        l.description = QRectF(left, y, inner,
                               2 * kCapabilityCardDescriptionPadding + l.descriptionStep * l.descriptionLines.size());
        y = l.description.bottom();
    }
    // Selection mode has no buttons, so the prompt may then reach down towards the card's padded
    // bottom.
    double footerTop = l.card.bottom() - kCapabilityCardPadding;
    if (!params.isSelectionMode) {
        footerTop -= kCapabilityCardFooterHeight;
        l.menuButton = QRectF(right - kCapabilityCardFooterHeight, footerTop, kCapabilityCardFooterHeight,
                              kCapabilityCardFooterHeight);
        // Takes the width that the square menu button and the gap leave over.
        l.statusButton = QRectF(left, footerTop, l.menuButton.left() - kCapabilityCardFooterGap - left,
                                kCapabilityCardFooterHeight);
    }
    if (!params.capability.prompt.isEmpty()) {
        y += kCapabilityCardPromptGap;
        const QFont font = cardFont(card->font(), kCapabilityCardPromptSize, 400, QStringLiteral("JetBrainsMono"));
        l.promptStep = std::ceil(kCapabilityCardPromptSize * 1.2) + 2;
        // The height of the box without any text: padding above and below, the row of chips and
        // the gap under it. paintPrompt starts the text at the same offset, so the two must change
        // together.
        const double frame = 2 * kCapabilityCardPromptPadding + kCapabilityCardPromptChipHeight + spaceStep::kSm;
        // A narrow card wraps to more lines: it shows fewer (down to the box
        // with its chip alone) rather than run under the footer, and no box
        // where not even that fits.
        const double room = footerTop - kCapabilityCardPromptGap - y - frame;
        if (room >= 0) {
            // The smallest of three limits. With a step of 17 the height limit gives int(70 / 17)
            // = 4 lines, and a room of 40 gives 2, so two are shown. A room of 10 gives none and
            // leaves the box with its chips; a negative room leaves no box.
            const int fit = std::min({kCapabilityCardPromptLines, int(kCapabilityCardPromptMaxHeight / l.promptStep),
                                      int(std::floor(room / l.promptStep))});
            if (fit > 0)
                l.promptLines = wrappedLines(params.capability.prompt.left(kCapabilityCardPromptCut), font,
                                             inner - 2 * kCapabilityCardPromptPadding, fit);
            // Uses the lines really wrapped, so a short prompt gets a lower box than the limit
            // allows.
            l.prompt = QRectF(left, y, inner, frame + l.promptStep * l.promptLines.size());
        }
    }
    return l;
}

} // namespace

// Built on first use after a change, so several changes in a row cost one layout. The reference is
// valid only until invalidateLayout; don't keep it across a callback that may set a new
// capability.
const CapabilityCardLayout& CapabilityCard::layout() const
{
    if (!layout_)
        layout_ = std::make_unique<CapabilityCardLayout>(layoutCard(this, params_));
    return *layout_;
}

void CapabilityCard::invalidateLayout()
{
    layout_.reset();
}

void CapabilityCard::resizeEvent(QResizeEvent* event)
{
    // Dropped before the base class runs, so whatever it triggers already sees rects for the new
    // size.
    invalidateLayout();
    TapArea::resizeEvent(event);
}

void CapabilityCard::changeEvent(QEvent* event)
{
    // Line breaks and chip widths are measured with the card's font, so a new one makes them
    // stale.
    if (event->type() == QEvent::FontChange)
        invalidateLayout();
    TapArea::changeEvent(event);
}

QRect CapabilityCard::statusButtonRect() const
{
    // Rounded outwards, so the whole button lies inside the returned rect.
    return layout().statusButton.toAlignedRect();
}

QStringList CapabilityCard::nameLines() const
{
    return layout().nameLines;
}

QRect CapabilityCard::nameRect() const
{
    return layout().name.toRect();
}

QRect CapabilityCard::promptRect() const
{
    return layout().prompt.toAlignedRect();
}

QRect CapabilityCard::menuButtonRect() const
{
    return layout().menuButton.toAlignedRect();
}

QSize CapabilityCard::sizeHint() const
{
    // Fixed, whatever the content: longer text is cut to fit the card instead of making it grow.
    return {300, 400};
}

bool CapabilityCard::startsTap(const QPoint& pos) const
{
    // In selection mode the whole card is one target, including the area where the buttons
    // otherwise lie.
    if (params_.isSelectionMode)
        return true;
    const CapabilityCardLayout& l = layout();
    return !l.statusButton.contains(pos) && !l.menuButton.contains(pos);
}

void CapabilityCard::mousePressEvent(QMouseEvent* event)
{
    // The buttons act on the press itself, with the left button only. Returning before TapArea is
    // reached keeps the same press from also counting as a tap on the card.
    if (event->button() == Qt::LeftButton && !params_.isSelectionMode) {
        const CapabilityCardLayout& l = layout();
        const QPointF at = event->position();
        if (l.statusButton.contains(at)) {
            event->accept();
            // The callback may lead to setCapability, which drops the layout that l refers to, so
            // l is not read after this call.
            pressStatusButton();
            return;
        }
        if (l.menuButton.contains(at)) {
            event->accept();
            openMenu();
            return;
        }
    }
    TapArea::mousePressEvent(event);
}

void CapabilityCard::hoverChanged(bool hovered)
{
    if (hovered)
        hover_->forward();
    else
        hover_->reverse();
    TapArea::hoverChanged(hovered);
}

void CapabilityCard::pressStatusButton()
{
    // Checked here as well as in mousePressEvent, so a direct call in selection mode does nothing
    // either.
    if (params_.isSelectionMode)
        return;
    if (params_.haptic)
        params_.haptic();
    // Hands over the wanted status and leaves params_ as it is. Until setCapability brings the new
    // one, the card goes on showing the old, and a second press asks for the same target again.
    if (params_.onStatusChanged)
        params_.onStatusChanged(targetOf(params_.capability.status));
}

void CapabilityCard::openMenu()
{
    const StudioPalette palette = StudioPalette::of(this);
    QList<PopupMenuEntry> entries;
    // The first string of an entry is the value that chooseMenuValue compares, so the two must
    // stay in step; the second is the text shown.
    entries.append({QStringLiteral("edit"), QStringLiteral("编辑能力"), material::kCapabilityEdit});
    entries.append({QStringLiteral("duplicate"), QStringLiteral("复制能力"), material::kCapabilityCopy});
    PopupMenuEntry remove{QStringLiteral("delete"), QStringLiteral("删除能力"), material::kCapabilityDelete};
    remove.dividerBefore = true;
    remove.color = palette.danger;
    entries.append(remove);
    const QRect button = menuButtonRect();
    // The card may be destroyed while the menu is open. The QPointer then turns null and the
    // choice is dropped.
    QPointer<CapabilityCard> self(this);
    showPopupMenu(this, mapToGlobal(button.bottomLeft()), entries, [self](const QString& value) {
        if (self)
            self->chooseMenuValue(value);
    });
}

// A value it does not know, or one whose callback is empty, has no effect.
void CapabilityCard::chooseMenuValue(const QString& value)
{
    if (value == QStringLiteral("edit")) {
        if (params_.onEdit)
            params_.onEdit();
    } else if (value == QStringLiteral("delete")) {
        if (params_.onDelete)
            params_.onDelete();
    } else if (value == QStringLiteral("duplicate")) {
        // The dialog and its callback share ownership of the cubit, which keeps it alive after the
        // card has gone. Without a cubit there is nothing to copy with, and no dialog opens.
        std::shared_ptr<CapabilityCubit> cubit = params_.cubit;
        if (!cubit)
            return;
        // Copies: the card may be gone when the copy is made.
        std::function<void()> onDuplicated = [cubit, members = params_.onMembersUpdated,
                                              changed = params_.onCapabilitiesChanged] {
            // The reload is handed to runDetached and not awaited here, so the two callbacks must
            // not count on the new list being there already.
            runDetached(cubit->loadCapabilities());
            if (members)
                members();
            if (changed)
                changed();
        };
        runDetached(showDuplicateCapabilityDialog(this, cubit, params_.capability, std::move(onDuplicated)));
    }
}

void CapabilityCard::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = StudioPalette::of(this);
    const CapabilityCardLayout& l = layout();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double s = scale();
    if (s != 1.0) {
        // Moves the origin to the centre, scales, and moves back, so the card grows evenly to all
        // sides. With the centre at x = 150 and a scale of 1.02, x = 0 lands at -3 and x = 150
        // stays.
        const QPointF centre = QRectF(rect()).center();
        p.translate(centre);
        p.scale(s, s);
        p.translate(-centre);
    }
    // The frame comes first, as its fill would cover whatever was painted before it.
    paintFrame(p, palette, l);
    paintTexts(p, palette, l);
    if (!l.prompt.isEmpty())
        paintPrompt(p, palette, l);
    if (!params_.isSelectionMode)
        paintFooter(p, palette, l);
}

// The card, and the check box in selection mode or else the status chip.
void CapabilityCard::paintFrame(QPainter& p, const StudioPalette& palette, const CapabilityCardLayout& l)
{
    const SoftCapability& c = params_.capability;
    // The card: a selected one's border in the accent; selection mode dims the fill.
    const QColor fill = params_.isSelectionMode ? withOpacity(palette.capabilityCard, 0.11)
                                                : withOpacity(palette.capabilityCard, 0.95);
    const QColor border = params_.isSelected ? palette.accent : palette.border;
    p.setPen(QPen(border, params_.isSelected ? 2 : 1));
    p.setBrush(fill);
    p.drawRoundedRect(l.card, kCapabilityCardRadius, kCapabilityCardRadius);

    if (params_.isSelectionMode) {
        p.setPen(QPen(params_.isSelected ? palette.accent : palette.border, params_.isSelected ? 2 : 1));
        p.setBrush(params_.isSelected ? palette.accent : palette.fieldFill);
        p.drawRoundedRect(l.checkBox, 4, 4);
        // The 20 pixel box less 4 on each side leaves a tick of 12 by 12, which is also the size
        // drawIcon renders.
        if (params_.isSelected)
            drawIcon(p, material::kCapabilityCheck, l.checkBox.adjusted(4, 4, -4, -4), palette.onAccent);
    } else {
        const QColor colour = statusColour(c.status, palette);
        // Half the height as radius rounds the ends fully: 11 for a chip 22 high.
        paintTintedChip(p, l.chip, colour, l.chip.height() / 2, kCapabilityCardChipFill, 1, kCapabilityCardChipLine);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        const QRectF dot(l.chip.left() + spaceStep::kSmMd, l.chip.center().y() - kCapabilityCardChipDot / 2.0,
                         kCapabilityCardChipDot, kCapabilityCardChipDot);
        p.drawEllipse(dot);
        p.setPen(colour);
        // Must be the font that layoutCard measured the label with, or the text no longer fits the
        // chip.
        p.setFont(cardFont(font(), typeStep::kCaptionSmall, 600));
        p.drawText(QRectF(dot.right() + spaceStep::kXsSm, l.chip.top(), l.chip.right() - dot.right(), l.chip.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, statusLabel(c.status));
    }
}

// The name and the description on its field.
void CapabilityCard::paintTexts(QPainter& p, const StudioPalette& palette, const CapabilityCardLayout& l)
{
    // drawLines sets the font but not the pen, so the colour is chosen before each call.
    p.setPen(palette.text);
    drawLines(p, l.nameLines, cardFont(font(), kCapabilityCardNameSize, 700), l.name.topLeft(), l.name.width(),
              l.nameStep);

    if (!l.description.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette.fieldFill);
        p.drawRoundedRect(l.description, 12, 12);
        p.setPen(palette.secondaryText);
        // Inset by the same padding that layoutCard took off before wrapping, so each line fits
        // the width it was broken for.
        drawLines(p, l.descriptionLines, cardFont(font(), kCapabilityCardDescriptionSize, 400),
                  l.description.topLeft() + QPointF(kCapabilityCardDescriptionPadding, kCapabilityCardDescriptionPadding),
                  l.description.width() - 2 * kCapabilityCardDescriptionPadding, l.descriptionStep);
    }
}

// The prompt's box: its label and length chips over its first lines.
void CapabilityCard::paintPrompt(QPainter& p, const StudioPalette& palette, const CapabilityCardLayout& l)
{
    // Reached only with a box in the layout; the chips below have no other check for a missing
    // prompt.
    p.setPen(QPen(withOpacity(palette.accent, 0.15), 1));
    p.setBrush(withOpacity(palette.accent, 0.05));
    p.drawRoundedRect(l.prompt, kCapabilityCardPromptRadius, kCapabilityCardPromptRadius);
    const QPointF top = l.prompt.topLeft() + QPointF(kCapabilityCardPromptPadding, kCapabilityCardPromptPadding);
    const QFont chipFont = cardFont(font(), typeStep::kMicro, 600);
    const double labelWidth = QFontMetricsF(chipFont).horizontalAdvance(QStringLiteral("提示词"));
    // From left to right: 6 of padding, the 10 pixel icon, a gap of 4, the label and 6 of padding.
    // The label's text therefore starts at 6 + 10 + 4 = 20, the offset used when it is drawn.
    const QRectF label(top.x(), top.y(), 6 + 10 + 4 + labelWidth + 6, kCapabilityCardPromptChipHeight);
    paintTintedChip(p, label, palette.accent, kCapabilityCardPromptChipRadius, kCapabilityCardChipFill);
    drawIcon(p, material::kCapabilityPrompt, QRectF(label.left() + 6, label.center().y() - 5, 10, 10), palette.accent);
    p.setPen(palette.accent);
    p.setFont(chipFont);
    p.drawText(QRectF(label.left() + 20, label.top(), labelWidth + 6, label.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, QStringLiteral("提示词"));
    const QFont countFont = cardFont(font(), 9, 500, QStringLiteral("JetBrainsMono"));
    const QString count = promptLengthText();
    // The 12 extra pixels become 6 on each side, as the count is centred. The chip is anchored on
    // the right, so a longer count grows it to the left.
    const double countWidth = QFontMetricsF(countFont).horizontalAdvance(count) + 12;
    const QRectF countChip(l.prompt.right() - kCapabilityCardPromptPadding - countWidth, top.y(), countWidth,
                           kCapabilityCardPromptChipHeight);
    paintTintedChip(p, countChip, palette.accent, kCapabilityCardPromptChipRadius, kCapabilityCardChipFill);
    p.setPen(palette.accent);
    p.setFont(countFont);
    p.drawText(countChip, Qt::AlignCenter | Qt::TextDontClip, count);
    p.setPen(palette.text);
    // The same font as in layoutCard, where these lines were wrapped and the step was set.
    drawLines(p, l.promptLines, cardFont(font(), kCapabilityCardPromptSize, 400, QStringLiteral("JetBrainsMono")),
              QPointF(top.x(), top.y() + kCapabilityCardPromptChipHeight + spaceStep::kSm),
              l.prompt.width() - 2 * kCapabilityCardPromptPadding, l.promptStep);
}

// The status button and the menu button.
void CapabilityCard::paintFooter(QPainter& p, const StudioPalette& palette, const CapabilityCardLayout& l)
{
    const SoftCapability& c = params_.capability;
    const CapabilityStatus target = targetOf(c.status);
    // Label, icon and colour all follow the target, so the button previews the state that a press
    // leads to, in contrast to the chip in the header.
    const QColor colour = statusColour(target, palette);
    paintTintedChip(p, l.statusButton, colour, kCapabilityCardButtonRadius, kTintedChipOpacity, 1.2,
                    kCapabilityCardChipLine);
    const QFont font = cardFont(this->font(), typeStep::kBodySmall, 600);
    const QString label = statusLabel(target);
    // Icon, gap and label are centred as one group. With the button's centre at 120 and a group 60
    // wide, the icon spans 90 to 108 and the label follows after the gap.
    const double width = 18 + spaceStep::kSm + QFontMetricsF(font).horizontalAdvance(label);
    const double x = l.statusButton.center().x() - width / 2;
    drawIcon(p, target == CapabilityStatus::inactive ? material::kCapabilityDisable : material::kCapabilityEnable,
             QRectF(x, l.statusButton.center().y() - 9, 18, 18), colour);
    p.setPen(colour);
    p.setFont(font);
    // Only the left edge of this rect matters, since the text is left aligned and not clipped.
    p.drawText(QRectF(x + 18 + spaceStep::kSm, l.statusButton.top(), width, l.statusButton.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, label);

    p.setPen(QPen(palette.border, 1));
    p.setBrush(palette.fieldFill);
    p.drawRoundedRect(l.menuButton, kCapabilityCardButtonRadius, kCapabilityCardButtonRadius);
    // Switches at half of the raw hover progress, not of the eased scale, so the change comes at
    // the same point on the way in and out.
    const QColor ink = hover_->value() > 0.5 ? palette.text : palette.secondaryText;
    drawIcon(p, material::kCapabilityMenu, QRectF(l.menuButton.center() - QPointF(9, 9), QSizeF(18, 18)), ink);
}

} // namespace mofan
