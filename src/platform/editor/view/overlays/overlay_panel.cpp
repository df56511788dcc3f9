#include "platform/editor/view/overlays/overlay_panel.h"

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/editor/view/editor_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace mofan {

namespace {

constexpr qreal kOverlayPanelRadius = 6;
constexpr qreal kOutline = 1;

bool inside(const QWidget* widget, const QPointF& global)
{
    return widget && widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(global.toPoint()));
}

} // namespace

OverlayPanel::OverlayPanel(EditorWidget& editor) : QFrame(editor.window()), ownerEditor_(&editor)
{
    // Closed while the editor is whole (by QObject::destroyed only a QWidget
    // is left of it), so giving back its keys still reaches its state.
    connect(&editor, &EditorWidget::aboutToBeDestroyed, this, &OverlayPanel::close);
    setAttribute(Qt::WA_StyledBackground, false);
    setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    raise();
}

OverlayPanel::~OverlayPanel()
{
    qApp->removeEventFilter(this);
    finish();
}

void OverlayPanel::setClosesOnOutsidePress(bool closes, QWidget* alsoInside)
{
    closesOnOutsidePress_ = closes;
    alsoInside_ = alsoInside;
    watchApplication();
}

void OverlayPanel::setClosesOnEscape(bool closes)
{
    closesOnEscape_ = closes;
    watchApplication();
}

void OverlayPanel::watchApplication()
{
    qApp->removeEventFilter(this);
    if (!closing_ && (closesOnOutsidePress_ || closesOnEscape_))
        qApp->installEventFilter(this);
}

void OverlayPanel::holdEditorKeys(bool keepFocus)
{
    if (heldEditor_ || closing_ || !ownerEditor_)
        return;
    heldEditor_ = ownerEditor_;
    keepsEditorFocus_ = keepFocus;
    heldEditor_->state().suspendKeyboard();
    if (keepFocus)
        heldEditor_->state().increaseKeepFocus();
}

void OverlayPanel::setPanelColors(QColor background, QColor outline)
{
    background_ = background;
    outline_ = outline;
    update();
}

bool OverlayPanel::placeAt(const QRectF& anchor, int gap)
{
    const QWidget* window = parentWidget();
    const int windowWidth = window ? window->width() : width();
    const int windowHeight = window ? window->height() : height();
    const int below = qRound(anchor.bottom()) + gap;
    const int roomBelow = windowHeight - below;
    const int roomAbove = qRound(anchor.top()) - gap;
    bool upward = height() > roomBelow && height() <= roomAbove;
    if (height() > roomBelow && height() > roomAbove) {
        // Fits on neither side: the roomier one, made as tall as it allows.
        upward = roomAbove > roomBelow;
        resize(width(), std::max(0, upward ? roomAbove : roomBelow));
    }
    const int top = upward ? qRound(anchor.top()) - gap - height() : below;
    const int left = std::clamp(qRound(anchor.left()), 0, std::max(0, windowWidth - width()));
    move(left, top);
    return upward;
}

void OverlayPanel::lendEditorKeys(const std::function<void()>& run)
{
    EditorWidget* editor = heldEditor_;
    if (!editor || keysLent_) {
        run();
        return;
    }
    keysLent_ = true;
    editor->state().resumeKeyboard();
    run();
    keysLent_ = false;
    // Closed meanwhile: the keys stay with the editor.
    if (heldEditor_)
        editor->state().suspendKeyboard();
}

void OverlayPanel::close()
{
    if (closing_)
        return;
    hide();
    finish();
    deleteLater();
}

void OverlayPanel::finish()
{
    if (closing_)
        return;
    closing_ = true;
    qApp->removeEventFilter(this);
    if (EditorWidget* editor = heldEditor_) {
        heldEditor_ = nullptr;
        if (!keysLent_)
            editor->state().resumeKeyboard();
        if (keepsEditorFocus_) {
            editor->state().decreaseKeepFocus();
            editor->setFocus(Qt::OtherFocusReason);
        }
    }
    if (auto onClosed = std::move(onClosed_))
        onClosed();
}

bool OverlayPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (closesOnEscape_ && !closing_ && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (closesOnOutsidePress_ && !closing_ && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
        if (!inside(this, global) && !inside(alsoInside_, global))
            close();
    }
    return QFrame::eventFilter(watched, event);
}

void OverlayPanel::paintEvent(QPaintEvent*)
{
    const AppThemeColors& colors = themeColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal half = kOutline / 2;
    path.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kOverlayPanelRadius, kOverlayPanelRadius);
    painter.fillPath(path, background_.isValid() ? background_ : colors.surface);
    painter.setPen(QPen(outline_.isValid() ? outline_ : colors.divider, kOutline));
    painter.drawPath(path);
}

} // namespace mofan
