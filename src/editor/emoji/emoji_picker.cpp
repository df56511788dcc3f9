/*
 * Shows a searchable emoji picker built in layers: a menu that closes on Escape, a panel that
 * loads the groups and counts picks, a view with search field and tabs, and a grid that paints its
 * cells itself. The panel loads in a coroutine with a spinner in front, then creates the view over
 * a group list both share. A tap travels from the grid through the view to the panel, which tells
 * its caller first and stores the count afterwards. Callbacks may close the picker, so they are
 * copied before they are called. A new configuration replaces the view through a fresh load.
 */
#include "editor/emoji/emoji_picker.h"

#include "core/state/run_detached.h"
#include "core/storage/key_value_store.h"
#include "editor/emoji/emoji_store.h"
#include "kit/animation/clock_animation.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/hover/tap_area.h"
#include "kit/i18n/localization.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr int kEmojiSearchFieldHeight = 32;
constexpr int kEmojiSpinnerSize = 24;
constexpr double kEmojiSpinnerStroke = 2.5;
constexpr double kEmojiTabRadius = 4;
// Tab icons are the emoji size over 1.3.
constexpr double kEmojiTabIconRatio = 1.3;
constexpr double kEmojiCellHoverRadius = 4;
constexpr int kEmojiScrollBarWidth = 4;
constexpr int kEmojiSearchPaddingH = spaceStep::kSm;

// QFont takes only pixel sizes above zero, so a tiny or zero size becomes 1.
QFont emojiFont(double pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Color Emoji")});
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    return font;
}

// The #AARRGGBB form keeps the alpha channel, which the plain #RRGGBB name would lose in a style
// sheet.
QString emojiCssColor(const QColor& color)
{
    return color.name(QColor::HexArgb);
}

// One tab of the category bar: the category's icon, on a rounded box while
// selected.
class EmojiCategoryTab : public TapArea {
public:
    EmojiCategoryTab(int icon, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), iconCode_(icon)
    {
    }

    // Can be called as often as needed: the icon is made anew only when its rounded size changes,
    // and otherwise just gets its colour and place. The first call creates it.
    void setLook(bool selected, double iconSize, const QColor& iconColor, const QColor& boxColor)
    {
        selected_ = selected;
        boxColor_ = boxColor;
        const int size = std::max(1, static_cast<int>(std::lround(iconSize)));
        if (!icon_ || icon_->width() != size) {
            delete icon_;
            icon_ = materialIcon(iconCode_, size, iconColor, this);
            // A child created after its parent was shown stays hidden until it is shown itself.
            icon_->show();
        }
        icon_->setColor(iconColor);
        placeIcon();
        update();
    }
    bool isSelected() const { return selected_; }

protected:
    void resizeEvent(QResizeEvent*) override { placeIcon(); }
    void paintEvent(QPaintEvent*) override
    {
        if (!selected_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), kEmojiTabRadius, kEmojiTabRadius);
        painter.fillPath(box, boxColor_);
    }

private:
    // Does nothing before the first setLook, when a resize can come without an icon.
    void placeIcon()
    {
        if (icon_)
            icon_->move((width() - icon_->width()) / 2, (height() - icon_->height()) / 2);
    }

    // Kept because setLook may have to create the icon again at another size.
    int iconCode_;
    SvgIcon* icon_ = nullptr;
    bool selected_ = false;
    QColor boxColor_;
};

} // namespace

// Slides from one page to the next after a tab tap: pictures of both pages
// over the page area, moving on the ease curve.
class EmojiPageSlide : public QWidget {
public:
    explicit EmojiPageSlide(QWidget* parent) : QWidget(parent)
    {
        // The control points are those of the CSS "ease" curve; the segment has to end at (1, 1)
        // for a complete easing curve.
        curve_.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
        hide();
    }

