/*
 * Builds the pieces of a task filter panel: option rows, section titles, buttons, a header with a
 * turning arrow and a search box. The tappable pieces extend TapArea, paint their background and
 * text themselves and keep icons as child widgets, so icon places and text offsets are computed
 * apart from the same constants and have to change together. Painting looks colours up in
 * StudioTaskPalette each time, while child icons store theirs, which is why the palette change
 * handlers push them again. No piece holds the filter query; taps and submitted text go out
 * through callbacks.
 */
#include "studio_tasks/views/filter_parts.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_task_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

namespace mofan {

namespace {

constexpr int kFilterRowHeight = 32;
constexpr int kFilterRowIcon = 16;
constexpr int kFilterRowDot = 8;
constexpr int kFilterRowPad = spaceStep::kSm;
constexpr int kFilterSearchHeight = 36;
constexpr int kFilterCreateHeight = 40;
constexpr int kFilterSpinner = 12;
constexpr int kFilterClearSide = 20;

QFont filterFont(const QWidget* widget, int size, int weight = QFont::Normal)
{
    QFont font = widget->font();
    font.setPixelSize(size);
    font.setWeight(QFont::Weight(weight));
    return font;
}

QColor filterGrey(const StudioTaskPalette& p)
{
    return p.secondaryText;
}

} // namespace

FilterAccentIcon::FilterAccentIcon(int codePoint, int size, QWidget* parent) : QWidget(parent)
{
    setFixedSize(size, size);
    icon_ = materialIcon(codePoint, size, StudioTaskPalette::of(parent).accent, this);
}

void FilterAccentIcon::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        icon_->setColor(StudioTaskPalette::of(this).accent);
}

FilterSectionTitle::FilterSectionTitle(int codePoint, const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("filterSectionTitle"));
    setProperty("text", title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spaceStep::kXs, 0, 0, spaceStep::kXs);
    row->setSpacing(spaceStep::kXsSm);
    icon_ = materialIcon(codePoint, 14, {}, this);
    row->addWidget(icon_);
    text_ = new GeneralText({.text = title},
                            TextFormat{studioTaskRole::sectionTitle, typeStep::kCaption, QFont::DemiBold}, this);
    row->addWidget(text_, 1);
    recolour();
}

void FilterSectionTitle::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        recolour();
}

void FilterSectionTitle::recolour()
{
    icon_->setColor(StudioTaskPalette::of(this).sectionTitle);
}

// A function instead of a colour, so that the accent is looked up in whichever palette is current
// at each paint.
FilterOptionRow::ColourOf FilterOptionRow::accentOption()
{
    return [](const StudioTaskPalette& p) { return p.accent; };
}

// An icon code point of 0 or a false spinner creates no child, so icon_, trailing_ and spinner_
// are tested before use. The children get their colours in recolour and their places in
// resizeEvent.
FilterOptionRow::FilterOptionRow(Params params, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("filterOption"));
    setProperty("text", params_.label);
    setFixedHeight(kFilterRowHeight);
    if (!params_.tappable)
        setCursor(Qt::ArrowCursor);
    if (params_.icon)
        icon_ = materialIcon(params_.icon, kFilterRowIcon, {}, this);
    if (params_.trailingIcon)
        trailing_ = materialIcon(params_.trailingIcon, kFilterRowIcon, {}, this);
    if (params_.spinner) {
        spinner_ = new LoadingSpinner(kFilterSpinner, {}, 1.5, this);
        spinner_->setObjectName(QStringLiteral("filterOptionSpinner"));
    }
    recolour();
}

QColor FilterOptionRow::optionColour() const
{
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    return params_.optionColor ? params_.optionColor(palette) : palette.accent;
}

void FilterOptionRow::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    setProperty("selected", selected);
    recolour();
}

// The number is only painted, so a repaint is enough; no child moves, as resizeEvent keeps a fixed
// space for the chip.
void FilterOptionRow::setCount(long long count)
{
    if (count_ == count)
        return;
    count_ = count;
    setProperty("count", count);
    update();
}

QSize FilterOptionRow::sizeHint() const
{
    return {160, kFilterRowHeight};
}

// Width 0 lets a layout squeeze the row below its hint; the label is then elided to the room left.
QSize FilterOptionRow::minimumSizeHint() const
{
    return {0, kFilterRowHeight};
}

bool FilterOptionRow::startsTap(const QPoint& pos) const
{
    return params_.tappable && TapArea::startsTap(pos);
}

void FilterOptionRow::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        recolour();
}

void FilterOptionRow::recolour()
{
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    const QColor c = optionColour();
    if (icon_)
        icon_->setColor(selected_ ? c : filterGrey(palette));
    if (trailing_)
        trailing_->setColor(params_.trailingIcon == material::kAutoAwesome ? palette.advancedModel
                                                                           : filterGrey(palette));
    if (spinner_)
        spinner_->setColor(filterGrey(palette));
    update();
}

