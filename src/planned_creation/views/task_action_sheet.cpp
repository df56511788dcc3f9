/*
 * Builds a two-row action sheet and slides it up from the bottom of a window inside an
 * AnchoredPanelEntry. showTaskActionSheet() measures the sheet, shows the entry just below the
 * window's edge, starts the slide and then gives the sheet a closer that undoes both. The rows and
 * the entry's dismissal all end in closeSheet(), which runs that closer at most once. The closer
 * also holds the only lasting reference to the running animation.
 */
#include "planned_creation/views/task_action_sheet.h"

#include "kit/animation/clock_animation.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/horizontal_divider.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace mofan {

namespace {

constexpr int kSheetRowHeight = spaceStep::k6xl - spaceStep::kSm; // 56
constexpr int kSheetIcon = spaceStep::k2xl;
constexpr int kSheetPadding = spaceStep::kSm;

// One row of the sheet: an icon and its text, both in one colour of the
// theme, read again when the theme changes.
class SheetRow : public TapArea {
public:
    // The icon starts without a colour; applyColors() sets it at the end, once both children
    // exist.
    SheetRow(int icon, const QString& text, bool danger, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), danger_(danger)
    {
        setFixedHeight(kSheetRowHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kLg, 0, spaceStep::kLg, 0);
        row->setSpacing(spaceStep::kXl);
        icon_ = materialIcon(icon, kSheetIcon, QColor(), this);
        row->addWidget(icon_, 0, Qt::AlignVCenter);
        text_ = new GeneralText({.text = text, .fontSize = double(typeStep::kBody), .maxLines = 1}, this);
        row->addWidget(text_, 1, Qt::AlignVCenter);
        // Presses on the icon or the text must reach the row itself, which is the tap area. This
        // has to come after both children are created, or they would be missed.
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        applyColors();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        TapArea::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            applyColors();
    }
    void paintEvent(QPaintEvent*) override
    {
        // Without hover the row paints nothing, and the sheet's own surface shows through.
        if (!isHovered())
            return;
        QPainter painter(this);
        painter.fillRect(rect(), themeColorsOf(this).hoverBG3);
    }

private:
    void applyColors()
    {
        const QColor color = danger_ ? themeOf(this).colorScheme().error : themeColorsOf(this).text;
        icon_->setColor(color);
        text_->setColor(color);
    }

    bool danger_;
    SvgIcon* icon_ = nullptr;
    GeneralText* text_ = nullptr;
};

} // namespace

TaskActionSheet::TaskActionSheet(std::function<void()> onEdit, std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kSheetPadding, 0, kSheetPadding);
    column->setSpacing(0);
    // An empty callback is allowed: the row then only closes the sheet.
    edit_ = new SheetRow(material::kEdit, kEditText, false, [this, onEdit = std::move(onEdit)] {
        closeSheet();
        if (onEdit)
            onEdit();
    }, this);
    column->addWidget(edit_);
    column->addWidget(new HorizontalDivider(0, this));
    delete_ = new SheetRow(material::kDelete, kDeleteText, true, [this, onDelete = std::move(onDelete)] {
        closeSheet();
        if (onDelete)
            onDelete();
    }, this);
    column->addWidget(delete_);
}

TaskActionSheet::~TaskActionSheet() = default;

// The closer is moved out before it runs, so a second call, or one made while the closer is still
// working, finds nothing to do. Without a closer set, the call has no effect.
void TaskActionSheet::closeSheet()
{
    if (auto closer = std::exchange(closer_, nullptr))
        closer();
}

void TaskActionSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF box(rect());
    // Rounded at the top only: the sheet stands on the window's bottom edge.
    path.moveTo(box.bottomLeft());
    path.lineTo(box.left(), box.top() + kRadius);
    // Qt measures angles from three o'clock, counter-clockwise, so starting at 180 and sweeping
    // -90 runs clockwise from the left side to the top. With a radius of 16 and the box at 0,0 the
    // arc goes from (0,16) to (16,0). The second arc mirrors it: at a width of 640, from (624,0)
    // to (640,16).
    path.arcTo(QRectF(box.left(), box.top(), 2 * kRadius, 2 * kRadius), 180, -90);
    path.lineTo(box.right() - kRadius, box.top());
    path.arcTo(QRectF(box.right() - 2 * kRadius, box.top(), 2 * kRadius, 2 * kRadius), 90, -90);
    path.lineTo(box.bottomRight());
    path.closeSubpath();
    painter.fillPath(path, themeColorsOf(this).surface);
}

// Returns null when there is no context or the entry could not be shown, so callers must check
// before using the sheet.
TaskActionSheet* showTaskActionSheet(QWidget* context, std::function<void()> onEdit, std::function<void()> onDelete)
{
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    auto* sheet = new TaskActionSheet(std::move(onEdit), std::move(onDelete));
    // A window 1000 px wide gives a sheet of 640 with 180 px on the left; one of 400 px gives the
    // full 400 with no margin.
    const int width = std::min(window->width(), TaskActionSheet::kMaxWidth);
    const int height = sheet->sizeHint().height();
    const int left = (window->width() - width) / 2;
    AnchoredPanelEntry::Params entry;
    entry.anchor = window;
    entry.panel = sheet;
    // The top of the sheet starts level with the window's bottom edge, so it is out of view until
    // the first tick moves it.
    entry.offset = QPoint(left, window->height());
    entry.width = width;
    entry.height = height;
    // Dismissal goes through closeSheet() too, so the slide is stopped along with the removal.
    entry.onDismiss = [sheet] { sheet->closeSheet(); };
    entry.takeFocus = true;
    entry.barrier = themeOf(window).fixedColors.dialogBarrier;
    const QPointer<AnchoredPanelEntry> shown(AnchoredPanelEntry::show(std::move(entry)));
    if (!shown)
        return nullptr;
    // The sheet rises from below the window's edge.
    auto slide = std::make_shared<ClockAnimation>(TaskActionSheet::kSlideMs);
    const int bottom = window->height();
    // The tick handler belongs to the animation, so a strong reference to the animation here would
    // form a cycle and keep it alive for good.
    slide->setOnTick([shown, slide = std::weak_ptr<ClockAnimation>(slide), left, bottom, height] {
        const auto run = slide.lock();
        if (!shown || !run)
            return;
        const double t = ClockAnimation::easeOut().valueForProgress(run->value());
        // In a window 800 px high, a sheet of 130 px has its top at 800 for t = 0, at 735 for t =
        // 0.5 and at 670 for t = 1, where it rests on the bottom edge.
        shown->setOffset(QPoint(left, bottom - int(std::round(height * t))));
    });
    slide->forward();
    // Capturing `slide` by value keeps the animation alive after this function returns. It is
    // stopped before the entry is removed, so no tick moves a panel that is going away.
    sheet->setCloser([shown, slide] {
        slide->stop();
        if (shown)
            shown->remove();
    });
    return sheet;
}

} // namespace mofan
