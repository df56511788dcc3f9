/*
 * Builds the menu of AI operations for one scenario as collapsible groups of tappable rows. The
 * menu creates a section for each group and puts the rows in the section's body, so that closing a
 * group hides them together. A tap goes from the row to the menu's onTap_ callback with the
 * operation and the row widget. Sections are looked up by their index and rows by their operation,
 * and both look-ups tolerate values the menu does not hold. Rows and sections take their colours
 * again when shown and when the palette changes.
 */
#include "ai_editing/assistant/ai_operation_menu.h"

#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/ai_block_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "records/enum.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kAiMenuRowHeight = 32;
constexpr int kAiMenuHeaderHeight = 28;
constexpr int kAiMenuPaddingX = spaceStep::kSm;
constexpr int kAiMenuRowGap = spaceStep::kSm;
constexpr int kAiMenuIconSize = 18;
constexpr int kAiMenuChevronSize = 16;
constexpr double kAiMenuRowRadius = 6;
constexpr int kAiMenuGroupGap = spaceStep::kXs;

} // namespace

// One operation: its icon in its colour, its label, a chevron for the two
// that open a submenu.
class AiOperationRow : public TapArea {
public:
    AiOperationRow(AIOperationType operation, bool chevron, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), chevron_(chevron)
    {
        // The object name carries the operation's enum name, so a row can be found without relying
        // on its visible label.
        setObjectName(QStringLiteral("aiOperation_") + enumName(operation));
        setFixedHeight(kAiMenuRowHeight);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(kAiMenuPaddingX, 0, kAiMenuPaddingX, 0);
        layout->setSpacing(kAiMenuRowGap);
        layout->addWidget(
            materialIcon(aiOperationIcon(operation), kAiMenuIconSize, aiOperationIconColor(operation, themeOf(this)),
                         this),
            0, Qt::AlignVCenter);
        label_ = new GeneralText({.text = aiOperationLabel(operation), .fontSize = typeStep::kBodySmall}, this);
        layout->addWidget(label_, 1, Qt::AlignVCenter);
        if (chevron) {
            chevronIcon_ = materialIcon(material::kChevronRight, kAiMenuChevronSize, {}, this);
            layout->addWidget(chevronIcon_, 0, Qt::AlignVCenter);
        }
        // Must follow the creation of the label, which applyTheme uses without a check; the
        // chevron is optional and is checked there.
        applyTheme();
    }
    bool hasChevron() const { return chevron_; }
    QString label() const { return label_->text(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A row at rest paints no background of its own. When it is both hovered and pressed, the
        // pressed colour wins.
        if (!isHovered() && !isPressed())
            return;
        const AiBlockPalette& palette = AiBlockPalette::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isPressed() ? palette.splash : palette.hover);
        painter.drawRoundedRect(QRectF(rect()), kAiMenuRowRadius, kAiMenuRowRadius);
    }
    void changeEvent(QEvent* event) override
    {
        TapArea::changeEvent(event);
        // A palette change may arrive while the constructor is still building the row, before
        // there is a label to colour.
        if (event->type() == QEvent::PaletteChange && label_)
            applyTheme();
    }
    // A row made before its block is in the window takes its colours then.
    void showEvent(QShowEvent* event) override
    {
        TapArea::showEvent(event);
        applyTheme();
    }

private:
    void applyTheme()
    {
        const AiBlockPalette& palette = AiBlockPalette::of(this);
        label_->setColor(palette.bodyText);
        if (chevronIcon_)
            chevronIcon_->setColor(palette.secondaryText);
    }

    bool chevron_ = false;
    GeneralText* label_ = nullptr;
    SvgIcon* chevronIcon_ = nullptr;
};

