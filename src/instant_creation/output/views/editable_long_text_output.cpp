/*
 * Shows one long-text result in one of two forms, a read-only box or an editor page, and switches
 * between them. startEditing, closeOutputEditor and setCreation change the state and then call
 * rebuild, which picks the form from editing_ and the stored re-edited text. The read-only form is
 * a frame with the text, a glow layer and a badge; hovering it starts clock ticks that repaint the
 * glow and an application-wide filter that catches double clicks. The frame, the layer and the
 * badge read hover and glow from the owning widget, so they pulse in step. Either form is hidden
 * and deleted later, because the switch can start inside one of its own callbacks.
 */
#include "instant_creation/output/views/editable_long_text_output.h"

#include "instant_creation/output/views/long_text_output.h"

#include "core/clock/clock.h"
#include "kit/animation/clock_animation.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

// The read-only view's frame: room around the box for the glow's shadow, the
// box itself holding the long text, the glow layer over it and the badge.
class EditableOutputFrame : public QWidget {
public:
    // Room for the shadow: blur 8, 2 down.
    static constexpr int kRoom = 6;

    explicit EditableOutputFrame(EditableLongTextOutput* owner) : QWidget(owner), owner_(owner)
    {
        setObjectName(QStringLiteral("editableOutputFrame"));
        setMouseTracking(true);
    }

    // The room is kept on all four sides even without hover, so the text does not shift when the
    // shadow appears. A 400 by 200 frame has a 388 by 188 box at (6, 6).
    QRectF box() const { return QRectF(rect()).adjusted(kRoom, kRoom, -kRoom, -kRoom); }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        QWidget::enterEvent(event);
        owner_->setHovered(true);
    }
    void leaveEvent(QEvent* event) override
    {
        QWidget::leaveEvent(event);
        owner_->setHovered(false);
    }
    // The glow layer and badge are in no layout, so they are placed by hand here. Both pointers
    // can be null, since the frame exists before they are created.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const QRect inner = box().toRect();
        if (owner_->glowLayer_)
            owner_->glowLayer_->setGeometry(inner);
        if (owner_->badge_) {
            owner_->badge_->adjustSize();
            owner_->badge_->move(inner.topLeft()
                                 + QPoint(EditableLongTextOutput::kEditBadgeInset, EditableLongTextOutput::kEditBadgeInset));
        }
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!owner_->hovered_)
            return;
        // The orange shadow under the box: rings fading outwards, 2 down.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor accent = themeOf(this).fixedColors.warningButton;
        const double glow = owner_->glow();
        const QRectF shadow = box().translated(0, 2);
        constexpr int rings = 4;
        // The rings overlap, so the tint builds up towards the box. Spreads run 6, 4.5, 3, 1.5,
        // each ring at 0.0375 times the glow: where all four overlap they add up to about 0.15 at
        // full glow, while the outermost 1.5 pixels get one ring only.
        for (int ring = rings; ring >= 1; --ring) {
            const double spread = ring * 1.5;
            QPainterPath path;
            path.addRoundedRect(shadow.adjusted(-spread, -spread, spread, spread),
                                EditableLongTextOutput::kCornerRadius + spread,
                                EditableLongTextOutput::kCornerRadius + spread);
            p.fillPath(path, withOpacity(accent, 0.15 * glow / rings));
        }
    }

private:
    EditableLongTextOutput* owner_;
};

