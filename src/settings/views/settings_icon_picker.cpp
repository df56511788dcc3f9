/*
 * Shows a spinner, fetches the icon names in a coroutine and then replaces the spinner with a
 * scrollable grid of choices. The constructor builds a stack with the spinner at index 0 and
 * starts load, which passes a non-empty list to showNames; that fills the grid, records each cell
 * in cells_ and switches the stack to index 1. A click on a cell goes through choose to the
 * caller's callback. The lookups by name read cells_, so they find nothing while the spinner
 * shows.
 */
#include "settings/views/settings_icon_picker.h"

#include "core/config/asset_path.h"
#include "core/state/run_detached.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/i18n/localization.h"
#include "kit/images/user_avatar.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "kit/scroll/plain_scroll_area.h"
#include "kit/theme/type_steps.h"

namespace mofan {

namespace {

constexpr int kIconPickerPadding = spaceStep::kXl;
constexpr int kIconPickerTitleGap = spaceStep::kMd;
constexpr double kIconPickerTitleSize = typeStep::kSubtitle;
constexpr int kIconPickerTitleWeight = 500;
constexpr int kCellGap = spaceStep::kXs;
constexpr int kPictureSize = 60;
constexpr double kNoIconRadius = 6;
constexpr double kIconRadius = 8;
constexpr double kDialogRadius = 8;
constexpr int kIconPickerSpinnerSize = 32;
constexpr double kIconPickerSpinnerStroke = 3;

// One choice of the grid: a rounded box, filled in the primary colour when it
// is the current choice (grey while hovered), around its picture.
class IconCell : public QAbstractButton {
public:
    // The selection is fixed at construction; a different choice needs a new cell. The picture
    // ignores the mouse so that hovering and clicking it count for the button around it.
    IconCell(QWidget* picture, double radius, bool selected, QWidget* parent = nullptr)
        : QAbstractButton(parent), radius_(radius), selected_(selected)
    {
        setCursor(Qt::PointingHandCursor);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(kCellGap, kCellGap, kCellGap, kCellGap);
        layout->addWidget(picture, 0, Qt::AlignCenter);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool isSelected() const { return selected_; }

protected:
    // The fill depends on underMouse, so entering and leaving must each ask for a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QColor fill;
        if (selected_)
            fill = theme.colorScheme().primary;
        else if (underMouse())
            fill = theme.appColors.hoverBG3;
        // A default QColor is invalid, so a cell that is neither selected nor hovered paints no
        // box. For a selected cell the primary colour wins over the hover colour.
        if (!fill.isValid())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), radius_, radius_);
        p.fillPath(path, fill);
    }

private:
    double radius_;
    bool selected_;
};

// An emoji picture drawn at its box's size.
class Picture : public QWidget {
public:
    Picture(const QString& name, int size, QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedSize(size, size);
        // If the asset is not found, renderer_ stays null and the widget paints nothing but still
        // takes its fixed size, so the grid keeps its shape.
        if (auto path = bundledAssetFilePath(QStringLiteral("assets/images/emoji/") + name + QStringLiteral(".svg")))
            renderer_ = new QSvgRenderer(*path, this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!renderer_ || !renderer_->isValid())
            return;
        QPainter p(this);
        renderer_->render(&p, QRectF(rect()));
    }

private:
    QSvgRenderer* renderer_ = nullptr;
};

} // namespace

SettingsIconPicker::SettingsIconPicker(const QString& currentIcon, const QString& userName, NamesFn names,
                                       std::function<void(QString icon)> onChoose, QWidget* parent)
    : QFrame(parent), current_(currentIcon), userName_(userName), onChoose_(std::move(onChoose))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kIconPickerPadding, kIconPickerPadding, kIconPickerPadding, kIconPickerPadding);
    column->setSpacing(kIconPickerTitleGap);
    title_ = new GeneralText({.text = i18n("settings.user.selectAnIcon"),
                              .fontSize = kIconPickerTitleSize,
                              .fontWeight = kIconPickerTitleWeight,
                              .maxLines = 1},
                             this);
    column->addWidget(title_);

    auto* box = new QWidget(this);
    box->setFixedSize(kBoxSize, kBoxSize);
    stack_ = new QStackedLayout(box);
    auto* spinner = new LoadingSpinner(kIconPickerSpinnerSize, themeOf(this).colorScheme().primary, kIconPickerSpinnerStroke);
    auto* spinnerBox = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    // The spinner must be added first: isLoading takes index 0 to mean that it still shows.
    stack_->addWidget(spinnerBox);
    column->addWidget(box);

    // Started last, because a QCoro task runs at once up to its first suspension; if the names are
    // ready immediately, showNames already needs stack_.
    runDetached(load(QPointer<SettingsIconPicker>(this), std::move(names)));
}

