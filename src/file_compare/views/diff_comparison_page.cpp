/*
 * Lays out the compare page and keeps it in step with its controller. User actions (the panel, the
 * toggle, the shortcuts, the retry button) go to the controller; its changed signal leads to
 * rebuild(), which updates the toggle and the panel and swaps the content view only when
 * contentKey() differs. A comparison is started through the event loop, not inside the call that
 * chose the files. Colours are looked up from a widget's place in the tree, so a theme handed to
 * the page works by wrapping all its parts in a ThemedFrame.
 */
#include "file_compare/views/diff_comparison_page.h"

#include "file_compare/views/compare_start_view.h"
#include "file_compare/views/comparison_status_views.h"
#include "file_compare/views/diff_panes_view.h"
#include "file_compare/views/file_selection_panel.h"
#include "file_compare/views/original_text_view.h"
#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/file_compare_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"
#include "kit/theme/with_opacity.h"
#include "shell/router/route_history.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kComparePageBarPaddingX = spaceStep::kLg;
constexpr int kComparePageBarGap = spaceStep::kSm;
constexpr int kComparePageBackSize = 40;
constexpr int kComparePageBackIconSize = 20;
constexpr int kCompareToggleHeight = 34;
constexpr int kCompareToggleRadius = 17;
constexpr int kCompareTogglePaddingX = spaceStep::kLg;
constexpr int kCompareToggleIconSize = 16;
constexpr int kCompareToggleIconGap = spaceStep::kXsSm;
constexpr int kCompareToggleFontPx = 13;

// The back arrow of the app bar.
class ComparePageBackButton : public TapArea {
public:
    ComparePageBackButton(std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent)
    {
        setFixedSize(kComparePageBackSize, kComparePageBackSize);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        icon_ = materialIcon(material::kArrowBackIosNew, kComparePageBackIconSize, {}, this);
        layout->addWidget(icon_, 0, Qt::AlignCenter);
        setToolTip(QStringLiteral("返回"));
        // Needs icon_, so it comes after the icon is made.
        restyle();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        TapArea::changeEvent(event);
        // The palette is found through the widget's place in the tree, so a move to another parent
        // can change the icon colour just as a palette change can.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
            restyle();
    }

    void paintEvent(QPaintEvent*) override
    {
        if (!isHovered())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(FileComparePalette::of(this).hoverShade);
        // A radius of half the side, 40 / 2 = 20, turns the square into a full circle.
        painter.drawRoundedRect(QRectF(rect()), kComparePageBackSize / 2.0, kComparePageBackSize / 2.0);
    }

private:
    void restyle() { icon_->setColor(FileComparePalette::of(this).primaryText); }

    SvgIcon* icon_ = nullptr;
};

// The page's own background, by the theme it is shown in.
class ComparePageSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The colour is read at each paint and not stored, so a repaint is enough to pick up
        // another theme.
        painter.fillRect(rect(), FileComparePalette::of(this).cardSurface);
    }
};

QString toggleLabel(bool rendered)
{
    // The label names the view a press leads to, not the one on screen: with the originals shown
    // it offers the diff.
    return rendered ? QStringLiteral("显示差异") : QStringLiteral("显示渲染");
}

} // namespace

// The toggle ------------------------------------------------------------------

DiffViewToggle::DiffViewToggle(std::function<void()> onPressed, QWidget* parent)
    : QWidget(parent)
    , onPressed_(std::move(onPressed))
    , fade_(std::make_unique<ClockAnimation>(kFadeMs))
{
    setCursor(Qt::PointingHandCursor);
    // Starts at the end of the fade, so the first paint shows the current face whole with no trace
    // of the other one.
    fade_->setValue(1.0);
    fade_->setOnTick([this] { update(); });
    setFixedSize(sizeHint());
}

DiffViewToggle::~DiffViewToggle() = default;

void DiffViewToggle::setShowRendered(bool showRendered)
{
    // rebuild() passes the flag on at every controller change, so an equal value must leave here
    // or the fade would start again each time.
    if (showRendered == showRendered_)
        return;
    showRendered_ = showRendered;
    // Always from zero, also when the last fade is still running: paintEvent() takes the new flag
    // as the target and the opposite face as the one fading out.
    fade_->setValue(0.0);
    fade_->forward();
    update();
}

