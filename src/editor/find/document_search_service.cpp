/*
 * Finds a literal text in the document's blocks, then steps through, selects and replaces the
 * hits. A search walks the node tree into hits_ and paths_, clamps currentIndex_ to the new count,
 * puts the editor's selection on that hit and tells the listeners. Transactions from elsewhere
 * only set stale_; stepping and replacing call refreshIfStale first, so they do not work with the
 * offsets of an older text. The service's own replacements do not set that flag, so the methods
 * that make them search again or drop the hits themselves.
 */
#include "editor/find/document_search_service.h"

#include "platform/editor/state/editor_scroll_service.h"
#include "platform/editor/state/editor_state.h"

#include <algorithm>

namespace mofan {

namespace {

// The text attributes of the character at `offset` of the block.
Json replacedTextAttributes(const Node& block, int offset)
{
    const auto text = block.delta();
    if (!text)
        return nullptr;
    // One character decides the formatting of the whole replacement: a match whose first letter is
    // bold and whose rest is plain is replaced by text that is bold throughout.
    const Delta piece = text->slice(offset, offset + 1);
    return piece.operations().empty() ? Json() : piece.operations().front().attributes;
}

} // namespace

DocumentSearchService::DocumentSearchService(EditorState& state) : state_(state)
{
    transactions_ = state_.transactionStream().listen([this](const TransactionEvent&) {
        // Only the flag is set here, so typing in the editor does not start a search;
        // refreshIfStale does the work when the matches are next needed.
        if (!applying_)
            stale_ = true;
    });
}

DocumentSearchService::~DocumentSearchService()
{
    // The listener captures this, so it must not stay registered once the service is gone.
    transactions_.cancel();
}

SearchMatch DocumentSearchService::match(int index) const
{
    // The index is not checked: callers keep it from 0 to matchCount() - 1.
    const Hit& hit = hits_[static_cast<std::size_t>(index)];
    // With paths_ holding 0, 2, 1 and a hit with pathAt 1 and pathLength 2, the path is 2, 1.
    const auto first = paths_.begin() + hit.pathAt;
    return {Path(first, first + hit.pathLength), hit.start, hit.end};
}

std::vector<SearchMatch> DocumentSearchService::matches() const
{
    std::vector<SearchMatch> all;
    all.reserve(hits_.size());
    for (int i = 0; i < matchCount(); ++i)
        all.push_back(match(i));
    return all;
}

void DocumentSearchService::clearMatches()
{
    // Both arrays go together, since pathAt in each hit is a position in paths_.
    hits_.clear();
    paths_.clear();
}

Subscription DocumentSearchService::listen(std::function<void()> onChange)
{
    return changes_.listen([onChange = std::move(onChange)](const bool&) {
        if (onChange)
            onChange();
    });
}

void DocumentSearchService::changed()
{
    changes_.emit(true);
}

QString DocumentSearchService::searchDocument(const QString& text)
{
    // setCaseSensitive passes the same text again, so the setting is compared as well; otherwise
    // its change would not count as a new search.
    if (text != pattern_ || caseSensitive_ != searchedCaseSensitive_) {
        // A new search: the old result goes (a caret or range the user had
        // before any search stays).
        if (!pattern_.isEmpty() && !hits_.empty())
            clearSelection();
        clearMatches();
        pattern_ = text;
        searchedCaseSensitive_ = caseSensitive_;
    }
    if (text.isEmpty()) {
        changed();
        return QString::fromLatin1(kEmptyStatus);
    }
    searchAgainAndSelect();
    return {};
}

void DocumentSearchService::applyOwn(Transaction transaction)
{
    // The destructor resets the flag on every way out, also when apply throws; a flag left set
    // would make the listener ignore the user's later edits.
    struct Applying {
        bool& flag;
        explicit Applying(bool& f) : flag(f) { flag = true; }
        ~Applying() { flag = false; }
    } applying(applying_);
    state_.apply(std::move(transaction));
}

void DocumentSearchService::refreshIfStale()
{
    if (!stale_ || pattern_.isEmpty())
        return;
    // Unlike searchAgainAndSelect, this leaves the editor's selection alone. With three matches
    // left, a current index of 5 becomes 2, and -1 becomes 0.
    collectMatches();
    if (hits_.empty())
        currentIndex_ = -1;
    else
        currentIndex_ = std::clamp(currentIndex_, 0, matchCount() - 1);
    changed();
}

void DocumentSearchService::searchAgainAndSelect()
{
    collectMatches();
    if (hits_.empty()) {
        currentIndex_ = -1;
        clearSelection();
    } else {
        currentIndex_ = std::clamp(currentIndex_, 0, matchCount() - 1);
        selectCurrent();
    }
    changed();
}

void DocumentSearchService::collectMatches()
{
    stale_ = false;
    clearMatches();
    Path path;
    collectIn(state_.document().root(), caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive, path);
}

void DocumentSearchService::collectIn(const Node& parent, Qt::CaseSensitivity sensitivity, Path& path)
{
    // The pattern must not be empty here: a length of 0 would find the same place forever.
    // searchDocument, refreshIfStale and the replacing methods return early for an empty pattern.
    const qsizetype length = pattern_.size();
    int index = 0;
    for (const auto& child : parent.children()) {
        path.push_back(index++);
        if (const auto delta = child->delta()) {
            // Most blocks are one run of text: searched in place.
            const auto& ops = delta->operations();
            const QString text = ops.size() == 1 && ops.front().isInsert() ? ops.front().text : delta->toPlainText();
            int pathAt = -1;
            // Each search goes on behind the last hit, so matches do not overlap: "aa" in "aaaa"
            // is found at 0 and 2, not at 1.
            for (qsizetype at = text.indexOf(pattern_, 0, sensitivity); at >= 0;
                 at = text.indexOf(pattern_, at + length, sensitivity)) {
                // The path is stored at the block's first hit, and the later ones share its
                // pathAt. replaceEveryMatch relies on this to tell which hits lie in the same
                // block.
                if (pathAt < 0) {
                    pathAt = static_cast<int>(paths_.size());
                    paths_.insert(paths_.end(), path.begin(), path.end());
                }
                hits_.push_back({pathAt, static_cast<int>(path.size()), static_cast<int>(at),
                                 static_cast<int>(at + length)});
            }
        }
        if (child->childCount() > 0)
            collectIn(*child, sensitivity, path);
        // The whole walk shares one path, so each push needs this pop before the next sibling.
        path.pop_back();
    }
}

void DocumentSearchService::goToMatch(bool backwards)
{
    refreshIfStale();
    const int count = matchCount();
    if (count == 0)
        return;
    int index = 0;
    // With three matches, going back from 0 gives 2 and going forward from 2 gives 0.
    if (backwards)
        index = (currentIndex_ <= 0 ? count : currentIndex_) - 1;
    else
        index = currentIndex_ < count - 1 ? currentIndex_ + 1 : 0;
    currentIndex_ = std::clamp(index, 0, count - 1);
    selectCurrent();
    changed();
}

void DocumentSearchService::setCaseSensitive(bool caseSensitive)
{
    caseSensitive_ = caseSensitive;
    searchDocument(pattern_);
}

void DocumentSearchService::selectCurrent()
{
    if (currentIndex_ < 0 || currentIndex_ >= matchCount())
        return;
    const SearchMatch current = match(currentIndex_);
    // The path has at least one element, because collectIn adds the child's index before it looks
    // at the text. Its first element is the top-level block that holds the match.
    if (EditorScrollService* scroll = state_.scrollService())
        scroll->jumpTo(current.path.front());
    state_.updateSelectionWithReason(Selection{{current.path, current.start}, {current.path, current.end}},
                                     SelectionUpdateReason::searchHighlight,
                                     Json{{selectionExtraInfoDisableToolbar, true},
                                          {selectionExtraInfoDoNotAttachTextService, true}});
}

void DocumentSearchService::clearSelection()
{
    state_.updateSelectionWithReason(std::nullopt, SelectionUpdateReason::searchHighlight,
                                     Json{{selectionExtraInfoDoNotAttachTextService, true}});
}

void DocumentSearchService::replaceCurrentMatch(const QString& replacement)
{
    if (replacement.isEmpty() || pattern_.isEmpty() || !state_.editable())
        return;
    refreshIfStale();
    if (hits_.empty() || currentIndex_ < 0)
        return;
    const SearchMatch current = match(currentIndex_);
    const Node* block = state_.getNodeAtPath(current.path);
    if (!block)
        return;
    Transaction transaction;
    transaction.replaceText(*block, current.start, current.end - current.start, replacement,
                            replacedTextAttributes(*block, current.start));
    applyOwn(std::move(transaction));
    // Offsets behind the replaced text may have moved and applyOwn did not mark them stale, so the
    // search has to run here.
    searchAgainAndSelect();
}

void DocumentSearchService::replaceEveryMatch(const QString& replacement)
{
    if (replacement.isEmpty() || pattern_.isEmpty() || !state_.editable())
        return;
    refreshIfStale();
    if (hits_.empty())
        return;
    // From the last match to the first, so the offsets of the earlier ones
    // (in the same block) still hold when they are replaced.
    Transaction transaction;
    for (int i = matchCount() - 1; i >= 0; --i) {
        const SearchMatch each = match(i);
        const Node* block = state_.getNodeAtPath(each.path);
        if (!block)
            continue;
        transaction.replaceText(*block, each.start, each.end - each.start, replacement,
                                replacedTextAttributes(*block, each.start));
    }
    // The caret after the text that replaced the current match.
    const int current = std::clamp(currentIndex_, 0, matchCount() - 1);
    const SearchMatch at = match(current);
    // Each earlier replacement in the same block moves the caret by shift. Replacing "a" by "xyz"
    // in "a b a b a" with the third match current: it starts at 8, before is 2 and shift is 2, so
    // the caret lands at 8 + 4 + 3 = 15, the end of the new text.
    int before = 0;
    for (int i = 0; i < current; ++i)
        before += hits_[static_cast<std::size_t>(i)].pathAt == hits_[static_cast<std::size_t>(current)].pathAt ? 1 : 0;
    const int shift = static_cast<int>(replacement.size()) - (at.end - at.start);
    transaction.setAfterSelection(
        Selection::collapsed({at.path, at.start + before * shift + static_cast<int>(replacement.size())}));
    applyOwn(std::move(transaction));
    // The old offsets no longer fit the text, and stale_ was not set for this change, so the hits
    // must go.
    clearMatches();
    currentIndex_ = -1;
    changed();
}

} // namespace mofan