// Static, with its arguments taken by value, so the coroutine owns what it uses across the wait.
// The QPointer turns null if the picker is destroyed meanwhile, and names stays alive until its
// task has finished.
QCoro::Task<> SettingsIconPicker::load(QPointer<SettingsIconPicker> self, NamesFn names)
{
    // No co_await inside a conditional expression: GCC 12 miscompiles it.
    if (!names)
        co_return;
    const QStringList found = co_await names();
    // An empty list is not shown as a grid with just the "no icon" cell; the spinner stays.
    if (self && !found.isEmpty())
        self->showNames(found);
}

// Meant to run once per picker: a second call would append to cells_ again and add its grid at
// stack index 2, while index 1 stays the one shown.
void SettingsIconPicker::showNames(const QStringList& names)
{
    auto* gridBox = new QWidget;
    grid_ = new QGridLayout(gridBox);
    grid_->setContentsMargins(kIconPickerPadding, kIconPickerPadding, kIconPickerPadding, kIconPickerPadding);
    grid_->setSpacing(kCellGap);
    // Five columns have four gaps between them, so the width left after both side paddings and
    // those four gaps is divided by five. Integer division rounds down, so the row cannot outgrow
    // the box.
    constexpr int cellSize = (kBoxSize - 2 * kIconPickerPadding - (kColumns - 1) * kCellGap) / kColumns;

    auto add = [this](const QString& name, QWidget* picture, double radius) {
        // An empty current_ equals the empty name of the first cell, so "no icon" is highlighted
        // when the user has none.
        auto* cell = new IconCell(picture, radius, name == current_);
        cell->setFixedSize(cellSize, cellSize);
        cell->setObjectName(name.isEmpty() ? QStringLiteral("noIcon") : name);
        connect(cell, &QAbstractButton::clicked, this, [this, name] { choose(name); });
        // Read before the append, so it is the position of the new cell: index 7 goes to row 7 / 5
        // = 1, column 7 % 5 = 2.
        const int index = cells_.size();
        grid_->addWidget(cell, index / kColumns, index % kColumns);
        cells_.append({name, cell});
    };
    // The cell has a margin of kCellGap on each side, so the picture is limited to what remains
    // between them.
    const int pictureSize = std::min(kPictureSize, cellSize - 2 * kCellGap);
    add(QString(), new UserAvatar(QString(), userName_, true), kNoIconRadius);
    for (const QString& name : names)
        add(name, new Picture(name, pictureSize), kIconRadius);
    // rowCount is one past the last used row. That empty row takes the spare height and keeps a
    // few rows together at the top: 12 cells fill rows 0 to 2, and row 3 stretches.
    grid_->setRowStretch(grid_->rowCount(), 1);
    stack_->addWidget(plainScrollArea(gridBox));
    stack_->setCurrentIndex(1);
}

bool SettingsIconPicker::isLoading() const
{
    return stack_->currentIndex() == 0;
}

QStringList SettingsIconPicker::cellNames() const
{
    QStringList out;
    for (const auto& [name, cell] : cells_)
        out << name;
    return out;
}

// Gives null for an unknown name. If a name occurs twice, the first cell is returned.
QWidget* SettingsIconPicker::cell(const QString& name) const
{
    for (const auto& [cellName, cell] : cells_)
        if (cellName == name)
            return cell;
    return nullptr;
}

bool SettingsIconPicker::isHighlighted(const QString& name) const
{
    // The cast holds because showNames puts nothing but IconCell objects into cells_; a null
    // result stays null and counts as not highlighted.
    auto* found = static_cast<IconCell*>(cell(name));
    return found && found->isSelected();
}

// Reports the choice and leaves the highlight as it is, since current_ and the cells keep the
// selection they were built with.
void SettingsIconPicker::choose(const QString& name)
{
    if (onChoose_)
        onChoose_(name);
}

void SettingsIconPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kDialogRadius, kDialogRadius);
    p.fillPath(path, themeOf(this).colorScheme().surface);
}

} // namespace mofan