QString DiffViewToggle::labelText() const
{
    return toggleLabel(showRendered_);
}

QColor DiffViewToggle::fillColor() const
{
    const FileComparePalette colors = FileComparePalette::of(this);
    return showRendered_ ? colors.toggleRenderedFill : colors.toggleDiffFill;
}

QSize DiffViewToggle::sizeHint() const
{
    QFont labelFont = font();
    labelFont.setPixelSize(kCompareToggleFontPx);
    labelFont.setWeight(QFont::DemiBold);
    const QFontMetrics metrics(labelFont);
    // Measures both labels and keeps the wider one, so the fixed size set in the constructor fits
    // either face and the title beside it does not shift on a switch. The font must match the one
    // paintFace() sets.
    const int label = std::max(metrics.horizontalAdvance(toggleLabel(false)), metrics.horizontalAdvance(toggleLabel(true)));
    return {2 * kCompareTogglePaddingX + kCompareToggleIconSize + kCompareToggleIconGap + label,
            kCompareToggleHeight};
}

// Draws one of the two faces, icon and label centred as a group, at the given opacity.
// paintEvent() calls it twice over the same fill, so it saves and restores the painter to keep its
// font, pen and opacity from leaking into the second call.
void DiffViewToggle::paintFace(QPainter& painter, bool rendered, double opacity) const
{
    // At rest the fading-out face has opacity 1 - 1 = 0 and is skipped here.
    if (opacity <= 0)
        return;
    const AppTheme& theme = themeOf(this);
    const QColor ink = rendered ? FileComparePalette::of(theme).toggleRenderedInk : theme.fixedColors.onFill;
    painter.save();
    painter.setOpacity(opacity);
    QFont labelFont = font();
    labelFont.setPixelSize(kCompareToggleFontPx);
    labelFont.setWeight(QFont::DemiBold);
    painter.setFont(labelFont);
    const QString label = toggleLabel(rendered);
    const int labelWidth = QFontMetrics(labelFont).horizontalAdvance(label);
    const int contentWidth = kCompareToggleIconSize + kCompareToggleIconGap + labelWidth;
    // Centred by this label's own width, which may be less than the width sizeHint() reserved.
    const int x = (width() - contentWidth) / 2;
    const QRect iconRect(x, (height() - kCompareToggleIconSize) / 2, kCompareToggleIconSize, kCompareToggleIconSize);
    // A small eye (show rendered) or the compare arrows (show the diff).
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 1.6));
    painter.setBrush(Qt::NoBrush);
    if (!rendered) {
        QPainterPath eye;
        // Leaves a box 14 wide and 8 high inside the 16 px icon. Each lid is a quadratic curve
        // whose control point lies 4 + 3 = 7 px from the middle line; such a curve gets half way
        // to it, so the lids peak 3.5 px above and below.
        const QRectF r = QRectF(iconRect).adjusted(1, 4, -1, -4);
        eye.moveTo(r.left(), r.center().y());
        eye.quadTo(r.center().x(), r.top() - 3, r.right(), r.center().y());
        eye.quadTo(r.center().x(), r.bottom() + 3, r.left(), r.center().y());
        painter.drawPath(eye);
        painter.setBrush(ink);
        // The brush was empty for the outline and is set to the ink only now, which makes the
        // pupil solid and leaves the eye open.
        painter.drawEllipse(QRectF(iconRect).center(), 2.2, 2.2);
    } else {
        // Leaves a box 12 wide and 10 high. The two shafts lie 2 px inside its top and bottom, 6
        // px apart, and each has a single slanted stroke as its head: at the right end above, at
        // the left end below.
        const QRectF r = QRectF(iconRect).adjusted(2, 3, -2, -3);
        painter.drawLine(QPointF(r.left(), r.top() + 2), QPointF(r.right(), r.top() + 2));
        painter.drawLine(QPointF(r.right() - 3, r.top() - 1), QPointF(r.right(), r.top() + 2));
        painter.drawLine(QPointF(r.left(), r.bottom() - 2), QPointF(r.right(), r.bottom() - 2));
        painter.drawLine(QPointF(r.left() + 3, r.bottom() + 1), QPointF(r.left(), r.bottom() - 2));
    }
    painter.setPen(ink);
    // QRect::right() is the last pixel inside, so 1 is added to reach the edge: an icon at x = 10
    // has right() 25 and ends at 26. The 2 px of spare width keep the label from being cut at its
    // last glyph.
    painter.drawText(QRect(iconRect.right() + 1 + kCompareToggleIconGap, 0, labelWidth + 2, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, label);
    painter.restore();
}