namespace {

constexpr int kEditableBadgeIconSize = 14;
constexpr int kEditableBadgeHeight = 26;
const QString kEditableBadgeText = QStringLiteral("双击编辑");

// Over the box: the border (orange and glowing under the pointer, else a
// thin neutral line) and the faint orange diagonal wash.
class EditableGlowLayer : public QWidget {
public:
    EditableGlowLayer(const EditableLongTextOutput* owner, QWidget* parent) : QWidget(parent), owner_(owner)
    {
        // The layer covers the whole box above the text; without this it would take the clicks and
        // selections meant for the text below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("editableGlowLayer"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = themeOf(this);
        const double radius = EditableLongTextOutput::kCornerRadius;
        if (!owner_->isHovered()) {
            QPainterPath path;
            // Inset by half the pen width, so that the stroke lies fully inside the widget and is
            // not cut at the edges. The hovered border does the same with 0.75 for its 1.5 pen.
            path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
            p.setPen(QPen(withOpacity(theme.colors.shader4, 0.3), 1));
            p.drawPath(path);
            return;
        }
        const QColor accent = theme.fixedColors.warningButton;
        const double glow = owner_->glow();
        QPainterPath fill;
        fill.addRoundedRect(QRectF(rect()), radius, radius);
        // Runs from corner to corner and is clear in the middle, so the text stays readable. With
        // a glow between 0.5 and 1 the corners vary between 0.025 and 0.05 opacity.
        QLinearGradient wash(rect().topLeft(), rect().bottomRight());
        wash.setColorAt(0, withOpacity(accent, 0.05 * glow));
        wash.setColorAt(0.5, withOpacity(accent, 0));
        wash.setColorAt(1, withOpacity(accent, 0.05 * glow));
        p.fillPath(fill, wash);
        QPainterPath border;
        border.addRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
        p.setPen(QPen(withOpacity(accent, 0.8 * glow), 1.5));
        p.drawPath(border);
    }

private:
    const EditableLongTextOutput* owner_;
};

// "双击编辑" with the edit icon, white on orange; a click starts editing.
class EditableEditBadge : public TapArea {
public:
    EditableEditBadge(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("editableEditBadge"));
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kSmMd, 0, spaceStep::kSmMd, 0);
        row->setSpacing(spaceStep::kXs);
        const QColor white = themeOf(this).fixedColors.onFill;
        auto* icon = materialIcon(material::kEdit, kEditableBadgeIconSize, white);
        // Icon and text let the mouse through, so a press on either reaches the badge itself.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon, 0, Qt::AlignVCenter);
        text_ = new GeneralText({.text = kEditableBadgeText, .fontSize = typeStep::kCaption, .fontWeight = 500,
                                 .color = white, .maxLines = 1});
        text_->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(text_, 0, Qt::AlignVCenter);
        setFixedHeight(kEditableBadgeHeight);
    }
    GeneralText* text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Half the height rounds the ends completely: 13 for the fixed height of 26.
        const double radius = height() / 2.0;
        path.addRoundedRect(QRectF(rect()), radius, radius);
        QColor fill = themeOf(this).fixedColors.warningButton;
        if (isPressed())
            fill = fill.darker(110);
        p.fillPath(path, fill);
    }

private:
    GeneralText* text_ = nullptr;
};

} // namespace

// Maps elapsed time to a pulse between 0.5 and 1 that repeats every two half periods. The phase
// rises to the half period and falls back: at 0 the result is 0.5, at one half period 1, and at
// one and a half x is 0.5 again on the way down.
double editableOutputGlow(qint64 elapsedMs)
{
    const qint64 half = EditableLongTextOutput::kGlowHalfPeriodMs;
    // C++ keeps the sign of the dividend in %, so the period is added and the remainder taken
    // again. An elapsed time of -1 gives the phase 2 * half - 1 instead of -1.
    const qint64 phase = ((elapsedMs % (2 * half)) + 2 * half) % (2 * half);
    const double x = phase < half ? double(phase) / double(half) : double(2 * half - phase) / double(half);
    return 0.5 + 0.5 * ClockAnimation::easeInOut().valueForProgress(x);
}

