/*
 * Builds the widgets that a capability dialog stacks: an icon tile, a header band, a scrolling
 * body, a footer with two buttons, a notice and a switch row. Each one lays out its children once,
 * in its constructor, and hands the caller's callbacks to its controls; none of them closes a
 * dialog or sends anything itself. All but the body paint their own background and read
 * StudioPalette while painting, so those colours follow the current theme. The cancel button keeps
 * its colours inside itself, so the footer pushes them again when the palette changes. The
 * footer's busy flag is the one piece of changing state held here, and setBusy is the way to
 * change it.
 */
#include "studio/views/capabilities/capability_dialog_parts.h"

#include "kit/buttons/general_button.h"
#include "kit/forms/toggle_switch.h"
#include "kit/hover/circle_icon_button.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/painters/rounded_corners_path.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {
// The header rounds its top corners and the footer its bottom corners by this radius. It has to
// equal the panel radius in capability_dialogs.cpp, also 20, or the tints would stick out past the
// panel's corners or fall short of them.
constexpr double kCapabilityDialogRadius = 20;
constexpr int kCapabilityDialogBandPadding = spaceStep::kXl;
constexpr int kCapabilityDialogBodyPadding = spaceStep::k2xl;
constexpr int kCapabilityDialogHeaderIconBox = 40;
constexpr int kCapabilityDialogHeaderIcon = 22;
constexpr int kCapabilityDialogCloseSize = 36;
constexpr int kCapabilityDialogCloseGlyph = spaceStep::kXl;
constexpr int kCapabilitySourceTile = spaceStep::k3xl;
constexpr int kCapabilitySourceGlyph = spaceStep::kLgXl;
constexpr int kCapabilityDialogButtonHeight = 44;
constexpr int kCapabilityDialogButtonGap = spaceStep::kMd;
constexpr int kCapabilityNoticePadding = spaceStep::kLg;
constexpr int kCapabilityNoticeRadius = 12;
constexpr int kCapabilitySwitchRowPadding = spaceStep::kLg;
constexpr int kCapabilitySwitchRowRadius = 12;
constexpr int kCapabilityDialogTitleWeight = 700;
constexpr TextFormat kDialogTitle{studioRole::text, typeStep::kTitle, kCapabilityDialogTitleWeight};
constexpr TextFormat kDialogBodySemibold{studioRole::text, typeStep::kBody, 600};
constexpr TextFormat kDialogBodySemiboldAccent{studioRole::accent, typeStep::kBody, 600};
constexpr TextFormat kDialogCaptionSecondary{studioRole::secondaryText, typeStep::kCaption, 500};

} // namespace

CapabilityIconTile::CapabilityIconTile(int icon, int box, int glyph, QWidget* parent) : QWidget(parent)
{
    setFixedSize(box, box);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    icon_ = materialIcon(icon, glyph);
    row->addWidget(icon_, 0, Qt::AlignCenter);
}

// The glyph's colour is brought up to date here, just before the tile is drawn, so a theme change
// needs no handler of its own. Qt paints a parent before its children, so the glyph is drawn after
// this has run. The comparison leaves the icon alone when its tint already matches.
void CapabilityIconTile::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = StudioPalette::of(this);
    if (icon_->tint() != palette.accent)
        icon_->setColor(palette.accent);
    QPainter p(this);
    // The last argument grows with the tile: the header's 40 pixel tile passes 10.
    paintTintedChip(p, QRectF(rect()), palette.accent, width() / 4.0);
}

CapabilityDialogHeader::CapabilityDialogHeader(QString title, int icon, std::function<void()> onClose,
                                               QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("capabilityDialogHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kCapabilityDialogBandPadding, kCapabilityDialogBandPadding, kCapabilityDialogBandPadding,
                            kCapabilityDialogBandPadding);
    row->setSpacing(spaceStep::kMd);
    row->addWidget(new CapabilityIconTile(icon, kCapabilityDialogHeaderIconBox, kCapabilityDialogHeaderIcon));
    title_ = new GeneralText({.text = std::move(title), .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis},
                             kDialogTitle);
    title_->setObjectName(QStringLiteral("dialogTitle"));
    // With Ignored the text's own width does not count in the layout, and the stretch of 1 gives
    // the title whatever the tile and close control leave. A long title is therefore cut with an
    // ellipsis instead of widening the dialog.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(title_, 1, Qt::AlignVCenter);
    auto* close = new CircleIconButton(materialIcon(material::kClose, kCapabilityDialogCloseGlyph),
                                       kCapabilityDialogCloseSize, std::move(onClose));
    close->setObjectName(QStringLiteral("closeDialog"));
    close_ = close;
    row->addWidget(close_, 0, Qt::AlignVCenter);
}