void DiffViewToggle::paintEvent(QPaintEvent*)
{
    const FileComparePalette colors = FileComparePalette::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Progress from the old face (0) to the current one (1); the fill, the border and both faces
    // all use it, so they stay in step.
    const double t = fade_->value();
    // The fill cross-fades with the face.
    const QColor blue = colors.toggleDiffFill;
    const QColor orange = colors.toggleRenderedFill;
    const QColor from = showRendered_ ? blue : orange;
    const QColor to = showRendered_ ? orange : blue;
    // Blends channel by channel. With t = 0.25 the fill has gone a quarter of the way to the new
    // colour, while the faces below are drawn at 0.75 and 0.25.
    const QColor fill = QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t,
                                         from.greenF() + (to.greenF() - from.greenF()) * t,
                                         from.blueF() + (to.blueF() - from.blueF()) * t);
    painter.setBrush(pressed_ ? fill.darker(110) : fill);
    // The border belongs to the rendered state only. It fades in with t, reaching opacity 0.15
    // half way and 0.3 at the end; on the way back it is gone from the first frame.
    if (showRendered_)
        painter.setPen(QPen(withOpacity(colors.warmAccent, 0.3 * t), 1));
    else
        painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(box, kCompareToggleRadius, kCompareToggleRadius);
    paintFace(painter, !showRendered_, 1.0 - t);
    paintFace(painter, showRendered_, t);
}

void DiffViewToggle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Remembers that the press began here; the action waits for the release, so the user can still
    // drag off the button to cancel.
    pressed_ = true;
    update();
}

void DiffViewToggle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return QWidget::mouseReleaseEvent(event);
    // Cleared before the callback and also when the release lands outside, so the button never
    // stays drawn as pressed.
    pressed_ = false;
    update();
    if (rect().contains(event->position().toPoint()) && onPressed_) {
        // Calls a copy, so the function stays alive even if the call ends up deleting this button.
        // Nothing of the button may be touched after the call for the same reason.
        const auto onPressed = onPressed_;
        onPressed();
    }
}

void DiffViewToggle::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

// The page ---------------------------------------------------------------------

DiffComparisonPage::DiffComparisonPage(DiffComparisonParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    if (params_.theme) {
        // The page's own theme for everything below it.
        auto* frame = new ThemedFrame(this);
        frame->setAppTheme(*params_.theme);
        // Everything visible goes below this widget. A part parented to the page itself would miss
        // the page's own theme, since colours are looked up from the widget upwards.
        themeRoot_ = frame;
    } else {
        themeRoot_ = new QWidget(this);
    }
    pageLayout->addWidget(themeRoot_);
    auto* rootLayout = new QVBoxLayout(themeRoot_);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    auto* surface = new ComparePageSurface(themeRoot_);
    rootLayout->addWidget(surface);

    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(surface);
    bar->setFixedHeight(kAppBarHeight);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(kComparePageBarPaddingX, 0, kComparePageBarPaddingX, 0);
    barRow->setSpacing(kComparePageBarGap);
    back_ = new ComparePageBackButton([this] { goBack(); }, bar);
    barRow->addWidget(back_);
    title_ = new QLabel(params_.title, bar);
    title_->setTextFormat(Qt::PlainText);
    barRow->addWidget(title_, 1);
    // controller_ is still null at this point; the lambda reads it at the press, by which time the
    // constructor has set it.
    toggle_ = new DiffViewToggle([this] { controller_->toggleRenderedView(); }, bar);
    toggle_->hide();
    barRow->addWidget(toggle_);
    column->addWidget(bar);

    auto* body = new QWidget(surface);
    auto* bodyRow = new QHBoxLayout(body);
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(0);
    // The panel starts with empty sides; rebuild() hands it the chosen files. Its callback holds
    // the page weakly, so a late call after the page is gone does nothing.
    panel_ = new FileSelectionPanel(
        params_.files, {}, {},
        [self = QPointer<DiffComparisonPage>(this)](const Ref<DiffFileInfo>& left, const Ref<DiffFileInfo>& right) {
            if (self)
                self->onFilesSelected(left, right);
        },
        QStringLiteral("选择对比文件"), body);
    panel_->setFixedWidth(FileSelectionPanel::kWidth);
    bodyRow->addWidget(panel_);
    contentArea_ = new QWidget(body);
    contentLayout_ = new QVBoxLayout(contentArea_);
    contentLayout_->setContentsMargins(0, 0, 0, 0);
    bodyRow->addWidget(contentArea_, 1);
    column->addWidget(body, 1);

    restyleTitle();

    // Made after the toggle, the panel and the content layout, because rebuild() uses all of them
    // and may be called as soon as the signal is connected.
    controller_ = new DiffComparisonController(params_.lineDiff, this);
    connect(controller_, &DiffComparisonController::changed, this, &DiffComparisonPage::rebuild);
    if (params_.initialLeftFile)
        controller_->setLeftFile(params_.initialLeftFile);
    if (params_.initialRightFile)
        controller_->setRightFile(params_.initialRightFile);
    // Needed even without initial files, when no setter above has run: it puts up the start view.
    // If a setter has already led to a rebuild, the equal key makes this call cheap.
    rebuild();
    if (params_.initialLeftFile && params_.initialRightFile)
        scheduleComparison();

    if (params_.enableKeyboardShortcuts)
        qApp->installEventFilter(this);
}