    // A new run replaces the animation object, which ends the run before it. The geometry is taken
    // from the parent once, at the start, and raise() puts the pictures above the real pages until
    // the end hides them.
    void run(QPixmap from, QPixmap to, bool forward, qint64 durationMs)
    {
        from_ = std::move(from);
        to_ = std::move(to);
        forward_ = forward;
        animation_ = std::make_unique<ClockAnimation>(durationMs);
        animation_->setOnTick([this] { update(); });
        setGeometry(parentWidget()->rect());
        raise();
        show();
        animation_->forward([this] { hide(); });
    }
    // Visibility serves as the running state, which is why the constructor hides the widget.
    bool isRunning() const { return isVisible(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!animation_)
            return;
        QPainter painter(this);
        const double t = curve_.valueForProgress(animation_->value());
        const double direction = forward_ ? -1 : 1;
        // Going forward at half way with a width of 300, the shift is -150: the old page is drawn
        // at -150 and the new one at 150. At the end they stand at -300 and 0. Going back, the
        // signs are reversed and the new page comes in from the left.
        const int shift = static_cast<int>(std::lround(t * width() * direction));
        painter.drawPixmap(shift, 0, from_);
        painter.drawPixmap(shift - static_cast<int>(direction * width()), 0, to_);
    }

private:
    QEasingCurve curve_{QEasingCurve::BezierSpline};
    // Null until the first run, and paintEvent draws nothing until then.
    std::unique_ptr<ClockAnimation> animation_;
    QPixmap from_;
    QPixmap to_;
    bool forward_ = true;
};

// The result is a snapshot of the theme and the language. It does not follow later changes by
// itself, so EmojiPickerMenu builds a new one when the palette changes.
EmojiPickerConfig buildEmojiPickerConfig(const QWidget* widget)
{
    const AppTheme& theme = themeOf(widget);
    const AppThemeColors& colors = theme.appColors;
    const ColorScheme scheme = theme.colorScheme();
    EmojiPickerConfig config;
    config.bgColor = scheme.surface;
    config.categoryIconColor = colors.hint;
    config.selectedCategoryIconColor = scheme.onBackground;
    config.selectedCategoryIconBackgroundColor = scheme.primary;
    config.progressIndicatorColor = scheme.primary;
    config.backspaceColor = scheme.primary;
    config.searchHintText = i18n("emoji.search");
    config.serachHintTextStyle = theme.textTheme.bodyMedium;
    // Only the colour differs from the theme's body style; the empty-page text below keeps that
    // style as it is.
    config.serachHintTextStyle.color = colors.hint;
    config.serachBarEnableBorder = EmojiSearchBarBorder{4, 1, scheme.outline};
    config.serachBarFocusedBorder = EmojiSearchBarBorder{4, 1, scheme.primary};
    config.noRecentsText = i18n("emoji.noRecent");
    config.noRecentsStyle = theme.textTheme.bodyMedium;
    config.noEmojiFoundText = i18n("emoji.noEmojiFound");
    config.scrollBarHandleColor = colors.text;
    return config;
}

// --- EmojiGridView ---