// Places the children by hand, as the row has no layout; paintEvent leaves matching gaps for them.
// In the 32 px high row a 16 px icon sits at y 8 and the 12 px spinner at y 10.
void FilterOptionRow::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    const int mid = (height() - kFilterRowIcon) / 2;
    if (icon_)
        icon_->move(kFilterRowPad, mid);
    if (spinner_) {
        const int x = params_.spinnerFirst ? kFilterRowPad : width() - kFilterRowPad - kFilterSpinner;
        spinner_->move(x, (height() - kFilterSpinner) / 2);
    }
    if (trailing_) {
        int right = width() - kFilterRowPad;
        // Keeps a fixed 40 px for the count chip, whose real width is measured only in paintEvent.
        // In a 160 px wide row the icon's left edge is 160 - kFilterRowPad - 40 - 16, that is 104
        // - kFilterRowPad.
        if (params_.hasCount)
            right -= 40;
        trailing_->move(right - kFilterRowIcon, mid);
    }
}

// Works inwards from both ends: x moves right past the leading mark, right moves left past the
// count chip and the trailing icon or spinner, and the label gets what lies between. Child widgets
// draw themselves, so for them only the space is skipped.
void FilterOptionRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    const QColor c = optionColour();
    if (selected_) {
        QColor tint = c;
        tint.setAlphaF(0.1);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    } else if (isHovered() && params_.tappable) {
        QColor tint = palette.secondaryText;
        tint.setAlphaF(0.08);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    int x = kFilterRowPad;
    // At most one leading mark takes space: the icon first, then a leading spinner, then the dot,
    // which alone is painted here.
    if (icon_) {
        x += kFilterRowIcon + spaceStep::kSm;
    } else if (params_.spinner && params_.spinnerFirst) {
        x += kFilterSpinner + spaceStep::kSm;
    } else if (params_.dot != Dot::none) {
        QColor dot = params_.markColor;
        // markColor shows in full for colour, and at 0.45 opacity for fadesUnselected until the
        // row is selected; faint and accentWhenSelected take palette colours instead. none cannot
        // get here and is listed only to complete the switch.
        switch (params_.dot) {
        case Dot::faint:
            dot = palette.faint;
            break;
        case Dot::fadesUnselected:
            if (!selected_)
                dot.setAlphaF(0.45);
            break;
        case Dot::accentWhenSelected:
            dot = selected_ ? palette.accent : palette.faint;
            break;
        case Dot::colour:
        case Dot::none:
            break;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(QRectF(x, (height() - kFilterRowDot) / 2.0, kFilterRowDot, kFilterRowDot));
        x += kFilterRowDot + spaceStep::kSm;
    }
    int right = width() - kFilterRowPad;
    if (params_.hasCount) {
        const QString count = QString::number(count_);
        const QFont font = filterFont(this, typeStep::kCaptionSmall, QFont::DemiBold);
        // At least 24 px wide, so short numbers share one chip size. At 18 px high in a 32 px row
        // the chip starts at y 7, and its radius of 9 rounds the ends fully.
        const int chipWidth = std::max(24, QFontMetrics(font).horizontalAdvance(count) + 2 * spaceStep::kXsSm);
        const QRectF chip(right - chipWidth, (height() - 18) / 2.0, chipWidth, 18);
        paintTintedChip(p, chip, selected_ ? palette.accent : filterGrey(palette), chip.height() / 2,
                        selected_ ? 0.16 : kTintedChipOpacity);
        p.setFont(font);
        p.setPen(selected_ ? palette.accent : filterGrey(palette));
        p.drawText(chip, Qt::AlignCenter | Qt::TextDontClip, count);
        right = int(chip.left()) - spaceStep::kSm;
    }
    if (trailing_ || (spinner_ && !params_.spinnerFirst))
        right -= kFilterRowIcon + spaceStep::kXs;
    const QFont font = filterFont(this, typeStep::kBodySmall, selected_ ? QFont::DemiBold : QFont::Normal);
    p.setFont(font);
    QColor text = selected_ ? c : palette.title;
    if (!params_.tappable)
        text = filterGrey(palette);
    p.setPen(text);
    // In a narrow row right can end up left of x; the limit gives the label width 0 instead of a
    // negative one. With x 32 and right 20 it would be -12.
    const QRect line(x, 0, std::max(0, right - x), height());
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
               QFontMetrics(font).elidedText(params_.label, Qt::ElideRight, line.width()));
}

