#pragma once
// The search behind the find panel: the literal text (never an expression)
// in the plain text of every block, nested ones too, in document order,
// optionally case-sensitive; a current match that moves forward and back
// with wrap-around and is the editor's selection (without the floating
// toolbar, the keys staying with the panel); replacing the current match or
// every match. When the document changes under the panel (the user types in
// the editor), the matches are found again before they are used.
#include "platform/editor/model/path.h"
#include "records/broadcast.h"

#include <QString>

#include <functional>
#include <vector>

namespace mofan {

class EditorState;
class Node;
class Transaction;

struct SearchMatch {
    Path path;
    // Offsets in the block's plain text, end excluded.
    int start = 0;
    int end = 0;

    bool operator==(const SearchMatch&) const = default;
};

class DocumentSearchService {
public:
    static constexpr const char* kEmptyStatus = "Empty";

    // The state outlives the service.
    explicit DocumentSearchService(EditorState& state);
    ~DocumentSearchService();

    // Finds `text`; "Empty" when it is empty (nothing is searched), else "".
    // The current match keeps its number where the new matches allow.
    QString searchDocument(const QString& text);
    // The next match (the previous one with `backwards`), wrapping around.
    void goToMatch(bool backwards = false);
    // Searches the last text again with the new setting.
    void setCaseSensitive(bool caseSensitive);
    // The current match becomes `replacement` (keeping its formatting) and the
    // search runs again: its number now names the next occurrence. Nothing
    // happens for an empty replacement or without matches.
    void replaceCurrentMatch(const QString& replacement);
    // Every match becomes `replacement`, as one change (one undo step); no
    // matches are left until the next search. Nothing happens for an empty
    // replacement or without matches.
    void replaceEveryMatch(const QString& replacement);

    int matchCount() const { return static_cast<int>(hits_.size()); }
    SearchMatch match(int index) const;
    // Every match, in document order (made when asked).
    std::vector<SearchMatch> matches() const;
    // The current match's place in matches(); -1 while there is none.
    int currentIndex() const { return currentIndex_; }
    const QString& pattern() const { return pattern_; }
    bool caseSensitive() const { return caseSensitive_; }

    // Called after the matches or the current match changed.
    [[nodiscard]] Subscription listen(std::function<void()> onChange);

private:
    // One match: its block's path lies in paths_ at [pathAt, pathAt + pathLength).
    // The blocks' paths are kept once each in one array, so a search with
    // thousands of matches makes no allocation per match.
    struct Hit {
        int pathAt = 0;
        int pathLength = 0;
        int start = 0;
        int end = 0;
    };

    void collectMatches();
    // Finds the matches again, keeps the current number within them, selects
    // the current one (or nothing) and tells the listeners.
    void searchAgainAndSelect();
    // Finds the matches again when the document changed since the last search.
    void refreshIfStale();
    // Applies a replacement, which leaves the matches as they are.
    void applyOwn(Transaction transaction);
    void collectIn(const Node& parent, Qt::CaseSensitivity sensitivity, Path& path);
    void clearMatches();
    void selectCurrent();
    void clearSelection();
    void changed();

    EditorState& state_;
    std::vector<int> paths_;
    std::vector<Hit> hits_;
    int currentIndex_ = 0;
    QString pattern_;
    bool caseSensitive_ = false;
    // The setting the last search ran with.
    bool searchedCaseSensitive_ = false;
    // A transaction not of this service's making came after the last search.
    bool stale_ = false;
    bool applying_ = false;
    Broadcast<bool> changes_;
    Subscription transactions_;
};

} // namespace mofan