EmojiGridView::EmojiGridView(const EmojiPickerConfig& config, std::function<void(int)> onTap, QWidget* parent)
    : QAbstractScrollArea(parent), config_(config), onTap_(std::move(onTap))
{
    setObjectName(QStringLiteral("emojiGrid"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, move events come only while a button is down, and the hover box would not
    // follow the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(cellSize() > 0 ? cellSize() : 1);
    applyScrollBarStyle();
}

// Only a repaint is needed: the cells take their size from the viewport's width, and this value
// merely limits the glyph.
void EmojiGridView::setEmojiSize(double size)
{
    emojiSize_ = size;
    viewport()->update();
}

void EmojiGridView::applyScrollBarStyle()
{
    verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: %1px; background: transparent; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %2; border-radius: 2px; min-height: 20px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(kEmojiScrollBarWidth)
            .arg(emojiCssColor(config_.scrollBarHandleColor)));
}

// The hovered and pressed indexes belong to the old list, so both are cleared before the new one
// is painted, and the view goes back to the top.
void EmojiGridView::setEntries(QList<EmojiEntry> entries)
{
    entries_ = std::move(entries);
    hovered_ = -1;
    pressed_ = -1;
    verticalScrollBar()->setValue(0);
    updateScrollRange();
    viewport()->update();
}

// The fraction is cut off, so a row never grows wider than the viewport: 286 pixels in 7 columns
// without spacing give cells of 40 and leave 6 pixels on the right. The result is at least 1,
// which keeps the divisions by it valid before the view has a width.
int EmojiGridView::cellSize() const
{
    const int columns = std::max(1, config_.emojiNumberPerRow);
    const double spacing = config_.horizontalSpacing * (columns - 1);
    return std::max(1, static_cast<int>((viewport()->width() - spacing) / columns));
}

// In viewport coordinates, with the scroll offset taken off. With 7 columns, cells of 40 and no
// spacing, index 9 is row 1, column 2, at x 80 and y 40 when not scrolled.
QRect EmojiGridView::cellRect(int index) const
{
    const int columns = std::max(1, config_.emojiNumberPerRow);
    const int size = cellSize();
    const int row = index / columns;
    const int column = index % columns;
    const int x = static_cast<int>(column * (size + config_.horizontalSpacing));
    const int y = static_cast<int>(row * (size + config_.verticalSpacing)) - verticalScrollBar()->value();
    return {x, y, size, size};
}

// The inverse of cellRect, with -1 where there is no cell: outside the columns, in the spacing, or
// behind the last entry.
int EmojiGridView::indexAt(const QPoint& point) const
{
    const int columns = std::max(1, config_.emojiNumberPerRow);
    const double size = cellSize();
    const int column = static_cast<int>(point.x() / (size + config_.horizontalSpacing));
    const int row = static_cast<int>((point.y() + verticalScrollBar()->value()) / (size + config_.verticalSpacing));
    // Negative points need their own test because the casts above round towards zero, turning -5
    // into column 0. The column test stops the leftover strip on the right from counting as the
    // next row: with 7 cells of 40, x 283 gives column 7 and is refused.
    if (point.x() < 0 || point.y() < 0 || column >= columns)
        return -1;
    const int index = row * columns + column;
    // The division counts the spacing as part of the cell before it; the rectangle test takes it
    // out again.
    if (index >= entries_.size() || !cellRect(index).contains(point))
        return -1;
    return index;
}

// Rows are rounded up and spacing counts only between them. For 30 entries in 7 columns, 36 / 7
// gives 5 rows; with cells of 40 and no spacing that is 200 pixels, so a viewport of 150 scrolls
// from 0 to 50.
void EmojiGridView::updateScrollRange()
{
    const int columns = std::max(1, config_.emojiNumberPerRow);
    const int rows = static_cast<int>((entries_.size() + columns - 1) / columns);
    const int size = cellSize();
    const int height = static_cast<int>(rows * size + std::max(0, rows - 1) * config_.verticalSpacing);
    verticalScrollBar()->setSingleStep(size);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
}

void EmojiGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The cell size depends on the width, so the height of the content and the step change with
    // it.
    updateScrollRange();
}

// Walks over the rows in view only, which keeps the cost independent of the length of the list.
void EmojiGridView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int columns = std::max(1, config_.emojiNumberPerRow);
    const int size = cellSize();
    const double rowStep = size + config_.verticalSpacing;
    // Both bounds are whole rows. With a scroll offset of 90, a viewport of 150, rows of 40 and 7
    // columns, first is 2 * 7 = 14 and last is 7 * 7 = 49, cut to the number of entries; the extra
    // row covers one that is partly in view.
    const int first = std::max(0, static_cast<int>(verticalScrollBar()->value() / rowStep)) * columns;
    const int last = std::min<int>(
        static_cast<int>(entries_.size()),
        static_cast<int>((verticalScrollBar()->value() + viewport()->height()) / rowStep + 1) * columns);
    // The emoji at the emoji size, made smaller when the cell is smaller.
    const double fontSize = std::min(emojiSize(), static_cast<double>(size));
    painter.setFont(emojiFont(fontSize * 0.8));
    const QColor hover = themeColorsOf(this).hoverBG1;
    for (int i = first; i < last; ++i) {
        const QRect cell = cellRect(i);
        if (!cell.intersects(event->rect()))
            continue;
        // The box needs the pointer on the cell, so a pressed cell loses it when the pointer moves
        // away and gets the darker shade back on return.
        if (i == hovered_) {
            QPainterPath box;
            box.addRoundedRect(QRectF(cell), kEmojiCellHoverRadius, kEmojiCellHoverRadius);
            painter.fillPath(box, i == pressed_ ? hover.darker(110) : hover);
        }
        painter.setPen(themeColorsOf(this).text);
        painter.drawText(cell, Qt::AlignCenter | Qt::TextDontClip, entries_.at(i).emoji);
    }
}