DiffComparisonPage::~DiffComparisonPage()
{
    if (params_.enableKeyboardShortcuts)
        qApp->removeEventFilter(this);
}

void DiffComparisonPage::restyleTitle()
{
    // Asked of the label and not of the page, because only the label sits below the ThemedFrame.
    const AppTheme& theme = themeOf(title_);
    TextStyle titleStyle = theme.textTheme.titleMedium;
    titleStyle.lineHeight = 1.2;
    titleStyle.letterSpacing = -0.5;
    titleStyle.fontWeight = 600;
    titleStyle.color = FileComparePalette::of(theme).primaryText;
    titleStyle.applyTo(title_);
}

void DiffComparisonPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A palette change can arrive before the constructor has made the label, hence the null check.
    if (event->type() == QEvent::PaletteChange && title_)
        restyleTitle();
}

void DiffComparisonPage::onFilesSelected(const Ref<DiffFileInfo>& left, const Ref<DiffFileInfo>& right)
{
    // Both sides are stored even when one is null, so clearing a side reaches the controller too;
    // only a full pair is compared.
    controller_->setLeftFile(left);
    controller_->setRightFile(right);
    if (left && right)
        scheduleComparison();
}

void DiffComparisonPage::scheduleComparison()
{
    // After the current frame, and only for a page still open then.
    QPointer<DiffComparisonPage> self(this);
    // Queued, so the constructor or onFilesSelected() returns first and the page can show the pair
    // before the work begins.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                runDetached(self->controller_->runComparison());
        },
        Qt::QueuedConnection);
}

void DiffComparisonPage::goBack()
{
    RouteHistory& history = RouteHistory::instance();
    // With a single entry there is nowhere to go back to, and the press does nothing.
    if (history.backEntries().size() > 1)
        history.goBack();
}

QString DiffComparisonPage::titleText() const
{
    return title_->text();
}

DiffViewToggle* DiffComparisonPage::viewToggle() const
{
    // Asks for visibility relative to the page, so a toggle that is switched on counts even while
    // the page itself is not on screen yet.
    return toggle_->isVisibleTo(const_cast<DiffComparisonPage*>(this)) ? toggle_ : nullptr;
}

QColor DiffComparisonPage::backgroundColor() const
{
    return FileComparePalette::of(contentArea_).cardSurface;
}

