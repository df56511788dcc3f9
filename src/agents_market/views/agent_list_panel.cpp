/*
 * Fills the narrow column beside a run page and keeps its rows in step with the market state. Each
 * state the bloc sends goes through redraw(), which shows one of three faces under the header:
 * spinner, error text or list. The list gets entries with a builder each, so a row widget is made
 * later than its entry and looks up the selected card at that moment. Rows that already exist
 * learn of a new selection through setSelectedCard(). A row paints its own rounded fill, while its
 * title carries the rest of the selected look.
 */
#include "agents_market/views/agent_list_panel.h"

#include "agents_market/state/ai_market_bloc.h"
#include "agents_market/state/market_card_lists.h"
#include "agents_market/views/agent_icon.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/layout/centred_box.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/scroll/keyed_lazy_list.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kAgentListSide = spaceStep::kLg;
constexpr int kAgentListBackIcon = 20;
constexpr int kAgentListBackButton = 32;
constexpr int kAgentListTitleGap = spaceStep::kSm;
constexpr int kAgentRowMarginSide = spaceStep::kSm;
constexpr int kAgentRowMarginEnd = spaceStep::k2xs;
constexpr int kAgentRowPadding = spaceStep::kSm;
constexpr int kAgentRowIcon = 30;
constexpr int kAgentRowIconGap = spaceStep::kMd;
constexpr int kAgentRowLineGap = spaceStep::k2xs;
constexpr double kAgentRowRadius = 8;
constexpr double kAgentRowSelectedTint = 0.12;
constexpr double kAgentRowHoverTint = 0.06;
constexpr int kAgentListSpinner = 28;
constexpr double kAgentListSpinnerStroke = 3;
// Height assumed for a row that has not been built, so the scroll range can be reckoned without
// making every widget.
constexpr int kAgentRowEstimate = 56;

QColor agentRowTitleColour(const AppTheme& theme, bool selected)
{
    return selected ? theme.colors.text : secondaryTextColor(theme);
}

} // namespace

// The selection is set in the initialiser list and applied by applySelection() at the end, because
// setSelected() returns at once when the value does not change.
AgentListRow::AgentListRow(AICard card, bool selected, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), card_(std::move(card)), selected_(selected)
{
    setObjectName(QStringLiteral("agentListRow"));
    icon_ = new AgentIcon(card_.icon, card_.remoteIcon.valueOr(QString()), kAgentRowIcon, this);
    title_ = new GeneralText({.text = card_.title,
                              .fontSize = typeStep::kBody,
                              .maxLines = 1,
                              .overflow = GeneralText::Overflow::ellipsis},
                             this);
    description_ = new GeneralText({.text = card_.description,
                                    .fontSize = typeStep::kCaption,
                                    .maxLines = 1,
                                    .overflow = GeneralText::Overflow::ellipsis,
                                    .colorOf = [](const AppTheme& theme) { return secondaryTextColor(theme); }},
                                   this);
    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(kAgentRowLineGap);
    text->addWidget(title_);
    text->addWidget(description_);
    auto* row = new QHBoxLayout(this);
    // One layout margin holds both the gap outside the fill and the padding inside it, since
    // paintEvent() draws the fill within this same widget. The fill is inset by the margin part
    // alone, which leaves the padding between its edge and the content.
    row->setContentsMargins(kAgentRowMarginSide + kAgentRowPadding, kAgentRowMarginEnd + kAgentRowPadding,
                            kAgentRowMarginSide + kAgentRowPadding, kAgentRowMarginEnd + kAgentRowPadding);
    row->setSpacing(kAgentRowIconGap);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    row->addLayout(text, 1);
    applySelection();
}

// Reckons the height from the same constants as the layout margins in the constructor, so the two
// must change together. The taller side decides: with the icon at 30 and the two lines with their
// gap at 36, the content is 36.
QSize AgentListRow::sizeHint() const
{
    const int text = title_->sizeHint().height() + kAgentRowLineGap + description_->sizeHint().height();
    const int content = std::max(kAgentRowIcon, text);
    return {AgentListPanel::kWidth, content + 2 * (kAgentRowMarginEnd + kAgentRowPadding)};
}

// setSelectedCard() calls this on each built row, so the early return spares unchanged rows a
// restyle and a repaint. The update() is needed because the fill is painted by the row itself.
void AgentListRow::setSelected(bool selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    applySelection();
    update();
}

// The title is given a finished colour, not a function of the theme as the description is, so this
// must run again after a theme change as well as after a change of selection.
void AgentListRow::applySelection()
{
    title_->setFontWeight(selected_ ? QFont::Bold : QFont::Normal);
    title_->setColor(agentRowTitleColour(themeOf(this), selected_));
}

void AgentListRow::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applySelection();
}

// Selection outranks hover, so a selected row keeps its tint under the pointer. A default QColor
// is invalid, which stands here for a row with no fill at all.
void AgentListRow::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QColor fill;
    if (selected_)
        fill = withOpacity(theme.colors.primary, kAgentRowSelectedTint);
    else if (isHovered())
        fill = withOpacity(theme.colors.text, kAgentRowHoverTint);
    if (!fill.isValid())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(kAgentRowMarginSide, kAgentRowMarginEnd, -kAgentRowMarginSide,
                                                -kAgentRowMarginEnd),
                        kAgentRowRadius, kAgentRowRadius);
    p.fillPath(path, fill);
}

// ---- the panel ----

