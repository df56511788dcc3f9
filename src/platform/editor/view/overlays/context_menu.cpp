/*
 * Builds a popup from groups of items and runs the chosen one. open() refuses a menu without
 * items, then constructs, places and shows it. The constructor fills the layout and rows_ in step,
 * one entry for each item or line, and choose() and shownLabels() work from rows_ alone. A click
 * reaches choose() through the row's onChoose with the row's label, so a choice made by code takes
 * the same path as a click.
 */
#include "platform/editor/view/overlays/context_menu.h"

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/view/overlays/overlay_row.h"

#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kContextMenuWidth = 160;
constexpr int kContextMenuRowHeight = 32;
constexpr int kContextMenuPadding = spaceStep::kXs;
constexpr int kContextMenuInset = spaceStep::kSmMd;
constexpr int kContextMenuLineGap = spaceStep::kXs;
constexpr int kContextMenuFontSize = typeStep::kBody;

class ContextMenuRow : public OverlayRow {
public:
    ContextMenuRow(QString label, QWidget* parent) : OverlayRow(kContextMenuRowHeight, parent), label_(std::move(label))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppThemeColors& colors = themeColorsOf(this);
        QPainter painter(this);
        if (isHovered())
            paintRowBox(painter, colors.hoverBG3);
        QFont font = this->font();
        font.setPixelSize(kContextMenuFontSize);
        painter.setFont(font);
        painter.setPen(colors.text);
        const QRect text = rect().adjusted(kContextMenuInset, 0, -kContextMenuInset, 0);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeading,
                         painter.fontMetrics().elidedText(label_, Qt::ElideRight, text.width()));
    }

private:
    QString label_;
};

class ContextMenuLine : public QWidget {
public:
    // The height is the gap above, the 1 pixel line and the gap below; paintEvent draws the line
    // right after the first gap.
    explicit ContextMenuLine(QWidget* parent) : QWidget(parent) { setFixedHeight(2 * kContextMenuLineGap + 1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, kContextMenuLineGap, width(), 1), themeColorsOf(this).divider);
    }
};

} // namespace

ContextMenu* ContextMenu::open(EditorWidget& editor, const ContextMenuGroups& groups, const QPoint& point)
{
    // The list may hold groups that are all empty, which would leave a bare padded box. Callers
    // must expect null here.
    const bool any = std::any_of(groups.begin(), groups.end(), [](const auto& group) { return !group.empty(); });
    if (!any)
        return nullptr;
    auto* menu = new ContextMenu(editor, groups);
    // The point is relative to the viewport, while the menu is positioned within its parent
    // widget.
    const QPoint at = editor.viewport()->mapTo(menu->parentWidget(), point);
    menu->placeAt(QRectF(at, QSizeF(0, 0)), 0);
    menu->QWidget::show();
    menu->raise();
    return menu;
}

ContextMenu::ContextMenu(EditorWidget& editor, const ContextMenuGroups& groups)
    : OverlayPanel(editor), editor_(&editor)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kContextMenuPadding, kContextMenuPadding, kContextMenuPadding, kContextMenuPadding);
    layout->setSpacing(0);
    bool first = true;
    for (const auto& group : groups) {
        if (group.empty())
            continue;
        // The line belongs to the group that follows it, so empty groups never double it: groups
        // of 2, 0 and 1 items give two rows, a line and one row.
        if (!first) {
            layout->addWidget(new ContextMenuLine(this));
            // An empty label without an action stands for the line.
            rows_.emplace_back(QString(), nullptr);
        }
        first = false;
        for (const ContextMenuItem& item : group) {
            const QString label = item.name ? item.name() : QString();
            auto* row = new ContextMenuRow(label, this);
            const std::function<void(EditorState&)> action = item.onPressed;
            row->onChoose = [this, label] { choose(label); };
            layout->addWidget(row);
            rows_.emplace_back(label, action);
        }
    }
    setFixedWidth(kContextMenuWidth);
    adjustSize();
    // The editor keeps its focus and selection while the menu is open.
    holdEditorKeys(true);
    setClosesOnOutsidePress(true);
    setClosesOnEscape(true);
}

ContextMenu::~ContextMenu() = default;

QStringList ContextMenu::shownLabels() const
{
    QStringList labels;
    // An item whose name is missing still has its action, so it shows as an empty string and not
    // as a line.
    for (const auto& [label, action] : rows_)
        labels.push_back(action || !label.isEmpty() ? label : QStringLiteral("|"));
    return labels;
}

bool ContextMenu::choose(const QString& label)
{
    if (isClosing() || !editor_)
        return false;
    // The first match wins, so labels should be unique within a menu.
    for (const auto& [shown, action] : rows_) {
        if (shown != label || shown.isEmpty())
            continue;
        // The action and the editor are copied out before close(), so nothing after it reads the
        // menu's members.
        const std::function<void(EditorState&)> run = action;
        EditorWidget* editor = editor_;
        // Closing gives the keys back first: the item acts as a key would.
        close();
        // An item without an action still closes the menu and counts as chosen.
        if (run)
            run(editor->state());
        return true;
    }
    return false;
}

} // namespace mofan