// The icon's place depends only on the left edge and the fixed height, so it is set once and needs
// no resizeEvent; the 2 added to the padding returns in paintEvent's text offset.
FilterClearButton::FilterClearButton(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent)
{
    setObjectName(QStringLiteral("clearFiltersButton"));
    setProperty("text", QStringLiteral("清除所有筛选"));
    setFixedHeight(kFilterRowHeight);
    icon_ = materialIcon(material::kClearAll, kFilterRowIcon, {}, this);
    icon_->move(kFilterRowPad + 2, (kFilterRowHeight - kFilterRowIcon) / 2);
    recolour();
}

void FilterClearButton::setActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    recolour();
}

bool FilterClearButton::startsTap(const QPoint& pos) const
{
    return active_ && TapArea::startsTap(pos);
}

void FilterClearButton::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        recolour();
}

void FilterClearButton::recolour()
{
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    QColor c = active_ ? palette.accent : filterGrey(palette);
    // The icon is a child widget, which the painter opacity set in paintEvent does not reach, so
    // the opacity goes into its colour.
    c.setAlphaF(drawnOpacity());
    icon_->setColor(c);
    update();
}

void FilterClearButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    QColor c = active_ ? palette.accent : filterGrey(palette);
    p.setOpacity(drawnOpacity());
    QColor border = c;
    border.setAlphaF(0.35);
    QColor fill = c;
    fill.setAlphaF(active_ && isHovered() ? 0.1 : 0.04);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.setFont(filterFont(this, typeStep::kBodySmall, QFont::Medium));
    p.setPen(c);
    const int x = kFilterRowPad + 2 + kFilterRowIcon + spaceStep::kSm;
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
               QStringLiteral("清除所有筛选"));
}

FilterMoreHeader::FilterMoreHeader(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent)
{
    setObjectName(QStringLiteral("moreFiltersHeader"));
    setProperty("text", QStringLiteral("更多筛选"));
    setFixedHeight(kFilterRowHeight);
    icon_ = materialIcon(material::kTune, kFilterRowIcon, {}, this);
    icon_->move(kFilterRowPad, (kFilterRowHeight - kFilterRowIcon) / 2);
    arrow_ = materialIcon(material::kExpandMore, kFilterRowIcon + 2, {}, this);
    recolour();
}

// Records the state as a property only; the arrow turns through setTurns, which the caller has to
// drive itself.
void FilterMoreHeader::setOpen(bool open)
{
    setProperty("open", open);
}

void FilterMoreHeader::setTurns(double turns)
{
    turns_ = turns;
    arrow_->setTurns(turns);
    arrow_->move(width() - kFilterRowPad - arrow_->width(), (height() - arrow_->height()) / 2);
}

void FilterMoreHeader::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        recolour();
}

void FilterMoreHeader::recolour()
{
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    icon_->setColor(palette.sectionTitle);
    arrow_->setColor(palette.sectionTitle);
    update();
}

void FilterMoreHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    if (isHovered()) {
        QColor tint = palette.secondaryText;
        tint.setAlphaF(0.08);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    p.setFont(filterFont(this, typeStep::kCaption, QFont::DemiBold));
    p.setPen(palette.sectionTitle);
    const int x = kFilterRowPad + kFilterRowIcon + spaceStep::kXsSm;
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
               QStringLiteral("更多筛选"));
}

void FilterMoreHeader::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    arrow_->move(width() - kFilterRowPad - arrow_->width(), (height() - arrow_->height()) / 2);
}

// Submits on Return or through the clear button, while typing changes just the look. Focus changes
// are reported separately through onFocus.
FilterSearchBox::FilterSearchBox(const QString& text, std::function<void(const QString&)> onSubmit,
                                 std::function<void(bool)> onFocus, QWidget* parent)
    : QWidget(parent), onSubmit_(std::move(onSubmit)), onFocus_(std::move(onFocus))
{
    setObjectName(QStringLiteral("taskSearchBox"));
    setFixedHeight(kFilterSearchHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spaceStep::kSmMd, 0, spaceStep::kXsSm, 0);
    row->setSpacing(spaceStep::kXsSm);
    searchIcon_ = materialIcon(material::kSearch, kFilterRowIcon, {}, this);
    row->addWidget(searchIcon_);
    editor_ = new QLineEdit(text, this);
    editor_->setObjectName(QStringLiteral("taskSearchEditor"));
    editor_->setFrame(false);
    editor_->setPlaceholderText(QStringLiteral("搜索任务..."));
    editor_->setAttribute(Qt::WA_MacShowFocusRect, false);
    editor_->setFont(filterFont(this, typeStep::kBodySmall));
    // Focus events go to the editor, not to this box; the filter lets the box see them and draw
    // its own focus border.
    editor_->installEventFilter(this);
    row->addWidget(editor_, 1);
    QPointer<FilterSearchBox> self(this);
    clear_ = new TapArea(
        [self] {
            if (self)
                self->clearText();
        },
        this);
    clear_->setObjectName(QStringLiteral("taskSearchClear"));
    clear_->setFixedSize(kFilterClearSide, kFilterClearSide);
    clearIcon_ = materialIcon(material::kClose, 14, {}, clear_);
    clearIcon_->move(3, 3);
    row->addWidget(clear_);
    // textChanged also fires for setText and clear, so the clear button and the search icon's
    // colour follow changes made by code too.
    connect(editor_, &QLineEdit::textChanged, this, [this] {
        clear_->setVisible(!editor_->text().isEmpty());
        recolour();
    });
    connect(editor_, &QLineEdit::returnPressed, this, [self] {
        if (self && self->onSubmit_) {
            // Called through a copy: if the callback destroys the box, the member function object
            // goes with it, but the running one survives.
            const auto submit = self->onSubmit_;
            submit(self->editor_->text());
        }
    });
    // The initial text went in before textChanged was connected, so the first visibility and
    // colours are set here.
    clear_->setVisible(!text.isEmpty());
    recolour();
}

