/*
 * Turns typed text and a chosen category into events for the market's bloc, from a bar with a
 * blurred backdrop that fades in. Edits go through search(), while a tap on the chooser opens a
 * floating list whose rows call chooseCategory(). Whether the list is open is read from entry_
 * alone, so the chooser's icons are updated after entry_ changes. The blurred picture is a still
 * copy shared with the face by pointer, and is captured again on resize and palette change, after
 * the bar has its geometry.
 */
#include "agents_market/views/market_search_bar.h"

#include "agents_market/state/ai_market_bloc.h"
#include "agents_market/views/agent_icon.h"
#include "agents_market/views/market_fade_in.h"

#include "kit/focus/focus_node.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/layout/vertical_divider.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr double kSearchFaceRadius = 16;
constexpr int kSearchFacePadding = spaceStep::kLg;
constexpr int kSearchIconSize = 24;
constexpr int kSearchIconGap = spaceStep::kSm;
constexpr int kSearchClearIcon = 18;
constexpr int kSearchDividerHeight = 24;
constexpr int kSearchDividerGap = spaceStep::kMd;
constexpr int kSearchChooserIcon = 20;
// With the next constant, shares the width left over by the icons, gaps and divider: of 300 spare
// pixels the field gets about 200 and the chooser 100.
constexpr int kSearchFieldStretch = 2;
constexpr int kSearchChooserStretch = 1;
// Blurring by 10: the backdrop scaled down this much and up again.
constexpr int kSearchBlurDivisor = 5;
constexpr double kSearchSheenTop = 0.35;
constexpr double kSearchSheenBottom = 0.12;
constexpr double kSearchSheenDark = 0.06;
constexpr double kSearchBorderLight = 0.7;
constexpr double kSearchBorderDark = 0.12;
// The category list.
constexpr double kCategoryListRadius = 8;
constexpr int kCategoryListElevation = 8;
// Left, top, right and bottom space between the panel's edge and the painted card. toggleList()
// shifts and enlarges the panel by the same amounts, so a change here leaves the card's own size
// and place alone.
constexpr QMargins kCategoryListRoom(4, 2, 4, 8);
constexpr int kCategoryRowPaddingH = spaceStep::kMd;
constexpr int kCategoryRowPaddingV = spaceStep::kSm;
constexpr int kCategoryRowIcon = 32;
constexpr int kCategoryRowIconGap = spaceStep::kMd;
constexpr int kCategoryRowLineGap = spaceStep::k2xs;
constexpr int kCategoryListPadding = spaceStep::kXs;
constexpr double kCategoryRowHover = 0.06;
constexpr double kCategoryRowRadius = 6;

QColor searchHintColour(const AppTheme& theme)
{
    return secondaryTextColor(theme);
}

// A row of the category list.
class MarketCategoryRow : public TapArea {
public:
    // Without a category this is the row that lifts the filter: it carries the fixed label and no
    // icon or description.
    MarketCategoryRow(const std::optional<AICategory>& category, std::function<void()> onTap)
        : TapArea(std::move(onTap))
    {
        setObjectName(QStringLiteral("marketCategoryRow"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kCategoryRowPaddingH, kCategoryRowPaddingV, kCategoryRowPaddingH, kCategoryRowPaddingV);
        row->setSpacing(kCategoryRowIconGap);
        const QString name = category ? category->name : MarketSearchBar::kAllCategories;
        name_ = new GeneralText({.text = name,
                                 .fontSize = typeStep::kBody,
                                 .maxLines = 1,
                                 .overflow = GeneralText::Overflow::ellipsis});
        if (!category) {
            row->addWidget(name_, 1, Qt::AlignVCenter);
            return;
        }
        row->addWidget(new AgentIcon(category->icon, category->remoteIcon.valueOr(QString()), kCategoryRowIcon), 0,
                       Qt::AlignVCenter);
        auto* text = new QVBoxLayout;
        text->setContentsMargins(0, 0, 0, 0);
        text->setSpacing(kCategoryRowLineGap);
        text->addWidget(name_);
        text->addWidget(new GeneralText({.text = category->description,
                                         .fontSize = typeStep::kCaption,
                                         .maxLines = 1,
                                         .overflow = GeneralText::Overflow::ellipsis,
                                         .colorOf = searchHintColour}));
        // The labels were added to a layout that had no widget yet; this call makes them children
        // of the row.
        row->addLayout(text, 1);
    }

    QString name() const { return name_->text(); }

protected:
    // Paints a rounded tint under the labels while the pointer is over the row, and nothing
    // otherwise.
    void paintEvent(QPaintEvent*) override
    {
        if (!isHovered())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kCategoryRowRadius, kCategoryRowRadius);
        p.fillPath(path, withOpacity(themeOf(this).colors.text, kCategoryRowHover));
    }

private:
    GeneralText* name_ = nullptr;
};

