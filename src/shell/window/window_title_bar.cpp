/*
 * Draws the title bar of a frameless window: the caller's widgets on the left, the caption buttons
 * on the right, and dragging and double-clicking in between. The bar learns its window when it is
 * shown and then watches it with an event filter, so a change of state made elsewhere also updates
 * the buttons. Clicks only ask the window to change; the visible maximise or restore button
 * follows from the event that comes back. A drag is offered to the window system first and handled
 * by the mouse events here only if that is refused.
 */
#include "shell/window/window_title_bar.h"

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QWindow>

namespace mofan {

namespace {

constexpr int kLeftMargin = spaceStep::kXs;
constexpr int kCaptionButtonWidth = 46;
constexpr int kGlyphSize = 20;
constexpr double kGlyphStroke = 1.2;

enum class Glyph { minimize, maximize, restore, close };

// Caption glyphs drawn in the foreground colour, so they follow light and dark.
QIcon captionIcon(Glyph glyph, const QColor& color)
{
    QPixmap pixmap(kGlyphSize, kGlyphSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, kGlyphStroke));
    switch (glyph) {
    case Glyph::minimize:
        p.drawLine(QPointF(5, 10.5), QPointF(15, 10.5));
        break;
    case Glyph::maximize:
        // Half-pixel coordinates put the thin lines through pixel centres; the square runs from
        // 5.5 to 14.5 both ways.
        p.drawRect(QRectF(5.5, 5.5, 9, 9));
        break;
    case Glyph::restore:
        // The front square is whole. The polyline adds only the visible part of a second one,
        // shifted 2 right and 2 up, starting on the front square's top edge and ending on its
        // right edge.
        p.drawRect(QRectF(5.5, 7.5, 7, 7));
        p.drawPolyline(QPolygonF({QPointF(7.5, 7.5), QPointF(7.5, 5.5), QPointF(14.5, 5.5), QPointF(14.5, 12.5),
                                  QPointF(12.5, 12.5)}));
        break;
    case Glyph::close:
        p.drawLine(QPointF(5.5, 5.5), QPointF(14.5, 14.5));
        p.drawLine(QPointF(14.5, 5.5), QPointF(5.5, 14.5));
        break;
    }
    return QIcon(pixmap);
}

QToolButton* captionButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setFixedSize(kCaptionButtonWidth, WindowTitleBar::kHeight);
    b->setIconSize(QSize(kGlyphSize, kGlyphSize));
    // A click on a caption button leaves the keyboard focus where it was on the page.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

WindowTitleBar::WindowTitleBar(const QList<QWidget*>& children, QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_StyledBackground, false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kLeftMargin, 0, 0, 0);
    row->setSpacing(0);
    // The layout gives these widgets this bar as their parent, so it owns them from here on.
    for (QWidget* child : children)
        row->addWidget(child);
    // With no children the stretch pushes the buttons to the right edge; otherwise the caller has
    // to supply a widget that expands, as the sign-in frame does with its spacer.
    if (children.isEmpty())
        row->addStretch(1);

    minimize_ = captionButton(this, "minimizeButton");
    maximize_ = captionButton(this, "maximizeButton");
    restore_ = captionButton(this, "restoreButton");
    close_ = captionButton(this, "closeButton");
    minimize_->setToolTip(QStringLiteral("最小化"));
    maximize_->setToolTip(QStringLiteral("最大化"));
    restore_->setToolTip(QStringLiteral("还原"));
    close_->setToolTip(QStringLiteral("关闭"));
    for (auto* b : {minimize_, maximize_, restore_, close_})
        row->addWidget(b);
    restore_->hide();

    connect(minimize_, &QToolButton::clicked, this, [this] {
        // The window is known only after attachToWindow has run, so each handler checks it first.
        if (window_)
            window_->showMinimized();
    });
    connect(maximize_, &QToolButton::clicked, this, [this] {
        if (window_)
            window_->showMaximized();
    });
    connect(restore_, &QToolButton::clicked, this, [this] {
        if (window_)
            window_->showNormal();
    });
    connect(close_, &QToolButton::clicked, this, [this] {
        if (window_)
            window_->close();
    });
    updateButtonColors();
}