// Moves inside one cell cause no repaint, as only a change of index alters the picture.
void EmojiGridView::mouseMoveEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    if (index != hovered_) {
        hovered_ = index;
        viewport()->setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
}

void EmojiGridView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = indexAt(event->position().toPoint());
    // Set here too, since the darker box is painted only for a cell that is also hovered.
    hovered_ = pressed_;
    viewport()->update();
}

// A tap counts only when press and release fall on the same cell, so dragging to another one
// cancels it.
void EmojiGridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = indexAt(event->position().toPoint());
    // Cleared before the callback, so the pressed look and state never outlast the release,
    // whichever cell it falls on.
    const int pressed = std::exchange(pressed_, -1);
    viewport()->update();
    if (index >= 0 && index == pressed && onTap_)
        onTap_(index);
}

void EmojiGridView::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    hovered_ = -1;
    viewport()->update();
}

// The hover and text colours are read from the theme while painting, so a repaint is enough to
// take on a new palette.
void EmojiGridView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        viewport()->update();
}

// --- EmojiTabsView ---

EmojiTabsView::EmojiTabsView(EmojiPickerConfig config, EmojiPickerData data, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), data_(std::move(data))
{
    setObjectName(QStringLiteral("emojiTabsView"));
    // The other methods read *data_.groups without a test, so a missing list is replaced by an
    // empty one.
    if (!data_.groups)
        data_.groups = std::make_shared<QList<EmojiGroup>>();
    const auto& groups = *data_.groups;
    const auto initial =
        std::ranges::find_if(groups, [&](const EmojiGroup& group) { return group.category == config_.initCategory; });
    // When the initial category has no group, the first tab is chosen. The index is also 0 for an
    // empty list, which is why shownCategory and showPage check the range again.
    tabIndex_ = initial == groups.end() ? 0 : static_cast<int>(initial - groups.begin());
    pageIndex_ = tabIndex_;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spaceStep::kXs);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("emojiSearchField"));
    search_->setFixedHeight(kEmojiSearchFieldHeight);
    search_->setPlaceholderText(config_.searchHintText);
    layout->addWidget(search_);

    tabBar_ = new QWidget(this);
    auto* tabRow = new QHBoxLayout(tabBar_);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(0);
    layout->addWidget(tabBar_);

    auto* pageHost = new QWidget(this);
    pageHost_ = pageHost;
    pages_ = new QStackedLayout(pageHost);
    emptyText_ = new QLabel(pageHost);
    emptyText_->setObjectName(QStringLiteral("emojiEmptyPageText"));
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    grid_ = new EmojiGridView(
        config_,
        [this](int index) {
            // The index is checked against the entries the grid holds now, then entry, category
            // and callback are copied: the reference points into the grid's own list, which the
            // callback may replace.
            const QList<EmojiEntry>& entries = grid_->entries();
            if (index < 0 || index >= entries.size() || !data_.onSelected)
                return;
            const EmojiEntry entry = entries.at(index);
            const EmojiCategory category = shownCategory();
            // The callback may close the popup that holds this view.
            const auto onSelected = data_.onSelected;
            onSelected(category, entry);
        },
        pageHost);
    pages_->addWidget(emptyText_);
    pages_->addWidget(grid_);
    layout->addWidget(pageHost, 1);
    // It belongs to no layout and sizes itself over the page area when it runs.
    slide_ = new EmojiPageSlide(pageHost);

    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { searchEmojis(text); });
    // Giving the focus to this view, as the panel does after loading, puts the caret into the
    // search field.
    setFocusProxy(search_);
    search_->setFocus();
    applyStyle();
    rebuildTabs();
    showPage();
}