QString FilterSearchBox::text() const
{
    return editor_->text();
}

void FilterSearchBox::setText(const QString& text)
{
    // QLineEdit::setText moves the cursor to the end and clears the undo history, so equal text is
    // left alone and a person typing keeps their place.
    if (editor_->text() != text)
        editor_->setText(text);
}

// Submits an empty text at once, without waiting for Return. The callback may destroy this box, so
// the pointer is checked before the editor is touched again.
void FilterSearchBox::clearText()
{
    editor_->clear();
    QPointer<FilterSearchBox> self(this);
    if (onSubmit_) {
        const auto submit = onSubmit_;
        submit(QString());
    }
    if (self)
        editor_->clearFocus();
}

// Only watches: the event goes on to the base filter, so the editor still handles its focus
// change. focused_ is stored before onFocus runs, and clearFocus in clearText comes through here
// as well.
bool FilterSearchBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        focused_ = event->type() == QEvent::FocusIn;
        update();
        if (onFocus_)
            onFocus_(focused_);
    }
    return QWidget::eventFilter(watched, event);
}

void FilterSearchBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        recolour();
}

void FilterSearchBox::recolour()
{
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    searchIcon_->setColor(editor_->text().isEmpty() ? filterGrey(palette) : palette.accent);
    clearIcon_->setColor(filterGrey(palette));
    // Starts from the editor's own palette so that roles not named here keep their colours.
    // Setting it on the editor sends the palette change to the editor, not to this box, so
    // recolour does not call itself again.
    QPalette editorPalette = editor_->palette();
    editorPalette.setColor(QPalette::Base, palette.inputBackground);
    editorPalette.setColor(QPalette::Text, palette.title);
    editorPalette.setColor(QPalette::PlaceholderText, palette.sectionTitle);
    editor_->setPalette(editorPalette);
    update();
}

void FilterSearchBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    p.setBrush(palette.inputBackground);
    p.setPen(QPen(focused_ ? palette.accent : palette.cardBorder, focused_ ? 1.5 : 1.0));
    // The inset is half of the thicker 1.5 pen, so the outline stays inside the widget in both
    // states and does not shift on focus.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
}

FilterCreateButton::FilterCreateButton(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent)
{
    setObjectName(QStringLiteral("createTaskButton"));
    setProperty("text", QStringLiteral("创建任务"));
    setFixedHeight(kFilterCreateHeight);
    icon_ = materialIcon(material::kAdd, 18, StudioTaskPalette::of(parent).onAccent, this);
}

// Centres icon, gap and label as one group; paintEvent repeats the sum for the label, so both have
// to change together. With a gap of 6 and a label 56 wide, for example, a 160 px wide button puts
// the icon at (160 - 80) / 2 = 40 and the label at 64.
void FilterCreateButton::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    const int textWidth = QFontMetrics(filterFont(this, typeStep::kBody, QFont::DemiBold))
                              .horizontalAdvance(QStringLiteral("创建任务"));
    icon_->move((width() - (18 + spaceStep::kXsSm + textWidth)) / 2, (height() - 18) / 2);
}

QSize FilterCreateButton::sizeHint() const
{
    return {160, kFilterCreateHeight};
}

void FilterCreateButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    p.setPen(Qt::NoPen);
    p.setBrush(isHovered() ? palette.accent.darker(108) : palette.accent);
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    const QFont font = filterFont(this, typeStep::kBody, QFont::DemiBold);
    const QString label = QStringLiteral("创建任务");
    const int textWidth = QFontMetrics(font).horizontalAdvance(label);
    const int total = 18 + spaceStep::kXsSm + textWidth;
    const int x = (width() - total) / 2;
    p.setFont(font);
    p.setPen(palette.onAccent);
    p.drawText(QRect(x + 18 + spaceStep::kXsSm, 0, textWidth + 4, height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, label);
}

} // namespace mofan