// The initialisers read params_, then clock_, so the members must be declared in that order.
// bornMs_ is the zero point of the pulse and is not reset on hover, so the glow can start at any
// point of its cycle.
EditableLongTextOutput::EditableLongTextOutput(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)),
      clock_(params_.services.clock ? params_.services.clock : Clock::sharedInstance()), bornMs_(clock_->nowMs())
{
    setObjectName(QStringLiteral("editableLongTextOutput"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    rebuild();
}

// The widget can be destroyed while hovered, with no setHovered(false) before it, so the ticks and
// the application filter are ended here too.
EditableLongTextOutput::~EditableLongTextOutput()
{
    glowFrames_.cancel();
    if (filteringClicks_)
        qApp->removeEventFilter(this);
}

double EditableLongTextOutput::glow() const
{
    return editableOutputGlow(clock_->nowMs() - bornMs_);
}

// Tells whether the stored text alone should open the editor. A text that failed to load is
// remembered and not opened again: after "A" fails, a creation with "A" stays read-only, while one
// with "B" opens the editor. startEditing is not held back by this.
bool EditableLongTextOutput::reEditedTextToOpen() const
{
    const Nullable<TDWIMAiRagCreation>& creation = params_.creation;
    if (!creation || !creation->reEditorText || creation->reEditorText->isEmpty())
        return false;
    return !failedText_ || *failedText_ != *creation->reEditorText;
}

// An open editor page gets the new creation first; rebuild then decides from the same creation
// whether the form has to change.
void EditableLongTextOutput::setCreation(Nullable<TDWIMAiRagCreation> creation)
{
    params_.creation = std::move(creation);
    if (editorPage_)
        editorPage_->setCreation(params_.creation);
    rebuild();
}

void EditableLongTextOutput::startEditing()
{
    if (editing_)
        return;
    editing_ = true;
    rebuild();
}

// Drops only the request to edit. If the creation still holds a non-empty re-edited text that is
// not marked as failed, rebuild chooses the editor again and the open page stays.
void EditableLongTextOutput::closeOutputEditor()
{
    editing_ = false;
    rebuild();
}

void EditableLongTextOutput::rebuild()
{
    if (editing_ || reEditedTextToOpen())
        showEditor();
    else
        showReadOnly();
}

void EditableLongTextOutput::showReadOnly()
{
    // A frame already on show is kept, so repeated rebuilds do not replace the text view.
    if (frame_)
        return;
    if (editorPage_) {
        // Out of the callback that closed it first.
        editorPage_->hide();
        editorPage_->deleteLater();
        editorPage_ = nullptr;
    }
    auto* frame = new EditableOutputFrame(this);
    frame_ = frame;
    auto* inside = new QVBoxLayout(frame_);
    inside->setContentsMargins(EditableOutputFrame::kRoom, EditableOutputFrame::kRoom, EditableOutputFrame::kRoom,
                               EditableOutputFrame::kRoom);
    // The listener is replaced in a copy. params_.services keeps the page's own listener, so going
    // back and forth between the forms does not wrap it again each time.
    OutputViewServices services = params_.services;
    QPointer<EditableLongTextOutput> self(this);
    // Heights come to this output, whichever other outputs the page holds.
    services.longTextHeightListener = [self, pageListener = params_.services.longTextHeightListener](int height) {
        if (self)
            self->takeHeight(height);
        if (pageListener)
            pageListener(height);
    };
    output_ = new LongTextOutput({.textChunks = params_.textChunks,
                                  .record = params_.record,
                                  .margin = QMargins(),
                                  .creation = params_.creation,
                                  .services = std::move(services)});
    inside->addWidget(output_);
    glowLayer_ = new EditableGlowLayer(this, frame_);
    // Created after the glow layer, so it is stacked above it.
    badge_ = new EditableEditBadge(
        [self] {
            if (self)
                self->startEditing();
        },
        frame_);
    badge_->setVisible(hovered_);
    layout()->addWidget(frame_);
    frame_->show();
}

void EditableLongTextOutput::showEditor()
{
    // Open, it stays open until it is left: a reload of the creation that
    // no longer carries the stored text (one asked for earlier, answered
    // late) must not drop what is being edited.
    editing_ = true;
    if (editorPage_)
        return;
    if (frame_) {
        // Must run while frame_, glowLayer_ and badge_ are still set: it stops the ticks, removes
        // the application filter and resets the cursor. It also leaves hovered_ false, so the next
        // frame starts with its badge hidden.
        setHovered(false);
        frame_->hide();
        // Deleted later because editing may have been started by the badge's tap or by a double
        // click still being delivered to a widget inside the frame.
        frame_->deleteLater();
        frame_ = nullptr;
        glowLayer_ = nullptr;
        badge_ = nullptr;
        output_ = nullptr;
    }
    QPointer<EditableLongTextOutput> self(this);
    editorPage_ = new OutputEditorPage({.textChunks = params_.textChunks,
                                        .record = params_.record,
                                        .creation = params_.creation,
                                        .onClose =
                                            [self](OutputEditorExit why) {
                                                if (self)
                                                    self->editorClosed(why);
                                            },
                                        .onReEdited =
                                            [self](const QString& text) {
                                                if (self)
                                                    self->reEdited(text);
                                            },
                                        .services = params_.services,
                                        .editorOptions = params_.editorOptions});
    layout()->addWidget(editorPage_);
    editorPage_->show();
}

// The failed text is stored before closing, because closeOutputEditor rebuilds at once and would
// otherwise find the same text to open.
void EditableLongTextOutput::editorClosed(OutputEditorExit why)
{
    if (why == OutputEditorExit::loadFailed && params_.creation && params_.creation->reEditorText
        && !params_.creation->reEditorText->isEmpty())
        failedText_ = *params_.creation->reEditorText;
    closeOutputEditor();
}

// Keeps the local creation in step with the editor, so the next rebuild judges by the latest text.
// An empty text means there is nothing to reopen. No rebuild happens here.
void EditableLongTextOutput::reEdited(const QString& text)
{
    if (params_.creation)
        params_.creation->reEditorText = text;
}

void EditableLongTextOutput::setHovered(bool hovered)
{
    // Repeated calls with the same value stop here, so the filter and the ticks are started and
    // ended once per change.
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    if (badge_)
        badge_->setVisible(hovered);
    if (frame_) {
        if (hovered)
            frame_->setCursor(Qt::PointingHandCursor);
        else
            frame_->unsetCursor();
    }
    // A double click anywhere on the text (its text views take clicks of
    // their own) is seen while the pointer is over it.
    if (hovered && !filteringClicks_)
        qApp->installEventFilter(this);
    else if (!hovered && filteringClicks_)
        qApp->removeEventFilter(this);
    filteringClicks_ = hovered;
    if (hovered) {
        QPointer<EditableLongTextOutput> self(this);
        // The glow is computed from the clock at paint time, so a tick only asks for repaints, and
        // a late tick does not slow the pulse.
        glowFrames_ = clock_->periodic(ClockAnimation::kFrameMs, [self] {
            if (!self || !self->frame_)
                return;
            self->frame_->update();
            self->glowLayer_->update();
        });
    } else {
        glowFrames_.cancel();
    }
    // Repaints once more after the change; when the pointer leaves, no tick follows to clear the
    // shadow and the orange border.
    if (frame_) {
        frame_->update();
        glowLayer_->update();
    }
}

// Heights reported while the editor is shown are ignored, as are repeats, which saves the parent
// layout a needless pass.
void EditableLongTextOutput::takeHeight(int height)
{
    if (showsEditor() || double(height) == lastHeight_)
        return;
    lastHeight_ = height;
    updateGeometry();
    update();
}

// Sits on the application, so it sees events for all objects while hovered. It acts only on double
// clicks to the frame or a widget inside it, and checks for a widget before the cast. Returning
// true keeps the double click from the text view, which would otherwise handle it as well.
bool EditableLongTextOutput::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && frame_ && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == frame_ || frame_->isAncestorOf(widget)) {
            startEditing();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mofan
