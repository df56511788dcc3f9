/*
 * Turns typed text into a delayed asynchronous search, its answer into a panel of options, and a
 * chosen option into a keyed tag. An edit cancels the waiting timer and makes running searches
 * stale; the timer starts runSearch(), which fills options_ and opens the panel if its answer is
 * still the latest. chooseOption() finds the key in options_ and adds to selection_, removeTag()
 * takes from it, and both then rebuild the chips and report the new selection. The panel is open
 * exactly while entry_ is set.
 */
#include "kit/dropdown/tag_autocomplete_field.h"

#include "core/clock/clock.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "kit/dropdown/search_select_item.h"
#include "kit/focus/focus_node.h"
#include "kit/hover/hover_clear_badge.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/popover/anchored_popover.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "records/json_read.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {
constexpr int kLabelWidth = 72;
constexpr double kTagLabelFontSize = typeStep::kSubtitle;
constexpr int kTagLabelMaxLines = 2;
constexpr int kRowGap = spaceStep::kXsSm;
constexpr int kFieldHeight = 32;
constexpr int kChipGap = spaceStep::kXsPlus;
constexpr QMargins kChipPadding(spaceStep::kSmMd, spaceStep::kXs, spaceStep::kXsSm, spaceStep::kXs);
constexpr int kChipHeight = 30;
constexpr int kChipTextMaxWidth = 200;
constexpr double kChipFontSize = typeStep::kBody;
constexpr double kChipRadius = 8;
constexpr int kOptionsGap = spaceStep::k2xs; // between the field and its options

// A removable tag: its value on one line and a delete badge.
class TagChip : public QWidget {
public:
    TagChip(const QString& value, std::function<void()> onDelete)
    {
        setObjectName(QStringLiteral("tagChip"));
        setFixedHeight(kChipHeight);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(kChipPadding);
        row->setSpacing(kChipGap);
        auto* text = new GeneralText({.text = value, .fontSize = kChipFontSize, .maxLines = 1});
        text->setMaximumWidth(kChipTextMaxWidth);
        text->setObjectName(QStringLiteral("tagValue"));
        row->addWidget(text, 0, Qt::AlignVCenter);
        row->addWidget(new HoverClearBadge(std::move(onDelete)), 0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(themeOf(this).colorScheme().outline, 1));
        p.setBrush(Qt::NoBrush);
        // The 1 px pen is centred on its path, so half a pixel of inset keeps the outline inside
        // the widget: a 30 px high chip is outlined from 0.5 to 29.5.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kChipRadius, kChipRadius);
    }
};

// Rethrows the stored exception to learn its type; anything not derived from std::exception gets a
// fixed text.
QString errorText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

TagAutocompleteField::TagAutocompleteField(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params))
{
    setFixedSize(kWidth, kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kRowGap);
    label_ = new GeneralText({.text = params_.label,
                              .fontSize = kTagLabelFontSize,
                              .maxLines = kTagLabelMaxLines,
                              .overflow = GeneralText::Overflow::ellipsis});
    label_->setFixedWidth(kLabelWidth);
    column->addWidget(label_);

    field_ = new AppTextField({.onChanged = [this](const QString& text) { onEdited(text); }});
    field_->setFixedHeight(kFieldHeight);
    column->addWidget(field_);
    connect(field_->focusNode(), &FocusNode::focusChanged, this, [this](bool focused) {
        if (!focused)
            hideOptions();
    });
    // Escape is taken only while the options are open; otherwise it is reported as ignored, like
    // the other keys.
    field_->focusNode()->setKeyHandler([this](const QKeyEvent& event) {
        if (event.type() == QEvent::KeyPress && event.key() == Qt::Key_Escape && isOptionsOpen()) {
            hideOptions();
            return FocusNode::KeyResult::handled;
        }
        return FocusNode::KeyResult::ignored;
    });

    chipRow_ = new QWidget;
    chipLayout_ = new QHBoxLayout(chipRow_);
    chipLayout_->setContentsMargins(0, 0, 0, 0);
    chipLayout_->setSpacing(kChipGap);
    // The trailing stretch keeps the chips at the left. It stays in the layout for good, and
    // rebuildChips() inserts in front of it.
    chipLayout_->addStretch(1);
    column->addWidget(plainScrollArea(chipRow_, Qt::Horizontal), 1);
}

TagAutocompleteField::~TagAutocompleteField()
{
    // The timer's callback and the panel's callbacks hold a bare `this`, so both must go before
    // the field does. A search already running is covered by the QPointer in runSearch().
    pendingSearch_.cancel();
    hideOptions();
}

QString TagAutocompleteField::selectionJson() const
{
    Json json = Json::object();
    for (const auto& [key, value] : selection_)
        json[key.toStdString()] = jsonText(value);
    return jsonToText(json);
}

QStringList TagAutocompleteField::offeredValues() const
{
    return isOptionsOpen() ? offered_ : QStringList();
}

bool TagAutocompleteField::isOptionsOpen() const
{
    return entry_ != nullptr;
}

QWidget* TagAutocompleteField::optionsPanel() const
{
    return entry_ ? entry_->panel() : nullptr;
}

QList<QWidget*> TagAutocompleteField::chips() const
{
    return chips_;
}

void TagAutocompleteField::onEdited(const QString& text)
{
    // Whatever was under way answers for an older text now.
    pendingSearch_.cancel();
    searches_.supersede();
    // Comes after the superseding, so that clearing the box also silences a running search; its
    // answer would otherwise open the list under an empty box.
    if (text.isEmpty()) {
        hideOptions();
        return;
    }
    // Each edit restarts the wait: with keystrokes at 0, 60 and 90 ms, a single search starts at
    // 190 ms, with the text of the last one.
    pendingSearch_ = Clock::instance().singleShot(kSearchDelayMs, [this, text] { runDetached(runSearch(text)); });
}