// Encodes the kind of view and the identity of its data, testing the state in the same order as
// makeContent(); a new case must be added to both. Records are told apart by address, so an equal
// copy counts as another file. For example, "panes:1f0/2a0:3b0" becomes "original:1f0/2a0:3b0"
// when the view is flipped, which forces a new widget, while a flip during a computation leaves
// "computing:1f0/2a0" and its view alone.
QString DiffComparisonPage::contentKey() const
{
    const DiffComparisonState& s = controller_->state();
    const auto id = [](const void* p) { return QString::number(quintptr(p), 16); };
    if (!s.hasPair())
        return QStringLiteral("start");
    const QString pair = id(s.leftFile.get()) + u'/' + id(s.rightFile.get());
    if (s.isComputing)
        return QStringLiteral("computing:") + pair;
    if (s.errorMessage)
        return QStringLiteral("failed:") + pair + u':' + *s.errorMessage;
    if (!s.result)
        return QStringLiteral("identical:") + pair;
    return (s.showRendered ? QStringLiteral("original:") : QStringLiteral("panes:")) + pair + u':'
        + id(s.result.get());
}

// Turns the state into one view. The order matters: the names are read only after hasPair(), and a
// running computation hides an earlier error or result.
QWidget* DiffComparisonPage::makeContent(QWidget* parent) const
{
    const DiffComparisonState& s = controller_->state();
    if (!s.hasPair())
        return new CompareStartView(parent);
    const QString left = s.leftFile->name;
    const QString right = s.rightFile->name;
    if (s.isComputing)
        return new ComparingView(left, right, parent);
    if (s.errorMessage) {
        // The retry button holds the controller weakly, so a press after it is gone has no effect.
        QPointer<DiffComparisonController> controller(controller_);
        return new ComparisonFailedView(
            *s.errorMessage,
            [controller] {
                if (controller)
                    runDetached(controller->runComparison());
            },
            parent);
    }
    // A pair chosen whose comparison has not begun yet (it begins after this
    // frame): two equal texts say so at once, any other pair is about to be
    // compared.
    if (!s.result) {
        if (s.leftFile->content == s.rightFile->content)
            return new IdenticalContentView(left, right, parent);
        return new ComparingView(left, right, parent);
    }
    if (!s.showRendered)
        return new DiffPanesView(s.result, left, right, parent);
    return new OriginalTextView(s.leftFile, s.rightFile, parent);
}

// Runs at each controller change. The toggle and the panel are brought up to date every time; the
// content view is replaced only for a new key, which keeps its scroll position and other inner
// state through unrelated changes.
void DiffComparisonPage::rebuild()
{
    const DiffComparisonState& s = controller_->state();
    toggle_->setVisible(s.hasPair() && params_.showOriginalTextToggle);
    toggle_->setShowRendered(s.showRendered);
    panel_->setInputs(params_.files, s.leftFile, s.rightFile);

    const QString key = contentKey();
    // The check on content_ lets the first call through, when there is no view yet to keep.
    if (content_ && key == contentKey_)
        return;
    contentKey_ = key;
    if (content_) {
        // The old view may be the one whose button started this change.
        contentLayout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = makeContent(contentArea_);
    contentLayout_->addWidget(content_);
    // A child added to a parent already on screen does not appear at once by itself.
    content_->show();
}

bool DiffComparisonPage::handleShortcut(QKeyEvent* event)
{
    // Auto-repeat is dropped so that holding the keys flips the view once and not continually.
    // Only the Control bit is tested, so further modifiers such as Shift do not prevent a match.
    if (event->isAutoRepeat() || !(event->modifiers() & Qt::ControlModifier))
        return false;
    if (event->key() == Qt::Key_O) {
        if (controller_->state().hasPair())
            controller_->toggleRenderedView();
        // The key counts as handled even without a pair, so Control+O does not reach the focused
        // widget with a different effect from one moment to the next.
        return true;
    }
    if (event->key() == Qt::Key_T) {
        if (params_.onThemeToggle) {
            // Runs a copy, which stays alive even if changing the theme replaces this page and its
            // params_.
            const auto onThemeToggle = params_.onThemeToggle;
            onThemeToggle();
        }
        return true;
    }
    return false;
}

bool DiffComparisonPage::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses on their way to a widget inside this page; the page never
    // takes the focus itself.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto* target = static_cast<QWidget*>(watched);
    // isAncestorOf() holds only within one window, so typing in a separate dialog is left alone
    // even if the page is its parent.
    if (target != this && !isAncestorOf(target))
        return QWidget::eventFilter(watched, event);
    // True stops the event here: neither the target nor its parents see the key.
    return handleShortcut(static_cast<QKeyEvent*>(event));
}

} // namespace mofan