// A group: its title with an arrow that opens and closes it, then its rows.
class AiOperationGroupSection : public QWidget {
public:
    // The group is copied into the section, so its title and items stay readable whatever becomes
    // of the caller's list.
    AiOperationGroupSection(const AIOperationGroup& group, QWidget* parent) : QWidget(parent), group_(group)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The tap handler holds a guarded pointer, which turns null if the section is destroyed,
        // instead of a plain this.
        QPointer<AiOperationGroupSection> self(this);
        header_ = new TapArea(
            [self] {
                if (self)
                    self->setExpanded(!self->expanded_);
            },
            this);
        header_->setObjectName(QStringLiteral("aiOperationGroup_") + group.title);
        header_->setFixedHeight(kAiMenuHeaderHeight);
        auto* headerRow = new QHBoxLayout(header_);
        headerRow->setContentsMargins(kAiMenuPaddingX, 0, kAiMenuPaddingX, 0);
        headerRow->setSpacing(kAiMenuRowGap);
        title_ = new GeneralText(
            {.text = group.title, .fontSize = typeStep::kCaption, .fontWeight = QFont::DemiBold}, header_);
        arrow_ = materialIcon(material::kExpandMore, kAiMenuChevronSize, {}, header_);
        headerRow->addWidget(title_, 1, Qt::AlignVCenter);
        headerRow->addWidget(arrow_, 0, Qt::AlignVCenter);
        column->addWidget(header_);
        body_ = new QWidget(this);
        rows_ = new QVBoxLayout(body_);
        rows_->setContentsMargins(0, 0, 0, 0);
        rows_->setSpacing(0);
        column->addWidget(body_);
        // Runs only after arrow_ and body_ exist, because setExpanded changes both. It also
        // replaces the initial value of expanded_ with the group's own setting.
        setExpanded(group.expanded);
        applyTheme();
    }
    void addRow(AiOperationRow* row) { rows_->addWidget(row); }
    QWidget* body() const { return body_; }
    const AIOperationGroup& group() const { return group_; }
    QWidget* header() const { return header_; }
    bool isExpanded() const { return expanded_; }
    // Serves both the header tap and the menu's setExpanded, so the flag, the rows' visibility and
    // the arrow always change together. The closed value of -0.25 is a quarter of a full turn, or
    // 90 degrees.
    void setExpanded(bool expanded)
    {
        expanded_ = expanded;
        body_->setVisible(expanded);
        // Open: the arrow points down; closed: to the side.
        arrow_->setTurns(expanded ? 0 : -0.25);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange && title_)
            applyTheme();
    }
    // Takes the colours again on showing, for the same reason as a row does.
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        applyTheme();
    }

private:
    void applyTheme()
    {
        const AiBlockPalette& palette = AiBlockPalette::of(this);
        title_->setColor(palette.secondaryText);
        arrow_->setColor(palette.secondaryText);
    }

    AIOperationGroup group_;
    TapArea* header_ = nullptr;
    GeneralText* title_ = nullptr;
    SvgIcon* arrow_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    bool expanded_ = true;
};

// Builds everything once for the given scenario; there is no later rebuild, so another scenario
// needs a new menu.
AiOperationMenu::AiOperationMenu(AINodeScenario scenario, OnTap onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap))
{
    setObjectName(QStringLiteral("aiOperationMenu"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kAiMenuGroupGap);
    QPointer<AiOperationMenu> self(this);
    for (const AIOperationGroup& group : scenarioOperationGroups(scenario)) {
        auto* section = new AiOperationGroupSection(group, this);
        for (const AIOperationType operation : group.items) {
            // These two operations need a further choice, a language or a style, before they can
            // go ahead.
            const bool chevron =
                operation == AIOperationType::translate || operation == AIOperationType::switchStyle;
            // The row is made without a handler because its handler must refer to the row itself;
            // it is set just below.
            auto* row = new AiOperationRow(operation, chevron, {}, section->body());
            QPointer<AiOperationRow> tapped(row);
            // Menu and row are both guarded, and an empty callback is allowed: a tap then does
            // nothing.
            row->setOnTap([self, operation, tapped] {
                if (self && tapped && self->onTap_)
                    self->onTap_(operation, tapped);
            });
            section->addRow(row);
            // One row is kept per operation. Were an operation listed in two groups, both rows
            // would show but the look-ups would find the later one.
            rows_[operation] = row;
        }
        column->addWidget(section);
        // Appended in display order, so the index used by the group methods is the group's
        // position from the top, counted from 0.
        sections_.append(section);
    }
}

QString AiOperationMenu::groupTitle(int group) const
{
    // value() gives null for an index out of range, where operator[] must not be used. With 3
    // groups, both 3 and -1 yield an empty title. The other group methods rely on the same test.
    return sections_.value(group) ? sections_[group]->group().title : QString();
}

bool AiOperationMenu::isExpanded(int group) const
{
    // An unknown group counts as closed.
    return sections_.value(group) && sections_[group]->isExpanded();
}

void AiOperationMenu::setExpanded(int group, bool expanded)
{
    if (sections_.value(group))
        sections_[group]->setExpanded(expanded);
}

QWidget* AiOperationMenu::groupHeader(int group) const
{
    return sections_.value(group) ? sections_[group]->header() : nullptr;
}

QList<AIOperationType> AiOperationMenu::operations(int group) const
{
    // Lists the group's operations whether it is open or closed, in the order of its rows.
    return sections_.value(group) ? sections_[group]->group().items : QList<AIOperationType>();
}

QWidget* AiOperationMenu::row(AIOperationType operation) const
{
    // find leaves the map as it is, where operator[] would add a null row for an operation this
    // scenario does not offer. Such an operation yields null here, false in hasChevron and an
    // empty text in label.
    const auto it = rows_.find(operation);
    return it == rows_.end() ? nullptr : it->second;
}

bool AiOperationMenu::hasChevron(AIOperationType operation) const
{
    const auto it = rows_.find(operation);
    return it != rows_.end() && it->second->hasChevron();
}

QString AiOperationMenu::label(AIOperationType operation) const
{
    const auto it = rows_.find(operation);
    // The text is read from the row's label widget, so it is what the menu actually shows.
    return it == rows_.end() ? QString() : it->second->label();
}

} // namespace mofan