// The text is taken by value because the coroutine's frame outlives the timer callback that
// started it.
QCoro::Task<> TagAutocompleteField::runSearch(QString text)
{
    QPointer<TagAutocompleteField> self(this);
    const RequestOrder::Ticket number = searches_.take();
    // A copy of the search lives in this frame, whatever happens to the field.
    const Search search = params_.onSearch;
    if (!search)
        co_return;
    Options found;
    // The exception is kept instead of being handled in the catch block, since the field's
    // existence has to be checked before any of its members are used.
    std::exception_ptr failure;
    try {
        found = co_await search(text);
    } catch (...) {
        failure = std::current_exception();
    }
    // The field may have been destroyed during the await; from there up to this check only locals
    // of the frame may be used.
    if (!self)
        co_return;
    if (failure) {
        // A failed search that is no longer the latest leaves the newer one's options alone, but
        // it is still reported and logged.
        if (self->searches_.isLatest(number))
            hideOptions();
        if (params_.onError)
            params_.onError(kSearchFailed);
        logError(errorText(failure));
        co_return;
    }
    // Stale answers are dropped before options_ changes, so the keys in it belong to the values
    // that were last put on offer.
    if (!self->searches_.isLatest(number))
        co_return;
    options_ = found;
    QStringList values;
    for (const auto& [key, value] : options_)
        values << value;
    showOptions(values);
}

void TagAutocompleteField::showOptions(const QStringList& values)
{
    hideOptions();
    // The answer may come after the focus has left. The focus handler has run by then and would
    // not close a list opened now.
    if (values.isEmpty() || !field_->focusNode()->hasFocus())
        return;
    offered_ = values;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A row carries only its value, as JSON and as text; chooseOption() looks the key up again.
    for (const QString& value : values)
        layout->addWidget(new SearchSelectItem({Json(value.toStdString()), value, nullptr}, QString(), false,
                                               [this, value] { chooseOption(value); }));
    layout->addStretch(1);
    QScrollArea* scroll = plainScrollArea(column);
    // The panel is as high as its rows up to 200 px; beyond that the rows scroll.
    const int height = std::min(int(values.size()) * SearchSelectItem::kHeight, kMaxOptionsHeight);
    const PanelConstraints size {field_->width(), field_->width(), height, height};
    QWidget* card = AnchoredPopover::buildCard(scroll, size, QMargins());
    card->setObjectName(QStringLiteral("tagOptions"));
    const int shadow = AnchoredPopover::kShadowBlur;
    entry_ = AnchoredPanelEntry::show({.anchor = field_,
                                       .panel = card,
                                       .offset = QPoint(0, field_->height() + kOptionsGap),
                                       .height = height,
                                       .onPressOutside = [this] { hideOptions(); },
                                       .decorationMargins = QMargins(shadow, shadow, shadow, shadow)});
}

// Can be called when nothing is open. options_ is kept, so a later chooseOption() can still find
// its key.
void TagAutocompleteField::hideOptions()
{
    if (entry_)
        entry_->remove();
    entry_ = nullptr;
    offered_.clear();
}

void TagAutocompleteField::chooseOption(const QString& value)
{
    QString key;
    // When several options show the same value, the first in the search's order gives the key.
    for (const auto& [optionKey, optionValue] : options_) {
        if (optionValue == value) {
            key = optionKey;
            break;
        }
    }
    hideOptions();
    // The field shows the chosen value, as an autocomplete does; that is no edit.
    field_->controller()->setText(value);
    // Refuses a value that has no key among the options, and any choice once there are three tags,
    // even one already selected. The box keeps the chosen text in either case.
    if (key.isEmpty() || int(selection_.size()) >= kMaxTags) {
        if (params_.onError)
            params_.onError(kChoiceRefused);
        return;
    }
    selection_.insert(key, value);
    rebuildChips();
    // Taken after the change, so the caller's JSON already includes the new tag.
    const QString json = selectionJson();
    if (params_.onAdded)
        params_.onAdded(key, value, json);
    logDebug(QStringLiteral("选中：key:") + key + QStringLiteral(", selection:") + value + QStringLiteral("，json:")
             + json);
}

void TagAutocompleteField::removeTag(const QString& key)
{
    const QString* found = selection_.find(key);
    // An unknown key is passed over without a callback.
    if (!found)
        return;
    // `found` points into selection_, so the value is copied before the entry is removed.
    const QString value = *found;
    selection_.remove(key);
    rebuildChips();
    const QString json = selectionJson();
    if (params_.onRemoved)
        params_.onRemoved(key, value, json);
    logDebug(QStringLiteral("移除：key:") + key + QStringLiteral(", selection:") + value + QStringLiteral("，json:")
             + json);
}

void TagAutocompleteField::rebuildChips()
{
    // Later: this may run inside a chip's own delete button.
    for (QWidget* chip : chips_) {
        // deleteLater() waits for the event loop; until then the old chips must be hidden and out
        // of the layout, or they would stand among the new ones.
        chip->hide();
        chipLayout_->removeWidget(chip);
        chip->deleteLater();
    }
    chips_.clear();
    int index = 0;
    for (const auto& [key, value] : selection_) {
        auto* chip = new TagChip(value, [this, chipKey = key] { removeTag(chipKey); });
        // Counting from 0 keeps the chips in the order of selection_ and ahead of the stretch.
        chipLayout_->insertWidget(index++, chip, 0, Qt::AlignVCenter);
        chips_.append(chip);
    }
}

} // namespace mofan