void CapabilityDialogHeader::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the top corners are rounded, because the band's lower edge meets the body in a straight
    // line.
    p.fillPath(roundedCornersPath(QRectF(rect()), CornerRadii::top(kCapabilityDialogRadius)),
               withOpacity(palette.accent, 0.04));
    // The dividing line is filled as a rectangle one pixel high on whole coordinates, so it stays
    // sharp with antialiasing on. A band 80 high has it from y 79 to 80.
    p.fillRect(QRectF(0, height() - 1, width(), 1), palette.border);
}

CapabilityDialogBody::CapabilityDialogBody(QWidget* content, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("capabilityDialogBody"));
    // The margins belong to this inner widget, not to the scroll area, so the padding scrolls
    // along with the content and the scroll area itself reaches the dialog's edges.
    auto* padded = new QWidget;
    auto* column = new QVBoxLayout(padded);
    column->setContentsMargins(kCapabilityDialogBodyPadding, kCapabilityDialogBodyPadding,
                               kCapabilityDialogBodyPadding, kCapabilityDialogBodyPadding);
    column->setSpacing(0);
    column->addWidget(content);
    // Takes up the spare height when the content is shorter than the view, which keeps the form at
    // the top instead of stretched or centred.
    column->addStretch(1);
    scroll_ = plainScrollArea(padded, Qt::Vertical);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
}

// The submit label is kept in submitLabel_ as well as in the button, because setBusy blanks the
// button's text and needs the label again afterwards.
CapabilityDialogFooter::CapabilityDialogFooter(QString submitLabel, std::function<void()> onCancel,
                                               std::function<void()> onSubmit, QWidget* parent)
    : QWidget(parent), submitLabel_(std::move(submitLabel))
{
    setObjectName(QStringLiteral("capabilityDialogFooter"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kCapabilityDialogBandPadding, kCapabilityDialogBandPadding, kCapabilityDialogBandPadding,
                            kCapabilityDialogBandPadding);
    row->setSpacing(kCapabilityDialogButtonGap);
    const StudioPalette palette = StudioPalette::of(this);
    cancel_ = new GeneralButton({.type = ButtonType::outline,
                                 .onPressed = std::move(onCancel),
                                 .text = QStringLiteral("取消"),
                                 .height = kCapabilityDialogButtonHeight,
                                 .mainAxisSizeMin = false});
    cancel_->setObjectName(QStringLiteral("cancel"));
    submit_ = new GeneralButton({.type = ButtonType::primary,
                                 .onPressed = std::move(onSubmit),
                                 .text = submitLabel_,
                                 .height = kCapabilityDialogButtonHeight,
                                 .backgroundColor = palette.accent,
                                 .textColor = palette.onAccent,
                                 .mainAxisSizeMin = false});
    submit_->setObjectName(QStringLiteral("submit"));
    // Ignoring both width hints and giving equal stretch makes the two buttons equally wide
    // whatever their labels: "取消" gets the same half as "保存修改". The height stays fixed.
    for (GeneralButton* button : {cancel_, submit_}) {
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->addWidget(button, 1);
    }
    // Has to come after both buttons exist, since restyle uses cancel_ without a null check.
    restyle();
}

// The base class handles the event first; after that only a palette change matters here, because
// that is when the colours stored in the cancel button go stale.
void CapabilityDialogFooter::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

void CapabilityDialogFooter::restyle()
{
    const StudioPalette palette = StudioPalette::of(this);
    cancel_->setTextColor(palette.text);
    cancel_->setBorderColor(palette.border);
}

// Switches both buttons off, blanks the label and starts the spinner, or undoes all of that. A
// call with the current value returns early and touches nothing. The header's close control is not
// affected, so a dialog can still be closed while its footer is busy.
void CapabilityDialogFooter::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    cancel_->setEnabled(!busy);
    submit_->setEnabled(!busy);
    // Busy: the spinner alone, in the label's place.
    submit_->setButtonText(busy ? QString() : submitLabel_);
    submit_->setLoading(busy);
}