EmojiTabsView::~EmojiTabsView() = default;

// The text alone is enough, so a search without hits still counts as one and shows its own message
// instead of the last tab's page.
bool EmojiTabsView::isSearching() const
{
    return !searchGroup_.emoji.isEmpty() || !search_->text().isEmpty();
}

// This category goes out with each pick, and the panel uses it to decide whether to refresh the
// recent page. An index out of range gives RECENT.
EmojiCategory EmojiTabsView::shownCategory() const
{
    if (isSearching())
        return EmojiCategory::SEARCH;
    const auto& groups = *data_.groups;
    return pageIndex_ >= 0 && pageIndex_ < groups.size() ? groups.at(pageIndex_).category : EmojiCategory::RECENT;
}

QString EmojiTabsView::emptyPageText() const
{
    return pages_->currentWidget() == emptyText_ ? emptyText_->text() : QString();
}

double EmojiTabsView::emojiSize() const
{
    return config_.emojiSizeFor(width());
}

// Grid and tab bar both take their sizes from the emoji size, which depends on this view's width
// until it reaches the maximum.
void EmojiTabsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    grid_->setEmojiSize(emojiSize());
    rebuildTabs();
}

int EmojiTabsView::tabCount() const
{
    return static_cast<int>(tabs_.size());
}

// Taps are ignored during a search, because the single search tab has index 0 and would otherwise
// switch to the first group.
void EmojiTabsView::tapTab(int index)
{
    if (isSearching() || index < 0 || index >= data_.groups->size())
        return;
    const int from = pageIndex_;
    tabIndex_ = index;
    pageIndex_ = index;
    rebuildTabs();
    // Tapping the current tab, a hidden page area or a duration of zero changes the page without
    // pictures.
    const bool slides = from != index && pageHost_->isVisible() && config_.tabIndicatorAnimDuration.count() > 0;
    QPixmap before;
    if (slides) {
        // A slide still on screen lies over the page area and would end up in the new picture.
        slide_->hide();
        before = pageHost_->grab();
    }
    // The old page has to be grabbed before this line and the new one after it, since both are
    // shown in the same page area.
    showPage();
    if (slides)
        slide_->run(std::move(before), pageHost_->grab(), index > from, config_.tabIndicatorAnimDuration.count());
}

bool EmojiTabsView::isSliding() const
{
    return slide_->isRunning();
}

// The panel edits the shared group list in place, so reading the page again is all that is needed.
// The grid returns to the top, as setEntries resets it.
void EmojiTabsView::refresh()
{
    showPage();
}

// Typing leaves tabIndex_ alone, and that is how clearing the field finds its way back.
void EmojiTabsView::searchEmojis(const QString& text)
{
    // The namespace is needed because the member of the same name hides the free function.
    searchGroup_.emoji = mofan::searchEmojis(*data_.groups, text);
    if (text.isEmpty())
        pageIndex_ = tabIndex_; // back to the tab chosen before, without animation
    rebuildTabs();
    showPage();
}

