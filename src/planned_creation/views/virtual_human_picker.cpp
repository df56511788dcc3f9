/*
 * Lets the user pick one virtual human from a folding grid and shows the current choice as a card
 * while the grid is folded. setInputs stores the data and toggleVirtualHumanList flips the open
 * state; both end in rebuild, which makes the card and the tiles anew from that stored state. The
 * animation drives applyListHeight at each tick, and that turns its value into the height limit of
 * the list's host widget. A tap reports the choice through onSelect_ and does not store it: the
 * chosen one changes when the owner calls setInputs again.
 */
#include "planned_creation/views/virtual_human_picker.h"

#include "planned_creation/views/task_editor_parts.h"
#include "planned_creation/views/task_tile_grid.h"

#include "kit/animation/clock_animation.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/lottie/lottie_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kHumanPickerChevronSize = 20;
constexpr int kHumanSummaryAvatar = 40;
constexpr int kHumanTileAvatar = 48;
constexpr int kHumanSummaryPadding = spaceStep::kMd;
constexpr double kHumanCardRadius = 10;
constexpr int kHumanBadgeSize = 16;
constexpr double kHumanTint = 0.1;

// The round avatar: the virtual human's animation on a round plate.
class HumanAvatar : public QWidget {
public:
    // The avatar and its animation view let mouse events through, so a tap on the picture reaches
    // the tile or card that holds it.
    HumanAvatar(const VirtualHuman& human, int size, bool playing)
    {
        setFixedSize(size, size);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new LottieView;
        view->setAsset(human.animation);
        view->setPlaying(playing);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(view);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // The plate is painted by the parent widget, so the animation, a child, is drawn on top of it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(themeOf(this).colors.divider);
        p.drawEllipse(rect());
    }
};

// The tick is drawn in fixed offsets from the badge's centre: it starts 3.5 left, dips 2.5 below
// at 1 left and ends 3.5 right and 2.5 above. These fit a 16 px badge and do not scale with
// another size.
void paintHumanCheckBadge(QPainter& p, const QRectF& badge, const QColor& colour, const QColor& mark)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(badge);
    p.setPen(QPen(mark, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = badge.center();
    p.drawPolyline(QList<QPointF>{c + QPointF(-3.5, 0), c + QPointF(-1, 2.5), c + QPointF(3.5, -2.5)});
}

// One choice in the grid. Whether it is chosen is fixed at construction, so a new choice shows up
// through new tiles from the picker's rebuild.
class VirtualHumanTile : public TapArea {
public:
    VirtualHumanTile(const VirtualHuman& human, bool chosen, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), chosen_(chosen)
    {
        setObjectName(QStringLiteral("virtualHumanTile"));
        setCursor(Qt::PointingHandCursor);
        const AppTheme& theme = themeOf(this);
        auto* outer = new QHBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* box = new QWidget;
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A cell can be wider than 100, so the content sits in a fixed box centred in it, and
        // paintEvent draws the frame around the same box.
        box->setFixedSize(TaskTileGrid::kTileWidth, TaskTileGrid::kTileHeight);
        outer->addWidget(box, 0, Qt::AlignCenter);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(spaceStep::kXs, spaceStep::kXs, spaceStep::kXs, spaceStep::kXs);
        column->setSpacing(2);
        // Just the chosen human's animation plays in the grid; the other tiles show theirs at
        // rest.
        column->addWidget(new HumanAvatar(human, kHumanTileAvatar, chosen_), 0, Qt::AlignHCenter);
        column->addWidget(new GeneralText({.text = human.name,
                                           .fontSize = typeStep::kCaption,
                                           .fontWeight = chosen_ ? 500 : 400,
                                           .textAlign = Qt::AlignHCenter,
                                           .maxLines = 1,
                                           .overflow = GeneralText::Overflow::ellipsis}));
        if (!human.title.isEmpty())
            column->addWidget(new GeneralText({.text = human.title,
                                               .fontSize = typeStep::kMicro,
                                               .color = theme.colors.hint,
                                               .textAlign = Qt::AlignHCenter,
                                               .maxLines = 1,
                                               .overflow = GeneralText::Overflow::ellipsis}));
        column->addStretch(1);
    }
    bool isChosen() const { return chosen_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Repeats the centring of the content box: in a cell 116 wide the box starts at (116 -
        // 100) / 2 = 8.
        const QRectF box(QPointF((width() - TaskTileGrid::kTileWidth) / 2.0, 0),
                         QSizeF(std::min(width(), TaskTileGrid::kTileWidth), TaskTileGrid::kTileHeight));
        const QRectF inner = box.adjusted(2, 1, -2, -1);
        const QColor primary = theme.colorScheme().primary;
        // The chosen look comes first, so hovering over a chosen tile changes nothing.
        if (chosen_) {
            QColor tint = primary;
            tint.setAlphaF(kHumanTint);
            p.setBrush(tint);
            p.setPen(QPen(primary, 1.5));
            p.drawRoundedRect(inner, kHumanCardRadius, kHumanCardRadius);
            // Moves the badge 4 px past the card's right edge and 1 px above its top, so that it
            // sits on the corner.
            paintHumanCheckBadge(p, QRectF(inner.right() - kHumanBadgeSize + 4, inner.top() - 1, kHumanBadgeSize,
                                           kHumanBadgeSize),
                                 primary, theme.fixedColors.onFill);
        } else if (isHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(theme.colors.hoverBG1);
            p.drawRoundedRect(inner, kHumanCardRadius, kHumanCardRadius);
        }
    }

private:
    bool chosen_;
};

// Adds just the painted background; taps and the hover state come from TapArea, and the picker
// fills in the content.
class HumanSummaryCard : public TapArea {
public:
    using TapArea::TapArea;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = theme.colorScheme().primary;
        tint.setAlphaF(isHovered() ? 0.12 : 0.06);
        p.setPen(QPen(theme.colors.divider, 1));
        p.setBrush(tint);
        // Half a pixel of inset puts the 1 px outline on whole pixels inside the widget, where it
        // is neither blurred nor cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kHumanCardRadius, kHumanCardRadius);
    }
};

// The small pill at the right end of the summary card. Its tick and text take their colour at
// construction, the tint behind them at each paint.
class HumanChosenBadge : public QWidget {
public:
    explicit HumanChosenBadge(QWidget* parent) : QWidget(parent)
    {
        const QColor primary = themeOf(this).colorScheme().primary;
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kSm, 2, spaceStep::kSm, 2);
        row->setSpacing(2);
        row->addWidget(materialIcon(material::kCheck, 12, primary));
        row->addWidget(new GeneralText(
            {.text = VirtualHumanPicker::kChosenBadge, .fontSize = typeStep::kCaptionSmall, .color = primary}));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = themeOf(this).colorScheme().primary;
        tint.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        // A radius of half the height makes both ends full half circles.
        p.drawRoundedRect(rect(), height() / 2.0, height() / 2.0);
    }
};
} // namespace