// Attaching waits until the bar is shown: in the constructor it may not yet sit in its final
// window, and window() would name the wrong widget.
void WindowTitleBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    attachToWindow();
}

void WindowTitleBar::attachToWindow()
{
    QWidget* w = window();
    // The bar can be shown many times in one window; only a different window needs the filter
    // moved.
    if (w == window_)
        return;
    // Without this a bar moved to another window would go on hearing the old one.
    if (window_)
        window_->removeEventFilter(this);
    window_ = w;
    w->installEventFilter(this);
    // Ask once; from then on the window's state changes keep the flag.
    setMaximized(w->isMaximized());
}

bool WindowTitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::WindowStateChange)
        setMaximized(window_->isMaximized() || window_->isFullScreen());
    // Size limits come with a resize (the sign-in window's are fixed).
    else if (watched == window_ && event->type() == QEvent::Resize)
        setMaximized(maximized_);
    return QWidget::eventFilter(watched, event);
}

// Only a window fixed in both directions counts as not resizable; one with just its width fixed
// still does.
bool WindowTitleBar::windowCanResize() const
{
    return window_ && window_->minimumSize() != window_->maximumSize();
}

// At most one of the two buttons shows. A window of fixed size that is not maximised shows
// neither.
void WindowTitleBar::setMaximized(bool maximized)
{
    maximized_ = maximized;
    // A window whose minimum and maximum size agree cannot be maximised.
    maximize_->setVisible(!maximized && windowCanResize());
    restore_->setVisible(maximized);
}

void WindowTitleBar::toggleMaximized()
{
    // The limit applies only to maximising: a window that is already maximised can be restored
    // even if its size is fixed.
    if (!window_ || (!window_->isMaximized() && !windowCanResize()))
        return;
    if (window_->isMaximized())
        window_->showNormal();
    else
        window_->showMaximized();
}

void WindowTitleBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), themeColorsOf(this).surface);
}

void WindowTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && window_) {
        // The window manager moves the window where it can; elsewhere the
        // bar follows the pointer itself.
        const bool systemMove = window_->windowHandle() && window_->windowHandle()->startSystemMove();
        if (!systemMove && !window_->isMaximized()) {
            // Both starting points are taken in screen coordinates, because positions relative to
            // the bar would shift as the window moves.
            dragFrom_ = event->globalPosition().toPoint();
            windowFrom_ = window_->pos();
            dragging_ = true;
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void WindowTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    // The place is worked out from the press and not from the last move, so errors do not add up.
    // With the window at (100, 50), a press at (300, 60) and the pointer now at (340, 75), it
    // moves to (140, 65). Testing the button keeps a missed release from leaving the window stuck
    // to the pointer.
    if (dragging_ && window_ && (event->buttons() & Qt::LeftButton))
        window_->move(windowFrom_ + event->globalPosition().toPoint() - dragFrom_);
    QWidget::mouseMoveEvent(event);
}

void WindowTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

void WindowTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        toggleMaximized();
    QWidget::mouseDoubleClickEvent(event);
}

void WindowTitleBar::changeEvent(QEvent* event)
{
    // The icons are pixmaps with the colour drawn in, so a change of theme means drawing them
    // again.
    if (event->type() == QEvent::PaletteChange)
        updateButtonColors();
    QWidget::changeEvent(event);
}

void WindowTitleBar::updateButtonColors()
{
    const QColor fg = themeColorsOf(this).icon;
    minimize_->setIcon(captionIcon(Glyph::minimize, fg));
    maximize_->setIcon(captionIcon(Glyph::maximize, fg));
    restore_->setIcon(captionIcon(Glyph::restore, fg));
    close_->setIcon(captionIcon(Glyph::close, fg));
    // Repaints the bar itself too, since its background comes from the same theme colours.
    update();
}

} // namespace mofan