// Runs on each tab tap, search change and resize. It creates the tabs when their set has to change
// and gives all of them their look every time.
void EmojiTabsView::rebuildTabs()
{
    const double emojiSize = this->emojiSize();
    const int tabHeight = std::max(1, static_cast<int>(std::lround(emojiSize)));
    tabBar_->setFixedHeight(tabHeight);
    QList<EmojiCategory> categories;
    if (isSearching()) {
        categories.append(EmojiCategory::SEARCH);
    } else {
        for (const EmojiGroup& group : *data_.groups)
            categories.append(group.category);
    }
    auto* row = static_cast<QHBoxLayout*>(tabBar_->layout());
    // With several groups the count tells the two modes apart: going from nine tabs to the single
    // search tab, or back, makes new ones, while a tap or resize keeps those in place.
    if (tabs_.size() != categories.size() || (isSearching() != (tabs_.size() == 1 && categories.size() == 1))) {
        qDeleteAll(tabs_);
        tabs_.clear();
        for (int i = 0; i < categories.size(); ++i) {
            // Each tab keeps its icon and index from this moment, which holds because a changed
            // row is built anew as a whole.
            auto* tab = new EmojiCategoryTab(categoryIcon(config_.emojiCategoryIcons, categories.at(i)),
                                             [this, i] { tapTab(i); }, tabBar_);
            tab->setObjectName(QStringLiteral("emojiTab"));
            row->addWidget(tab, 1);
            tabs_.append(tab);
        }
    }
    const QColor box = themeOf(this).colorScheme().inverseSurface;
    for (int i = 0; i < tabs_.size(); ++i) {
        // The search tab is drawn as selected whatever tabIndex_ holds, since that still names the
        // tab to return to.
        const bool selected = isSearching() || i == tabIndex_;
        // The cast relies on tabs_ being filled only by the loop above. An emoji size of 32 gives
        // an icon of 32 / 1.3, which setLook rounds to 25 pixels.
        static_cast<EmojiCategoryTab*>(tabs_.at(i))
            ->setLook(selected, emojiSize / kEmojiTabIconRatio,
                      selected ? config_.selectedCategoryIconColor : config_.categoryIconColor, box);
    }
}

// Fills the grid from the search hits or the current group. Only an empty recent page or search
// has a message; another empty category shows an empty grid.
void EmojiTabsView::showPage()
{
    const EmojiCategory category = shownCategory();
    QList<EmojiEntry> entries;
    if (category == EmojiCategory::SEARCH)
        entries = searchGroup_.emoji;
    else if (pageIndex_ >= 0 && pageIndex_ < data_.groups->size())
        entries = data_.groups->at(pageIndex_).emoji;
    if (entries.isEmpty() && (category == EmojiCategory::RECENT || category == EmojiCategory::SEARCH)) {
        emptyText_->setText(category == EmojiCategory::RECENT ? config_.noRecentsText : config_.noEmojiFoundText);
        // The hidden grid is emptied too, so that it keeps no entries from the page before.
        grid_->setEntries({});
        pages_->setCurrentWidget(emptyText_);
        return;
    }
    grid_->setEntries(std::move(entries));
    pages_->setCurrentWidget(grid_);
}

// Called at construction and again on a palette change, when the text colour is read anew from the
// theme. The colours in config_ stay as they are until the panel makes a new view.
void EmojiTabsView::applyStyle()
{
    const QColor textColor = themeColorsOf(this).text;
    const QString base = QStringLiteral("QLineEdit#emojiSearchField { background: transparent; color: %1; "
                                        "font-size: %2px; border: %3px solid %4; border-radius: %5px; "
                                        "padding: 0 %6px; }"
                                        "QLineEdit#emojiSearchField:focus { border: %7px solid %8; }")
                             .arg(emojiCssColor(textColor))
                             .arg(config_.serachHintTextStyle.fontSize)
                             .arg(config_.serachBarEnableBorder.width)
                             .arg(emojiCssColor(config_.serachBarEnableBorder.color))
                             .arg(config_.serachBarEnableBorder.radius)
                             .arg(kEmojiSearchPaddingH)
                             .arg(config_.serachBarFocusedBorder.width)
                             .arg(emojiCssColor(config_.serachBarFocusedBorder.color));
    search_->setStyleSheet(base);
    QPalette palette = search_->palette();
    // The hint gets its colour through the palette role, as the style sheet above sets only that
    // of the typed text.
    palette.setColor(QPalette::PlaceholderText, config_.serachHintTextStyle.color);
    search_->setPalette(palette);
    config_.noRecentsStyle.applyTo(emptyText_);
}

void EmojiTabsView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && search_)
        applyStyle();
}

void EmojiTabsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), config_.bgColor);
}

// --- EmojiPickerPanel ---