// Builds the parts that stay for the picker's lifetime: the header and the empty list host. The
// card and the grid wait for the first rebuild.
VirtualHumanPicker::VirtualHumanPicker(std::function<void(const VirtualHuman&)> onSelect, QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect)), listAnimation_(std::make_unique<ClockAnimation>(kListAnimationMs))
{
    setObjectName(QStringLiteral("virtualHumanPicker"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spaceStep::kMd);

    auto* header = new QHBoxLayout;
    header->addWidget(taskSectionHeading(kTitle), 1);
    chevron_ = new TapArea([this] { toggleVirtualHumanList(); });
    chevron_->setObjectName(QStringLiteral("virtualHumanListToggle"));
    chevron_->setCursor(Qt::PointingHandCursor);
    auto* chevronRow = new QHBoxLayout(chevron_);
    chevronRow->setContentsMargins(spaceStep::kXs, spaceStep::kXs, spaceStep::kXs, spaceStep::kXs);
    chevronIcon_ = materialIcon(material::kExpandMore, kHumanPickerChevronSize);
    chevronRow->addWidget(chevronIcon_);
    header->addWidget(chevron_);
    layout_->addLayout(header);

    listHost_ = new QWidget;
    auto* listLayout = new QVBoxLayout(listHost_);
    listLayout->setContentsMargins(0, 0, 0, 0);
    // Starts folded, matching listExpanded_ being false; from here on applyListHeight sets the
    // limit.
    listHost_->setMaximumHeight(0);
    layout_->addWidget(listHost_);
    // The callback may hold this because the picker owns the animation.
    listAnimation_->setOnTick([this] { applyListHeight(); });
}

// Defined here because the header knows ClockAnimation by a forward declaration alone, and the
// unique_ptr needs the full type to delete it.
VirtualHumanPicker::~VirtualHumanPicker() = default;

TaskTileGrid* VirtualHumanPicker::grid() const
{
    return grid_;
}

double VirtualHumanPicker::listOpening() const
{
    return listAnimation_->value();
}

// Skips the rebuild when nothing relevant changed, so that playing animations and hover states
// survive repeated calls. The chosen human is compared by id alone, with none counting as an empty
// id. built_ lets the first call through even when its inputs equal the defaults.
void VirtualHumanPicker::setInputs(const QList<VirtualHuman>& humans, const Nullable<VirtualHuman>& chosen, bool busy)
{
    const auto chosenId = [](const Nullable<VirtualHuman>& human) { return human ? human->id : QString(); };
    if (built_ && humans == humans_ && chosenId(chosen) == chosenId(chosen_) && busy == busy_)
        return;
    humans_ = humans;
    chosen_ = chosen;
    busy_ = busy;
    rebuild();
}

// The state flips before rebuild runs, since rebuild decides by it whether the card is shown. On
// closing, the card is therefore back at once while the list is still shrinking below it.
void VirtualHumanPicker::toggleVirtualHumanList()
{
    listExpanded_ = !listExpanded_;
    if (listExpanded_)
        listAnimation_->forward();
    else
        listAnimation_->reverse();
    // Half a turn makes the downward arrow point up.
    chevronIcon_->setTurns(listExpanded_ ? 0.5 : 0);
    rebuild();
}

// Ignored while busy. The choice is reported before the list closes, so if the owner answers with
// setInputs right away, the card built on closing already shows the new human.
void VirtualHumanPicker::tapVirtualHuman(const VirtualHuman& human)
{
    if (busy_)
        return;
    if (onSelect_)
        onSelect_(human);
    if (listExpanded_)
        toggleVirtualHumanList();
}

// Replaces the card and all tiles; the header, the list host and the grid widget stay. Colours
// handed to texts at construction are renewed this way too.
void VirtualHumanPicker::rebuild()
{
    built_ = true;
    retireTaskWidget(summary_);
    summary_ = nullptr;
    const AppTheme& theme = themeOf(this);
    // With the list closed and nobody chosen, just the header remains.
    if (!listExpanded_ && chosen_) {
        auto* card = new HumanSummaryCard([this] { toggleVirtualHumanList(); }, this);
        card->setObjectName(QStringLiteral("virtualHumanSummary"));
        card->setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(kHumanSummaryPadding, kHumanSummaryPadding, kHumanSummaryPadding, kHumanSummaryPadding);
        row->setSpacing(spaceStep::kMd);
        row->addWidget(new HumanAvatar(*chosen_, kHumanSummaryAvatar, true));
        auto* names = new QVBoxLayout;
        names->setSpacing(2);
        names->addWidget(new GeneralText({.text = chosen_->name,
                                          .fontSize = typeStep::kBody,
                                          .fontWeight = 500,
                                          .color = theme.colorScheme().primary,
                                          .maxLines = 1,
                                          .overflow = GeneralText::Overflow::ellipsis}));
        if (!chosen_->title.isEmpty())
            names->addWidget(new GeneralText({.text = chosen_->title,
                                              .fontSize = typeStep::kCaption,
                                              .color = theme.colors.hint,
                                              .maxLines = 1,
                                              .overflow = GeneralText::Overflow::ellipsis}));
        row->addLayout(names, 1);
        row->addWidget(new HumanChosenBadge(card), 0, Qt::AlignVCenter);
        summary_ = card;
        // Index 1 lies between the header at 0 and the list host.
        layout_->insertWidget(1, card);
    }

    // Made once and reused; later rebuilds just hand it new tiles.
    if (!grid_) {
        grid_ = new TaskTileGrid(listHost_);
        listHost_->layout()->addWidget(grid_);
    }
    QList<QWidget*> tiles;
    for (const VirtualHuman& human : std::as_const(humans_)) {
        const bool chosen = chosen_ && chosen_->id == human.id;
        // The tile keeps its own copy, as humans_ may be replaced by the next setInputs while the
        // loop's reference would dangle.
        const VirtualHuman copy = human;
        auto* tile = new VirtualHumanTile(human, chosen, [this, copy] { tapVirtualHuman(copy); }, grid_);
        tile->setEnabled(!busy_);
        tiles << tile;
    }
    grid_->setTiles(tiles);
    // Another number of tiles can mean another full height, so the limit is worked out again even
    // when no animation runs.
    applyListHeight();
}

// Scales the grid's full height by the opening: 5 tiles at width 300 take 3 columns and 2 rows,
// 188 high, so half open the limit is 94.
void VirtualHumanPicker::applyListHeight()
{
    // Before its first layout the host may have no width yet, so the picker's own width stands in.
    const int full = grid_ ? grid_->heightForWidth(listHost_->width() > 0 ? listHost_->width() : width()) : 0;
    listHost_->setMaximumHeight(int(full * listAnimation_->value()));
    // A hidden host drops out of the layout together with the spacing before it, so a closed list
    // leaves no empty strip.
    listHost_->setVisible(listAnimation_->value() > 0);
}

// The width sets the number of columns and with it the full height, so the limit must follow each
// resize.
void VirtualHumanPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyListHeight();
}

// A palette change rebuilds because the texts and icons keep the colours they were made with.
// Before the first setInputs there is nothing to renew.
void VirtualHumanPicker::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && built_)
        rebuild();
}

} // namespace mofan
