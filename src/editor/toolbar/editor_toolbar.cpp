/*
 * Lays the editor's controls out in one or two rows and keeps their state in step with the editor.
 * buildControls makes each control once; placeControls then moves those same widgets between the
 * main row and the overflow row as the width changes, following index lists from
 * layoutToolbarRows. Those indexes point into controls_ and the button callbacks hold indexes into
 * entries_, so the order of both lists must stay fixed after construction. Selection changes and
 * transactions refresh the buttons, and a press runs the entry on the editor state, with the page
 * supplying the menus.
 */
#include "editor/toolbar/editor_toolbar.h"

#include "editor/page/document_editor_page.h"
#include "editor/page/editor_page_style.h"
#include "editor/statistics/document_statistics.h"
#include "editor/toolbar/toolbar_controls.h"
#include "kit/icons/material_icon.h"
#include "kit/menu/export_menu_button.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/overlays/editor_overlays.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace mofan {

namespace {

// The breakpoints run from 1092 down in steps of 28; the 23rd is 1092 - 22 x 28 = 476.
constexpr int kFirstBreakpoint = 1092;
constexpr int kBreakpointStep = 28;
constexpr int kBreakpointCount = 23;
constexpr int kExportIconSize = 16;
constexpr int kToolbarStatisticsGap = spaceStep::kXs;
constexpr int kToolbarEndInset = spaceStep::kSm;
constexpr qreal kOverflowBorder = 0.5;

// A row cut by its scroll edge fades out toward it, the last few pixels the
// bar's own colour: a control cut there reads as more to come, not as a stray
// glyph.
constexpr int kToolbarEdgeFade = spaceStep::k2xl;
constexpr int kToolbarEdgeSolid = spaceStep::kXs;

const QString kToolbarExpand = QStringLiteral("展开");
const QString kToolbarCollapse = QStringLiteral("收起");

// The fade over one end of a row's viewport, passing the pointer through.
class ToolbarRowEdge : public QWidget {
public:
    ToolbarRowEdge(Qt::Edge side, QWidget* parent) : QWidget(parent), side_(side)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // Hidden until placeEdges finds that its end of the row is cut.
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The bar's colour made opaque (it nearly is), so that nothing under
        // the solid end shows through.
        QColor solid = themeOf(this).fixedColors.editorToolbarBackground;
        solid.setAlpha(255);
        // The same colour with no alpha, so the fade changes in opacity and not in hue.
        QColor clear = solid;
        clear.setAlpha(0);
        const bool right = side_ == Qt::RightEdge;
        // The gradient runs from the inner end to the outer one, so one set of stops serves both
        // sides.
        const qreal inner = right ? 0 : width();
        const qreal outer = right ? width() : 0;
        QLinearGradient fade(inner, 0, outer, 0);
        fade.setColorAt(0, clear);
        fade.setColorAt(qreal(width() - kToolbarEdgeSolid) / width(), solid);
        fade.setColorAt(1, solid);
        QPainter(this).fillRect(rect(), fade);
    }

private:
    Qt::Edge side_;
};

// One row of controls, left-aligned, scrolling sideways (also under the
// wheel) when it is wider than the bar, faded at an end that cuts it.
class ToolbarRowScroll : public QScrollArea {
public:
    explicit ToolbarRowScroll(QWidget* parent) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The content grows with the viewport, and the stretch at the end of its layout takes the
        // spare width, which keeps the controls at the left.
        setWidgetResizable(true);
        setFixedHeight(EditorToolbar::kRowHeight);
        setFocusPolicy(Qt::NoFocus);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
        auto* content = new QWidget(this);
        layout = new QHBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addStretch(1);
        setWidget(content);
        // setWidget fills the content: the bar's own surface shows through.
        content->setAutoFillBackground(false);
        // Children of the scroll area and not of the content, so they stay in place while the row
        // scrolls beneath them.
        leftEnd_ = new ToolbarRowEdge(Qt::LeftEdge, this);
        rightEnd_ = new ToolbarRowEdge(Qt::RightEdge, this);
        // The range changes with the controls and the bar's width, the value with scrolling;
        // either can cut an end or free it.
        connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { placeEdges(); });
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEdges(); });
    }

    QHBoxLayout* layout = nullptr;

    // Its controls' width as they are now: QScrollArea keeps the first size
    // it read and caps it at a few dozen lines of its font.
    QSize sizeHint() const override { return {widget()->sizeHint().width(), EditorToolbar::kRowHeight}; }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        // A sideways turn wins over a vertical one. A usual wheel notch of 120 moves the row by 60
        // px, and the scroll bar itself stops the value at its ends.
        const int delta = event->angleDelta().x() != 0 ? event->angleDelta().x() : event->angleDelta().y();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta / 2);
        // Accepted even at the end of the row, so the wheel does not go on to scroll a parent.
        event->accept();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        // The fades are placed from the viewport's size, which can change while the scroll bar's
        // range and value stay the same.
        placeEdges();
    }