struct EmojiPickerPanelLoad {
    // A static coroutine that holds the panel through a QPointer, because the panel can be deleted
    // while the load is waiting. The store is shared, so it outlives the wait.
    static QCoro::Task<void> run(QPointer<EmojiPickerPanel> panel, std::shared_ptr<KeyValueStore> store,
                                 RequestOrder::Ticket ticket)
    {
        const EmojiPickerContent content = co_await loadEmojiGroups(store);
        // Two quick reloads leave two loads under way; only the one with the newest ticket may
        // write into the panel, in whatever order they finish.
        if (!panel || !panel->loads_.isLatest(ticket))
            co_return; // replaced by a later load, or the panel is gone
        *panel->groups_ = content.groups;
        panel->usage_ = content.usage;
        // Shown as loaded after the current frame, by the latest load only.
        QTimer::singleShot(0, panel, [panel, ticket] {
            // Tested a second time because a reload can come between the end of the load and this
            // call.
            if (panel && panel->loads_.isLatest(ticket))
                panel->showLoaded();
        });
    }

    // The usage list is a copy of its own, so the count is stored even if the panel is gone by
    // then. The recent page is refreshed only afterwards, and only if a loaded view is still
    // there.
    static QCoro::Task<void> storePick(QPointer<EmojiPickerPanel> panel, std::shared_ptr<KeyValueStore> store,
                                       QList<EmojiUsage> usage, bool rebuild)
    {
        co_await storeEmojiUsage(store, usage);
        if (rebuild && panel && panel->loaded_ && panel->view_) {
            panel->replaceRecentGroup();
            panel->view_->refresh();
        }
    }
};

EmojiPickerPanel::EmojiPickerPanel(std::shared_ptr<KeyValueStore> store,
                                   std::function<void(EmojiCategory, const EmojiEntry&)> onEmojiSelected,
                                   EmojiPickerConfig config, QWidget* parent)
    : QWidget(parent), store_(std::move(store)), onEmojiSelected_(std::move(onEmojiSelected)),
      config_(std::move(config))
{
    setObjectName(QStringLiteral("emojiPickerPanel"));
    stack_ = new QStackedLayout(this);
    auto* loading = new QWidget(this);
    auto* center = new QVBoxLayout(loading);
    spinner_ = new LoadingSpinner(kEmojiSpinnerSize, config_.progressIndicatorColor, kEmojiSpinnerStroke, loading);
    center->addWidget(spinner_, 0, Qt::AlignCenter);
    // The spinner's page must be added first: reload() returns to it by index 0.
    stack_->addWidget(loading);
    // Comes last because it uses the stack and puts its first page in front.
    reload();
}

EmojiPickerPanel::~EmojiPickerPanel() = default;

void EmojiPickerPanel::setConfig(const EmojiPickerConfig& config)
{
    // A palette event that leaves the values unchanged ends here, which keeps the view, its search
    // text and its scroll position.
    if (config == config_)
        return;
    config_ = config;
    spinner_->setColor(config_.progressIndicatorColor);
    reload();
}

void EmojiPickerPanel::reload()
{
    loaded_ = false;
    // Taking a ticket makes every earlier one outdated, so a load still under way drops its
    // result.
    const RequestOrder::Ticket ticket = loads_.take();
    if (view_) {
        stack_->removeWidget(view_);
        // Deleted later rather than at once, so that the view can finish an event it may still be
        // handling; clearing view_ keeps storePick from using it meanwhile.
        view_->deleteLater();
        view_ = nullptr;
    }
    stack_->setCurrentIndex(0);
    runDetached(EmojiPickerPanelLoad::run(QPointer<EmojiPickerPanel>(this), store_, ticket));
}

// Works on the shared list in place, so the view sees the change at its next refresh. Without a
// recent group it does nothing.
void EmojiPickerPanel::replaceRecentGroup()
{
    for (EmojiGroup& group : *groups_) {
        if (group.category == EmojiCategory::RECENT)
            group.emoji = emojiUsageEntries(usage_);
    }
}