AgentListPanel::AgentListPanel(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("agentListPanel"));
    setFixedWidth(kWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setFixedHeight(kHeaderHeight);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(kAgentListSide, 0, kAgentListSide, 0);
    headerRow->setSpacing(0);
    // The button keeps its own copy of the callback; an empty one makes the tap do nothing.
    auto onBack = params_.onBack;
    back_ = new TooltipIconButton({.width = kAgentListBackButton,
                                   .icon = materialIcon(material::kArrowBack, kAgentListBackIcon),
                                   .onPressed =
                                       [onBack] {
                                           if (onBack)
                                               onBack();
                                       },
                                   .tooltip = kBackTooltip},
                                  header);
    back_->setObjectName(QStringLiteral("agentListBack"));
    headerRow->addWidget(back_);
    headerRow->addSpacing(kAgentListTitleGap);
    headerRow->addWidget(new GeneralText({.text = kTitle, .fontSize = typeStep::kSubtitle, .fontWeight = QFont::Medium},
                                         header),
                         1, Qt::AlignVCenter);
    column->addWidget(header);

    spinner_ = new LoadingSpinner(kAgentListSpinner, themeOf(this).colors.primary, kAgentListSpinnerStroke);
    spinnerBox_ = centredBox(spinner_);
    error_ = new GeneralText({.textAlign = Qt::AlignCenter,
                              .colorOf = [](const AppTheme& theme) { return secondaryTextColor(theme); }});
    errorBox_ = centredBox(error_);
    list_ = new KeyedLazyList({}, this);
    list_->setObjectName(QStringLiteral("agentList"));
    // The three faces have the same stretch and start hidden. A hidden widget takes no room in a
    // layout, so the one that redraw() shows gets all the space below the header.
    for (QWidget* face : {spinnerBox_, errorBox_, static_cast<QWidget*>(list_)}) {
        column->addWidget(face, 1);
        face->hide();
    }

    // Comes after all the widgets exist, since redraw() touches each face. The call by hand gives
    // the panel a face from the current state without waiting for a change.
    subscription_ = params_.bloc->listen([this](const AIMarketState& state) { redraw(state); });
    redraw(params_.bloc->state());
}

AgentListPanel::~AgentListPanel()
{
    // The listener holds a bare pointer to this panel and must not run once it is gone.
    subscription_.cancel();
}

// Loading outranks an error, so an old error text is not shown while the market loads.
void AgentListPanel::redraw(const AIMarketState& state)
{
    const bool loading = state.isLoading;
    const bool failed = !loading && bool(state.errorMessage);
    spinnerBox_->setVisible(loading);
    errorBox_->setVisible(failed);
    list_->setVisible(!loading && !failed);
    if (failed)
        error_->setText(state.errorMessage.value());
    // Rows are made anew only when the categories differ from those last listed. During loading or
    // failure the old entries stay in the hidden list, and serve again if the same categories come
    // back.
    if (loading || failed || (listed_ && *listed_ == state.categories))
        return;
    listed_ = state.categories;
    const QList<AICard> cards = agentListCards(state.categories);
    rowIds_.clear();
    std::vector<KeyedLazyList::Entry> entries;
    entries.reserve(std::size_t(cards.size()));
    QHash<QString, int> seen;
    for (const AICard& card : cards) {
        // A card may appear more than once, but entry keys must differ. The first appearance keeps
        // the plain id and later ones get a number: a card "a" listed three times has the keys a,
        // a#1 and a#2.
        const int appearance = seen[card.id]++;
        rowIds_ << card.id;
        auto select = params_.onCardSelected;
        entries.push_back({appearance == 0 ? card.id : card.id + QLatin1Char('#') + QString::number(appearance),
                           [this, card, select] {
                               // Read when the row is built, not when the entry is made, so a row
                               // scrolled into view after a new selection is marked correctly.
                               const QString chosen = params_.selectedCard ? params_.selectedCard->id : QString();
                               return new AgentListRow(card, card.id == chosen, [select, card] {
                                   if (select)
                                       select(card);
                               });
                           },
                           kAgentRowEstimate});
    }
    list_->setEntries(std::move(entries));
}

// Stores the card for rows still to be built, then marks the built ones; keys without a row give
// null and are skipped. Cards are compared by id, so repeated rows of one card are marked
// together.
void AgentListPanel::setSelectedCard(std::optional<AICard> card)
{
    params_.selectedCard = std::move(card);
    const QString selectedId = params_.selectedCard ? params_.selectedCard->id : QString();
    for (const QString& key : list_->keys())
        if (auto* row = qobject_cast<AgentListRow*>(list_->entryWidget(key)))
            row->setSelected(row->card().id == selectedId);
}

// Asks isHidden() and not isVisible(), so the answer holds even while the panel itself is not on
// screen.
bool AgentListPanel::showsList() const
{
    return !list_->isHidden();
}

bool AgentListPanel::showsSpinner() const
{
    return !spinnerBox_->isHidden();
}

// The label keeps its last text after the error is over, so the box decides whether that text
// counts.
QString AgentListPanel::shownError() const
{
    return errorBox_->isHidden() ? QString() : error_->text();
}

QStringList AgentListPanel::rowCardIds() const
{
    return rowIds_;
}

// Works with a bare card id because the first appearance uses it as its key.
AgentListRow* AgentListPanel::rowFor(const QString& cardId) const
{
    return qobject_cast<AgentListRow*>(list_->entryWidget(cardId));
}

void AgentListPanel::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    p.fillRect(rect(), theme.colorScheme().surface);
    p.fillRect(QRect(width() - 1, 0, 1, height()), theme.colors.divider);
}

} // namespace mofan