private:
    // A fade at each end with more of the row beyond it. The bar's hairlines
    // run along a row's top and bottom pixels: the fades leave those alone.
    void placeEdges()
    {
        const QRect view = viewport()->geometry().adjusted(0, 1, 0, -1);
        // At most half the view each, so the two fades do not overlap in a narrow bar.
        const int width = std::min(kToolbarEdgeFade, view.width() / 2);
        const QScrollBar* bar = horizontalScrollBar();
        // In a right-to-left layout the scroll bar's minimum is at the right end, so the two
        // conditions swap sides.
        const bool leftToRight = layoutDirection() == Qt::LeftToRight;
        const bool moreBefore = bar->value() > bar->minimum();
        const bool moreAfter = bar->value() < bar->maximum();
        const QRect leftEnd(view.left(), view.top(), width, view.height());
        // QRect::right() is the last pixel inside, hence the + 1: in a view from 0 to 299 a fade
        // of 40 starts at 260.
        const QRect rightEnd(view.right() - width + 1, view.top(), width, view.height());
        leftEnd_->setGeometry(leftEnd);
        rightEnd_->setGeometry(rightEnd);
        leftEnd_->setVisible(width > 0 && (leftToRight ? moreBefore : moreAfter));
        rightEnd_->setVisible(width > 0 && (leftToRight ? moreAfter : moreBefore));
        // The viewport is a sibling, so the fades are lifted to lie over it.
        leftEnd_->raise();
        rightEnd_->raise();
    }

    ToolbarRowEdge* leftEnd_ = nullptr;
    ToolbarRowEdge* rightEnd_ = nullptr;
};

// The export menu button with the room the icon buttons have around them.
QWidget* wrapped(QWidget* control)
{
    // Has no parent yet; buildControls gives it one together with the other controls.
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(ToolbarIconButton::kSpacing, ToolbarIconButton::kSpacing, ToolbarIconButton::kSpacing,
                               ToolbarIconButton::kSpacing);
    layout->addWidget(control);
    return box;
}

// Does no harm for a layout that does not hold the widget. Removal from a layout leaves the widget
// a visible child of its parent, so it is hidden as well.
void takeOut(QHBoxLayout* layout, QWidget* widget)
{
    layout->removeWidget(widget);
    widget->hide();
}

} // namespace

// The list falls from wide to narrow, the order in which layoutToolbarRows searches it.
std::vector<int> EditorToolbar::fillToolbarBreakpoints()
{
    std::vector<int> widths;
    for (int i = 0; i < kBreakpointCount; ++i)
        widths.push_back(kFirstBreakpoint - i * kBreakpointStep);
    return widths;
}