void EmojiPickerPanel::showLoaded()
{
    loaded_ = true;
    // Done before the view exists, because its constructor already shows the first page from these
    // groups.
    replaceRecentGroup();
    // The callback is stored in the view, which can outlive its use here through deleteLater, so
    // it tests the panel instead of capturing it directly.
    QPointer<EmojiPickerPanel> self(this);
    view_ = new EmojiTabsView(config_,
                              EmojiPickerData{groups_,
                                              [self](EmojiCategory category, const EmojiEntry& entry) {
                                                  if (self)
                                                      self->selected(category, entry);
                                              }},
                              this);
    stack_->addWidget(view_);
    stack_->setCurrentWidget(view_);
    view_->setFocus();
}

void EmojiPickerPanel::selected(EmojiCategory category, const EmojiEntry& entry)
{
    // The count in memory changes at once, so the next pick builds on it without waiting for the
    // store.
    usage_ = countEmojiUse(usage_, entry, config_.recentsLimit);
    // Everything needed after the callback is copied into locals, as the panel and its members may
    // be gone by then.
    const QList<EmojiUsage> usage = usage_;
    const auto store = store_;
    const auto onSelected = onEmojiSelected_;
    QPointer<EmojiPickerPanel> self(this);
    // The caller hears of the pick first; it may close the popup (and this
    // panel) before the count is stored, which happens all the same.
    if (onSelected)
        onSelected(category, entry);
    // A pick made on the recent page does not rebuild that page, so the emoji keep their places
    // while the user goes on picking. The new order appears after a pick from another category or
    // the next load.
    runDetached(EmojiPickerPanelLoad::storePick(self, store, usage, category != EmojiCategory::RECENT));
}

// --- EmojiPickerMenu ---

EmojiPickerMenu::EmojiPickerMenu(std::shared_ptr<KeyValueStore> store,
                                 std::function<void(const EmojiEntry&)> onSubmitted, std::function<void()> onExit,
                                 QWidget* parent)
    : QWidget(parent), onSubmitted_(std::move(onSubmitted)), onExit_(std::move(onExit))
{
    setObjectName(QStringLiteral("emojiPickerMenu"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<EmojiPickerMenu> self(this);
    panel_ = new EmojiPickerPanel(
        std::move(store),
        [self](EmojiCategory, const EmojiEntry& entry) {
            if (self && self->onSubmitted_) {
                // The copy keeps the function alive while it runs, even if it destroys this menu
                // and the member with it.
                const auto onSubmitted = self->onSubmitted_;
                onSubmitted(entry);
            }
        },
        buildEmojiPickerConfig(this), this);
    layout->addWidget(panel_);
    setFocusProxy(panel_);
    // Installed on the application, so Escape is seen before the focused widget, usually the
    // search field, receives it.
    qApp->installEventFilter(this);
}

EmojiPickerMenu::~EmojiPickerMenu()
{
    // Taken off before the members that the filter reads are destroyed.
    qApp->removeEventFilter(this);
}

// One press of Escape can arrive twice, first as ShortcutOverride and then as KeyPress. The first
// is only claimed and the second closes the picker, so onExit_ runs once for both.
bool EmojiPickerMenu::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A picker on its way out (hidden, waiting for deletion) lets keys pass,
    // and so does any other window (a dialog over the editor): the picker
    // closes only for Escape within its own.
    const auto* target = qobject_cast<const QWidget*>(watched);
    // The target has to be a widget because the filter sees the events of every object in the
    // application, and window() can be compared only for widgets.
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && isVisible() && target
        && target->window() == window()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            if (type == QEvent::ShortcutOverride) {
                // Keeps the key from any shortcut; its key press comes next.
                event->accept();
                return true;
            }
            if (onExit_) {
                // Copied for the same reason as the submit callback; nothing of this object is
                // read after the call.
                const auto onExit = onExit_;
                onExit();
            }
            // Escape is consumed here even when no exit callback was given.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Sends a palette change down the layers: the new configuration goes to the panel, which loads
// again only if a value differs.
void EmojiPickerMenu::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && panel_)
        panel_->setConfig(buildEmojiPickerConfig(this));
}

} // namespace mofan
