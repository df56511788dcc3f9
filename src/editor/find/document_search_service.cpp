#include "editor/find/document_search_service.h"

#include "platform/editor/state/editor_scroll_service.h"
#include "platform/editor/state/editor_state.h"

#include <algorithm>

namespace mofan {

namespace {

// The text attributes of the character at `offset` of the block.
Json attributesAt(const Node& block, int offset)
{
    const auto text = block.delta();
    if (!text)
        return nullptr;
    const Delta piece = text->slice(offset, offset + 1);
    return piece.operations().empty() ? Json() : piece.operations().front().attributes;
}

void collectIn(const Node& parent, const QString& pattern, Qt::CaseSensitivity sensitivity, Path& path,
               std::vector<SearchMatch>& out)
{
    int index = 0;
    for (const auto& child : parent.children()) {
        path.push_back(index++);
        if (child->hasDelta()) {
            const QString text = child->plainText();
            for (qsizetype at = text.indexOf(pattern, 0, sensitivity); at >= 0;
                 at = text.indexOf(pattern, at + pattern.size(), sensitivity))
                out.push_back({path, static_cast<int>(at), static_cast<int>(at + pattern.size())});
        }
        if (child->childCount() > 0)
            collectIn(*child, pattern, sensitivity, path, out);
        path.pop_back();
    }
}

} // namespace

DocumentSearchService::DocumentSearchService(EditorState& state) : state_(state) {}

DocumentSearchService::~DocumentSearchService() = default;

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
    if (text != pattern_ || caseSensitive_ != searchedCaseSensitive_) {
        // A new search: the old result goes (a caret or range the user had
        // before any search stays).
        if (!pattern_.isEmpty() && !matches_.empty())
            clearSelection();
        matches_.clear();
        pattern_ = text;
        searchedCaseSensitive_ = caseSensitive_;
    }
    if (text.isEmpty()) {
        changed();
        return QString::fromLatin1(kEmptyStatus);
    }
    collectMatches();
    if (matches_.empty()) {
        currentIndex_ = -1;
        clearSelection();
    } else {
        currentIndex_ = std::clamp(currentIndex_, 0, static_cast<int>(matches_.size()) - 1);
        selectCurrent();
    }
    changed();
    return {};
}

void DocumentSearchService::collectMatches()
{
    matches_.clear();
    Path path;
    collectIn(state_.document().root(), pattern_, caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive, path,
              matches_);
}

void DocumentSearchService::goToMatch(bool backwards)
{
    const int count = static_cast<int>(matches_.size());
    if (count == 0)
        return;
    int index = 0;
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
    if (currentIndex_ < 0 || currentIndex_ >= static_cast<int>(matches_.size()))
        return;
    const SearchMatch& match = matches_[static_cast<std::size_t>(currentIndex_)];
    if (EditorScrollService* scroll = state_.scrollService())
        scroll->jumpTo(match.path.front());
    state_.updateSelectionWithReason(Selection{{match.path, match.start}, {match.path, match.end}},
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
    if (replacement.isEmpty() || pattern_.isEmpty() || matches_.empty() || currentIndex_ < 0
        || !state_.editable())
        return;
    const SearchMatch match = matches_[static_cast<std::size_t>(currentIndex_)];
    const Node* block = state_.getNodeAtPath(match.path);
    if (!block)
        return;
    Transaction transaction;
    transaction.replaceText(*block, match.start, match.end - match.start, replacement,
                            attributesAt(*block, match.start));
    state_.apply(std::move(transaction));
    collectMatches();
    if (matches_.empty()) {
        currentIndex_ = -1;
        clearSelection();
    } else {
        currentIndex_ = std::clamp(currentIndex_, 0, static_cast<int>(matches_.size()) - 1);
        selectCurrent();
    }
    changed();
}

void DocumentSearchService::replaceEveryMatch(const QString& replacement)
{
    if (replacement.isEmpty() || pattern_.isEmpty() || matches_.empty() || !state_.editable())
        return;
    // From the last match to the first, so the offsets of the earlier ones
    // (in the same block) still hold when they are replaced.
    Transaction transaction;
    for (auto match = matches_.rbegin(); match != matches_.rend(); ++match) {
        const Node* block = state_.getNodeAtPath(match->path);
        if (!block)
            continue;
        transaction.replaceText(*block, match->start, match->end - match->start, replacement,
                                attributesAt(*block, match->start));
    }
    // The caret after the text that replaced the current match.
    const int current = std::clamp(currentIndex_, 0, static_cast<int>(matches_.size()) - 1);
    const SearchMatch& at = matches_[static_cast<std::size_t>(current)];
    int before = 0;
    for (int i = 0; i < current; ++i)
        before += matches_[static_cast<std::size_t>(i)].path == at.path ? 1 : 0;
    const int shift = static_cast<int>(replacement.size()) - (at.end - at.start);
    transaction.setAfterSelection(
        Selection::collapsed({at.path, at.start + before * shift + static_cast<int>(replacement.size())}));
    state_.apply(std::move(transaction));
    matches_.clear();
    currentIndex_ = -1;
    changed();
}

} // namespace mofan