// Works on indexes into `isSeparator` alone and touches no widget. The index of the first
// breakpoint the width reaches is the number of controls that move: with 1092, 1064 and 1036, a
// width of 1050 first reaches 1036 at index 2, so the last two controls go to the overflow row.
EditorToolbar::Rows EditorToolbar::layoutToolbarRows(const std::vector<bool>& isSeparator, int width,
                                                     const std::vector<int>& breakpoints)
{
    Rows rows;
    const int count = static_cast<int>(isSeparator.size());
    for (int i = 0; i < count; ++i)
        rows.main.push_back(i);
    if (breakpoints.empty() || width >= breakpoints.front())
        return rows;
    // The value for a width below the last breakpoint: with 23 breakpoints, 22 controls, as many
    // as at the last breakpoint itself.
    int moved = static_cast<int>(breakpoints.size()) - 1;
    for (std::size_t i = 0; i < breakpoints.size(); ++i) {
        if (width >= breakpoints[i]) {
            moved = static_cast<int>(i);
            break;
        }
    }
    // Leaves at least kKeptControls in the main row before separators are taken off. The inner max
    // keeps the upper bound from going below zero when there are fewer controls than that, as
    // std::clamp needs its bounds in order.
    moved = std::clamp(moved, 0, std::max(0, count - kKeptControls));
    // The tail is copied before the main row is cut, since the cut drops it.
    rows.overflow.assign(rows.main.end() - moved, rows.main.end());
    rows.main.resize(rows.main.size() - static_cast<std::size_t>(moved));
    // The main row must not end in a separator, as the toggle brings its own. One found there goes
    // to the front of the overflow, where the clean-up below drops it, so a separator at the cut
    // shows in neither row.
    while (!rows.main.empty() && isSeparator[static_cast<std::size_t>(rows.main.back())]) {
        rows.overflow.insert(rows.overflow.begin(), rows.main.back());
        rows.main.pop_back();
    }
    // A separator after another, then one at either end, goes.
    const auto separatorAt = [&](std::size_t i) { return isSeparator[static_cast<std::size_t>(rows.overflow[i])]; };
    // The index stays put after an erase, because the next control has slid into its place.
    for (std::size_t i = 1; i < rows.overflow.size();) {
        if (separatorAt(i) && separatorAt(i - 1))
            rows.overflow.erase(rows.overflow.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    // Runs are down to one separator by now, so a single removal at each end is enough: "| a | | b
    // |" became "| a | b |" and ends as "a | b".
    if (!rows.overflow.empty() && separatorAt(0))
        rows.overflow.erase(rows.overflow.begin());
    if (!rows.overflow.empty() && separatorAt(rows.overflow.size() - 1))
        rows.overflow.pop_back();
    return rows;
}

EditorToolbar::EditorToolbar(DocumentEditorPage& page, EditorToolbarOptions options, QWidget* parent)
    : QWidget(parent), page_(&page), state_(page.state()), options_(std::move(options)),
      breakpoints_(fillToolbarBreakpoints())
{
    setObjectName(QStringLiteral("editorToolbar"));
    setFocusPolicy(Qt::NoFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* first = new QHBoxLayout;
    first->setContentsMargins(0, 0, kToolbarEndInset, 0);
    first->setSpacing(kToolbarStatisticsGap);
    auto* mainRow = new ToolbarRowScroll(this);
    mainScroll_ = mainRow;
    mainLayout_ = mainRow->layout;
    // The row takes the width of its controls, as far as the bar has room,
    // and the statistics stand at the right end.
    first->addWidget(mainScroll_);
    // The toggle stands outside the row's sideways scroll, so that it stays
    // in view however far the row runs past a narrow bar.
    toggleSeparator_ = new ToolbarSeparator;
    first->addWidget(toggleSeparator_, 0, Qt::AlignVCenter);
    toggle_ = new ToolbarIconButton({.glyph = material::kExpandMoreLegacy, .label = kToolbarExpand, .onPressed = [this] {
                                         expanded_ = !expanded_;
                                         applyExpanded();
                                     }});
    toggle_->setObjectName(QStringLiteral("toggle"));
    first->addWidget(toggle_, 0, Qt::AlignVCenter);
    // Both stay hidden until placeControls has something in the overflow row.
    toggleSeparator_->hide();
    toggle_->hide();
    first->addStretch(1);
    statistics_ = new DocumentStatistics(state_, this);
    first->addWidget(statistics_, 0, Qt::AlignVCenter);
    column->addLayout(first);

    overflow_ = new QWidget(this);
    overflow_->setObjectName(QStringLiteral("editorToolbarOverflow"));
    auto* overflowColumn = new QVBoxLayout(overflow_);
    overflowColumn->setContentsMargins(0, 0, 0, 0);
    auto* overflowRow = new ToolbarRowScroll(overflow_);
    overflowLayout_ = overflowRow->layout;
    overflowColumn->addWidget(overflowRow);
    column->addWidget(overflow_);
    overflow_->hide();

    // Needs both rows to exist, since the controls are parented into the main one; refreshEntries
    // in turn needs the buttons made here.
    buildControls();
    refreshEntries();
    // Formats change without a selection change: both refresh the entries.
    selections_ = state_.selectionChanges().listen([this](const std::optional<Selection>&) { refreshEntries(); });
    transactions_ = state_.transactionStream().listen([this](const TransactionEvent&) { refreshEntries(); });
    setFixedHeight(kRowHeight);
    // rows_ is still unset, so this first call always places the controls, whatever the width is
    // now; resizeEvent corrects the split later.
    placeControls();
}

EditorToolbar::~EditorToolbar()
{
    // Both callbacks capture this toolbar, so they are cut off before its members go.
    selections_.cancel();
    transactions_.cancel();
}

// Separators share the id "|", which is also how they appear in the lists from mainRow and
// overflowRow.
void EditorToolbar::addSeparator()
{
    controls_.push_back({QStringLiteral("|"), new ToolbarSeparator, true});
}

void EditorToolbar::buildControls()
{
    // The three AI-style arguments come as plain strings: labels are read as UTF-8 because they
    // are Chinese, ids and icon paths as Latin-1.
    const auto ai = [this](const char* id, const char* label, const char* icon, std::function<void()> action) {
        auto* button = new ToolbarAiButton(QString::fromUtf8(label), QString::fromLatin1(icon), std::move(action));
        button->setObjectName(QString::fromLatin1(id));
        controls_.push_back({QString::fromLatin1(id), button, false});
    };
    ai("ai_assistant", "AI改文", "assets/icons/40x/ai_generate_text.svg", [this] { insertAiAssistantBlock(state_); });
    addSeparator();
    // The page is asked for its AI entries at the press, not now; without a page the action gets a
    // null pointer.
    ai("ai_image_generator", "AI生图", "assets/icons/40x/ai_generate_image.svg",
       [this] { insertAiImageBlock(state_, page_ ? page_->aiEntries() : nullptr); });
    addSeparator();
    for (const ToolbarGroup& group : toolbarGroups()) {
        for (const ToolbarEntry& entry : group.entries) {
            // The button keeps an index and not a pointer, because entries_ is still growing and
            // may move its elements.
            const std::size_t index = entries_.size();
            auto* button = new ToolbarIconButton(
                {.iconName = entry.iconName, .glyph = entry.glyph, .label = entry.label, .onPressed = [this, index] {
                     press(index);
                 }});
            button->setObjectName(entry.id);
            entries_.emplace_back(entry, button);
            controls_.push_back({entry.id, button, false});
        }
        // Each group ends with a separator, so the export button after the loop is set off from
        // the last group too.
        addSeparator();
    }
    export_ = new ExportMenuButton(kExportIconSize, [this](int value) { exportAs(value); }, nullptr,
                                   ToolbarIconButton::kBox);
    // The control is the box around the button, so the two move between the rows as one.
    controls_.push_back({QStringLiteral("export"), wrapped(export_), false});

    // Gives every control an owner and keeps it out of sight until placeControls puts it into a
    // row.
    for (const Control& control : controls_) {
        control.widget->setParent(mainScroll_->widget());
        control.widget->hide();
    }
}

void EditorToolbar::refreshEntries()
{
    // Built once and shared by the whole loop, so the buttons are judged against the same
    // selection.
    const ToolbarSelection selection(state_, documentEditorTextTypes());
    for (const auto& [entry, button] : entries_) {
        const ToolbarEntryState shown = toolbarEntryState(selection, entry);
        button->setState(shown.active, shown.enabled);
    }
}

void EditorToolbar::press(std::size_t entry)
{
    if (!page_ || entry >= entries_.size())
        return;
    ToolbarEntryMenus menus;
    // The callbacks below capture this guarded pointer and test it when they run, so a menu asked
    // for after the page is gone does nothing.
    QPointer<DocumentEditorPage> page = page_;
    menus.showColorMenu = [page](const Selection& selection, std::optional<QString> current, bool isTextColor) {
        if (page)
            page->overlays().showColorMenu(selection, std::move(current), isTextColor, true);
    };
    menus.showLinkMenu = [page](const Selection& selection, bool isLink) {
        if (page)
            page->overlays().showLinkMenu(selection, isLink);
    };
    menus.insertImage = [page] {
        if (page)
            page->insertImageAndOpenMenu();
    };
    // The entry's own copy: the action may refresh the buttons.
    const ToolbarEntry pressed = entries_[entry].first;
    pressToolbarEntry(state_, pressed, menus, documentEditorTextTypes());
}

void EditorToolbar::exportAs(int menuValue)
{
    // Values other than the two export entries are ignored, as is a toolbar without an exporter.
    // Past this test, whatever is not PDF is Word.
    if (!options_.exportDocument || (menuValue != kExportPdfMenuValue && menuValue != kExportWordMenuValue))
        return;
    // The exporter gets a document of its own made from a copy of the tree, not the one being
    // edited.
    EditorDocument copy(state_.document().root().copy());
    options_.exportDocument(std::move(copy), menuValue == kExportPdfMenuValue ? ToolbarExportKind::pdf : ToolbarExportKind::word,
                            options_.title ? options_.title() : QString());
}

void EditorToolbar::placeControls()
{
    std::vector<bool> separators;
    for (const Control& control : controls_)
        separators.push_back(control.separator);
    // The separators list follows controls_ one to one, so the indexes that come back can be used
    // on controls_ directly.
    const Rows rows = layoutToolbarRows(separators, width(), breakpoints_);
    // Most resizes stay between two breakpoints and end here. So does the resize that
    // applyExpanded causes by changing the height, which is why rows_ is stored before anything is
    // moved.
    if (rows_ == rows)
        return;
    rows_ = rows;
    for (const Control& control : controls_) {
        // Taken out of both layouts without asking which one held it; the loops below then put the
        // controls back in index order.
        takeOut(mainLayout_, control.widget);
        takeOut(overflowLayout_, control.widget);
    }
    // Each layout ends with its stretch: controls go in front of it.
    const auto put = [](QHBoxLayout* layout, QWidget* parent, QWidget* widget) {
        // setParent hides a widget, so show() has to come after it.
        widget->setParent(parent);
        layout->insertWidget(layout->count() - 1, widget, 0, Qt::AlignVCenter);
        widget->show();
    };
    for (const int index : rows.main)
        put(mainLayout_, mainScroll_->widget(), controls_[static_cast<std::size_t>(index)].widget);
    toggleSeparator_->setVisible(!rows.overflow.empty());
    toggle_->setVisible(!rows.overflow.empty());
    // The row's size hint depends on its controls, so the outer layout is told to ask for it
    // again.
    mainScroll_->updateGeometry();
    QWidget* overflowContent = overflowLayout_->parentWidget();
    for (const int index : rows.overflow)
        put(overflowLayout_, overflowContent, controls_[static_cast<std::size_t>(index)].widget);
    applyExpanded();
}

// expanded_ is the user's choice and outlives an empty overflow row: a bar that was opened,
// widened and narrowed again shows its second row without another press.
void EditorToolbar::applyExpanded()
{
    toggle_->setLabel(expanded_ ? kToolbarCollapse : kToolbarExpand);
    toggle_->setGlyph(expanded_ ? material::kExpandLess : material::kExpandMoreLegacy);
    const bool shown = isOverflowRowShown();
    overflow_->setVisible(shown);
    // The height is fixed, so it has to be set anew each time the second row comes or goes.
    setFixedHeight(shown ? 2 * kRowHeight : kRowHeight);
    update();
}

// The one test for the second row, shared by the height, the size hint and the painting. rows_ is
// unset before the first placement, which counts as no overflow.
bool EditorToolbar::isOverflowRowShown() const
{
    return expanded_ && rows_ && !rows_->overflow.empty();
}

// Reads the layout and not rows_, so it reports what has really been placed. The stretch has no
// widget and is skipped.
QStringList EditorToolbar::rowIds(const QHBoxLayout* layout) const
{
    QStringList ids;
    for (int i = 0; i < layout->count(); ++i) {
        const QWidget* widget = layout->itemAt(i)->widget();
        if (!widget)
            continue;
        for (const Control& control : controls_) {
            if (control.widget == widget)
                ids.push_back(control.id);
        }
    }
    return ids;
}

QStringList EditorToolbar::mainRow() const
{
    QStringList ids = rowIds(mainLayout_);
    // isHidden asks for the toggle's own state, so the answer is right even while the window has
    // not been shown.
    if (!toggle_->isHidden())
        ids << QStringLiteral("|") << QStringLiteral("toggle");
    return ids;
}

QStringList EditorToolbar::overflowRow() const
{
    return rowIds(overflowLayout_);
}

// Searches the entries of the toolbar groups alone: the ids of the AI buttons and of the export
// control give null.
ToolbarIconButton* EditorToolbar::entryButton(const QString& id) const
{
    for (const auto& [entry, button] : entries_) {
        if (entry.id == id)
            return button;
    }
    return nullptr;
}

ToolbarAiButton* EditorToolbar::aiButton(const QString& id) const
{
    for (const Control& control : controls_) {
        // The cast gives null when the id belongs to another kind of control, such as "export".
        if (control.id == id)
            return qobject_cast<ToolbarAiButton*>(control.widget);
    }
    return nullptr;
}

// Asks for the first breakpoint as its width, the narrowest at which every control fits the main
// row.
QSize EditorToolbar::sizeHint() const
{
    return {kFirstBreakpoint, isOverflowRowShown() ? 2 * kRowHeight : kRowHeight};
}

void EditorToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void EditorToolbar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const AppTheme& theme = themeOf(this);
    // The background goes first, as the two lines are drawn over it.
    painter.fillRect(rect(), theme.fixedColors.editorToolbarBackground);
    // The bar stands slightly above the page: a soft line under it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), theme.colors.shadow);
    if (isOverflowRowShown()) {
        // The border is half a pixel high, which needs antialiasing to come out as a thin line. It
        // lies on the top edge of the second row.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(0, kRowHeight, width(), kOverflowBorder), theme.fixedColors.editorToolbarBorder);
    }
}

} // namespace mofan