void CapabilityDialogFooter::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedCornersPath(QRectF(rect()), CornerRadii::bottom(kCapabilityDialogRadius)),
               withOpacity(palette.accent, 0.02));
    // Mirrors the header: the line lies on the first pixel row, where the footer meets the body.
    p.fillRect(QRectF(0, 0, width(), 1), palette.border);
}

DuplicateSourceNotice::DuplicateSourceNotice(const QString& sourceName, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("duplicateSourceNotice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kCapabilityNoticePadding, kCapabilityNoticePadding, kCapabilityNoticePadding,
                            kCapabilityNoticePadding);
    row->setSpacing(spaceStep::kMd);
    // Aligned to the top so that the tile stays beside the heading when the text column is taller
    // than the tile.
    row->addWidget(new CapabilityIconTile(material::kCapabilityCopy, kCapabilitySourceTile, kCapabilitySourceGlyph), 0,
                   Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(spaceStep::kXs);
    auto* heading = new GeneralText({.text = QStringLiteral("基于原能力创建副本")}, kDialogBodySemiboldAccent);
    lines->addWidget(heading);
    source_ = new GeneralText({.text = QStringLiteral("原能力: ") + sourceName}, kDialogCaptionSecondary);
    source_->setObjectName(QStringLiteral("sourceName"));
    // A long source name must not widen the notice, and with it the dialog, so the line takes its
    // width from the row's stretch rather than from its text.
    source_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lines->addWidget(source_);
    row->addLayout(lines, 1);
}

void DuplicateSourceNotice::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(withOpacity(palette.accent, 0.25), 1));
    p.setBrush(withOpacity(palette.accent, 0.08));
    // A pen one pixel wide is centred on the path, so the rectangle is pulled in by half a pixel
    // to keep the whole stroke inside the widget. At a width of 100 the path runs from 0.5 to 99.5
    // and the stroke covers 0 to 100; without the inset its outer half would be clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCapabilityNoticeRadius,
                      kCapabilityNoticeRadius);
}

CapabilityEnabledSwitch::CapabilityEnabledSwitch(bool value, std::function<void(bool)> onChanged, QString title,
                                                 QString subtitle, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("capabilityEnabledSwitch"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kCapabilitySwitchRowPadding, kCapabilitySwitchRowPadding, kCapabilitySwitchRowPadding,
                            kCapabilitySwitchRowPadding);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(spaceStep::kXs);
    lines->addWidget(new GeneralText({.text = std::move(title)}, kDialogBodySemibold));
    lines->addWidget(new GeneralText({.text = std::move(subtitle)}, kDialogCaptionSecondary));
    row->addLayout(lines, 1);
    // A tap reports the wanted value, and this handler moves the toggle before telling the caller,
    // so the caller finds the row already in its new state. The callback may be empty. The lambda
    // reads switch_ through this when it runs, by which time the assignment is done.
    switch_ = new ToggleSwitch(value, [this, onChanged = std::move(onChanged)](bool on) {
        switch_->setOn(on);
        if (onChanged)
            onChanged(on);
    });
    switch_->setObjectName(QStringLiteral("statusSwitch"));
    row->addWidget(switch_, 0, Qt::AlignVCenter);
}

// The row keeps no copy of the value; the toggle is the only place that holds it.
void CapabilityEnabledSwitch::setValue(bool value)
{
    switch_->setOn(value);
}

void CapabilityEnabledSwitch::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = StudioPalette::of(this);
    // Set on each paint so that the "on" colour follows the theme, as the icon tile does with its
    // glyph.
    switch_->setOnColor(palette.success);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette.border, 1));
    p.setBrush(palette.fieldFill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCapabilitySwitchRowRadius,
                      kCapabilitySwitchRowRadius);
}

} // namespace mofan