// The open list: a raised card with its rows, the shadow's room around it.
class MarketCategoryPanel : public QWidget {
public:
    explicit MarketCategoryPanel(QWidget* rows)
    {
        setObjectName(QStringLiteral("marketCategoryList"));
        auto* column = new QVBoxLayout(this);
        // The rows are inset twice: past the shadow's room to reach the card, then by the list's
        // padding inside the card.
        column->setContentsMargins(kCategoryListRoom + QMargins(kCategoryListPadding, kCategoryListPadding,
                                                               kCategoryListPadding, kCategoryListPadding));
        column->addWidget(plainScrollArea(rows));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintRaisedCard(p, QRectF(rect().marginsRemoved(kCategoryListRoom)), kCategoryListRadius,
                        kCategoryListElevation, themeOf(this));
    }
};

// The bar's frosted face, painted from what lies behind it.
class MarketSearchFace : public QWidget {
public:
    // Keeps a pointer to the bar's image, not a copy, so a new capture shows at the next repaint.
    // The image must exist for as long as the face can be painted.
    explicit MarketSearchFace(const QImage* backdrop) : backdrop_(backdrop)
    {
        setObjectName(QStringLiteral("marketSearchFace"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath face;
        // Half a pixel inwards puts the centre line of the one pixel border on pixel centres,
        // which keeps its straight edges sharp and inside the widget.
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        face.addRoundedRect(area, kSearchFaceRadius, kSearchFaceRadius);
        p.save();
        // The clip rounds the corners of the picture and the sheen. It is lifted again before the
        // border is drawn, since it would cut off the outer half of that line.
        p.setClipPath(face);
        // Without a captured picture the theme's surface colour stands in for it.
        if (!backdrop_->isNull())
            p.drawImage(rect(), *backdrop_);
        else
            p.fillRect(rect(), theme.appColors.surface);
        QLinearGradient sheen(0, 0, 0, height());
        const QColor white = theme.fixedColors.sheen;
        sheen.setColorAt(0, withOpacity(white, theme.isDark() ? kSearchSheenDark : kSearchSheenTop));
        // The sheen weakens towards the bottom: from 0.35 to 0.12 in a light theme, from 0.06 to
        // 0.03 in a dark one.
        sheen.setColorAt(1, withOpacity(white, theme.isDark() ? kSearchSheenDark / 2 : kSearchSheenBottom));
        p.fillRect(rect(), sheen);
        p.restore();
        p.setPen(QPen(withOpacity(white, theme.isDark() ? kSearchBorderDark : kSearchBorderLight), 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(face);
    }

private:
    const QImage* backdrop_;
};

// Returns the area without a parent; the layout it is added to gives it one. The icon stays
// centred when that layout makes the area larger.
TapArea* iconTapArea(QWidget* icon, std::function<void()> onTap)
{
    auto* area = new TapArea(std::move(onTap));
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(icon, 0, Qt::AlignCenter);
    return area;
}

} // namespace

MarketSearchBar::MarketSearchBar(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("marketSearchBar"));
    setFixedHeight(kHeight);

    // The face gets the address of backdrop_, so captureBackdrop() must replace the contents of
    // that member and not move the picture elsewhere.
    bar_ = new MarketSearchFace(&backdrop_);
    bar_->setParent(this);
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(kSearchFacePadding, 0, kSearchFacePadding, 0);
    row->setSpacing(0);

    controller_ = new TextController(this);
    AppTextField::Params field;
    field.hint = kHint;
    field.fontSize = typeStep::kSubtitle;
    field.controller = controller_;
    field.onChanged = [this](const QString& text) { search(text); };
    InputDecoration decoration;
    decoration.hintText = kHint;
    decoration.collapsed = true;
    decoration.border = InputBorder::none();
    field.decoration = decoration;
    field_ = new AppTextField(std::move(field), bar_);
    field_->setObjectName(QStringLiteral("marketSearchField"));

    // A tap on the magnifier puts the cursor in the field, as a tap on the field itself would.
    searchIcon_ = iconTapArea(new SvgIcon(QStringLiteral("assets/icons/24x/ai_find_more.svg"),
                                          QSize(kSearchIconSize, kSearchIconSize)),
                              [this] { field_->focusNode()->requestFocus(); });
    searchIcon_->setObjectName(QStringLiteral("marketSearchIcon"));
    // Empties the text and sends the clear event itself, so the search is reset whether or not a
    // change made through the controller also reaches the field's onChanged.
    clear_ = iconTapArea(materialIcon(material::kCancel, kSearchClearIcon), [this] {
        controller_->clear();
        params_.bloc->add(AIMarketEventClearSearch{});
    });
    clear_->setObjectName(QStringLiteral("marketSearchClear"));
    clear_->hide();
    // Listens to the controller rather than the field's onChanged, so the clear icon follows
    // changes made by code as well as typing.
    connect(controller_, &TextController::changed, this, [this] { clear_->setVisible(!controller_->text().isEmpty()); });

    chooser_ = new TapArea([this] { toggleList(); });
    chooser_->setObjectName(QStringLiteral("marketCategoryChooser"));
    auto* chooserRow = new QHBoxLayout(chooser_);
    chooserRow->setContentsMargins(0, 0, 0, 0);
    chooserRow->setSpacing(spaceStep::kXs);
    label_ = new GeneralText({.text = chosenLabel_,
                              .fontSize = typeStep::kSubtitle,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis});
    chooserRow->addWidget(label_, 1, Qt::AlignVCenter);
    chooserIcon_ = materialIcon(material::kExpandMore, kSearchChooserIcon);
    chooserRow->addWidget(chooserIcon_, 0, Qt::AlignVCenter);
    // Both chevrons sit in the layout and updateChooserIcon() shows one of them; the list starts
    // closed, so this one starts hidden.
    chooserOpenIcon_ = materialIcon(material::kExpandLess, kSearchChooserIcon);
    chooserRow->addWidget(chooserOpenIcon_, 0, Qt::AlignVCenter);
    chooserOpenIcon_->hide();

    row->addWidget(searchIcon_);
    row->addSpacing(kSearchIconGap);
    row->addWidget(field_, kSearchFieldStretch, Qt::AlignVCenter);
    row->addWidget(clear_);
    row->addSpacing(kSearchDividerGap);
    row->addWidget(new VerticalDivider(kSearchDividerHeight), 0, Qt::AlignVCenter);
    row->addSpacing(kSearchDividerGap);
    row->addWidget(chooser_, kSearchChooserStretch);

    // The fade is set on the face, not on the whole widget, and belongs to it as a child, so it
    // needs no deletion here.
    fade_ = new MarketFadeIn(bar_, kFadeMs);
    bar_->installEventFilter(this);
}

// The open list holds callbacks that capture this bar, so it must not outlive it.
MarketSearchBar::~MarketSearchBar()
{
    if (entry_)
        entry_->remove();
}

// The rows are built when the list opens. A list that is already open keeps its old rows until it
// is opened again.
void MarketSearchBar::setCategories(QList<AICategory> categories)
{
    params_.categories = std::move(categories);
}

QString MarketSearchBar::text() const
{
    return controller_->text();
}

QString MarketSearchBar::categoryLabel() const
{
    return label_->text();
}

bool MarketSearchBar::isListOpen() const
{
    return entry_;
}

AnchoredPanelEntry* MarketSearchBar::listEntry() const
{
    return entry_;
}

double MarketSearchBar::opacity() const
{
    return fade_->opacity();
}

// Empty text means no search and sends the clear event. The text is not trimmed, so a single space
// is searched for as it is.
void MarketSearchBar::search(const QString& text)
{
    if (text.isEmpty())
        params_.bloc->add(AIMarketEventClearSearch{});
    else
        params_.bloc->add(AIMarketEventSearchCards{text});
}

// Opens the list, or closes it if it is open. The rows are built anew at each opening from the
// current categories, after a first row that stands for all of them.
void MarketSearchBar::toggleList()
{
    if (entry_) {
        closeList();
        return;
    }
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new MarketCategoryRow(std::nullopt, [this] { chooseCategory(std::nullopt); }));
    // The callback takes its own copy of the category, so it stays valid if setCategories()
    // replaces the list while the rows are on show.
    for (const AICategory& category : params_.categories)
        column->addWidget(new MarketCategoryRow(category, [this, category] { chooseCategory(category); }));
    // Takes up the spare height, so a few rows stay together at the top instead of spreading out.
    column->addStretch(1);
    // The panel is larger than the card by the shadow's room. With margins of 4, 2, 4 and 8 it
    // moves 4 left and 2 up and grows by 8 in width and 10 in height, which leaves the card
    // exactly as wide as the bar.
    entry_ = AnchoredPanelEntry::show(
        {.anchor = bar_,
         .panel = new MarketCategoryPanel(rows),
         .offset = QPoint(-kCategoryListRoom.left(), params_.listOffset - kCategoryListRoom.top()),
         .width = bar_->width() + kCategoryListRoom.left() + kCategoryListRoom.right(),
         .height = kListHeight + kCategoryListRoom.top() + kCategoryListRoom.bottom(),
         .onDismiss = [this] { closeList(); },
         .fadeInMs = kListOpenMs});
    updateChooserIcon();
}

// Serves the chooser, a chosen row and the panel's own dismissal, and does no harm when nothing is
// open. The entry is cleared before the icons are updated, because they are chosen by it.
void MarketSearchBar::closeList()
{
    if (entry_)
        entry_->remove();
    entry_ = nullptr;
    updateChooserIcon();
}

// Gives the row for all categories first, then the categories in their order; empty while the list
// is closed.
QList<TapArea*> MarketSearchBar::listRows() const
{
    QList<TapArea*> rows;
    if (entry_)
        for (TapArea* row : entry_->panel()->findChildren<TapArea*>())
            rows << row;
    return rows;
}

// Sends the category event first and then the current text again, so the bloc receives both parts
// of the query in a fixed order. With an empty field the second event is the clear event.
void MarketSearchBar::chooseCategory(const std::optional<AICategory>& category)
{
    if (category)
        params_.bloc->add(AIMarketEventFilterByCategory{*category});
    else
        params_.bloc->add(AIMarketEventResetCategories{});
    chosenLabel_ = category ? category->name : kAllCategories;
    label_->setText(chosenLabel_);
    search(controller_->text());
    // Closing comes last because the category refers to a copy held by the tapped row's callback,
    // and that row belongs to the list being closed.
    closeList();
}

void MarketSearchBar::updateChooserIcon()
{
    chooserIcon_->setVisible(!entry_);
    chooserOpenIcon_->setVisible(entry_);
}

// At a width of 800 the bar starts at 200 and is 400 wide. Integer division drops the remainder,
// so at 803 it starts at 200 and is 401 wide.
void MarketSearchBar::placeBar()
{
    // The middle half of the row.
    bar_->setGeometry(width() / 4, 0, width() / 2, height());
}

// Asks for the picture behind the bar's current geometry and blurs it by scaling it down and up
// again. Without a source, a width or a picture the image is emptied, and the face falls back to
// the plain surface colour.
void MarketSearchBar::captureBackdrop()
{
    if (!params_.backdrop || bar_->width() <= 0) {
        backdrop_ = QImage();
        return;
    }
    const QImage behind = params_.backdrop(bar_->geometry());
    if (behind.isNull()) {
        backdrop_ = QImage();
        return;
    }
    // A picture of 400 by 50 shrinks to 80 by 10. One that is 2 pixels high would round to 0 and
    // scale to a null image, hence the minimum of 1.
    const QSize small = (behind.size() / kSearchBlurDivisor).expandedTo(QSize(1, 1));
    backdrop_ = behind.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .scaled(behind.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    bar_->update();
}

void MarketSearchBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The delay counts from the first time the bar is shown; hiding it and showing it again does
    // not replay the fade.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    fade_->start(kFadeDelayMs);
}

void MarketSearchBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar is placed before the capture, since the capture reads its geometry to know which
    // area to ask for.
    placeBar();
    captureBackdrop();
}

bool MarketSearchBar::eventFilter(QObject* watched, QEvent* event)
{
    // The picture keeps the colours it was captured with, so a palette change on the face calls
    // for a new one. The event is passed on and the face still handles it.
    if (watched == bar_ && event->type() == QEvent::PaletteChange)
        captureBackdrop();
    return QWidget::eventFilter(watched, event);
}

} // namespace mofan
