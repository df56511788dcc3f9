#pragma once
// The code block's highlighting theme, the same in the light and the dark
// appearance (its colours are the editor palette's), and the styled text made
// from a highlight result.
#include "platform/editor/view/styled_text.h"

#include <QColor>
#include <QString>

#include <QHash>

#include <optional>
#include <stdexcept>
#include <vector>

namespace mofan {

struct HighlightResult;
class HighlightedLines;

struct CodeHighlightStyle {
    QColor color;
    bool bold = false;
    bool italic = false;

    bool operator==(const CodeHighlightStyle&) const = default;
};

// The style of a class; a dotted class ("title.function") falls back to its
// first part. Nothing for a class without a style.
std::optional<CodeHighlightStyle> codeHighlightStyle(const QString& className);

// A highlight result the code block cannot show: no pieces, or a group
// without a class.
class CodeBlockParseError : public std::runtime_error {
public:
    CodeBlockParseError() : std::runtime_error("Code block parse error.") {}
};

// The result as styled text over `base`: a piece takes its class's style; a
// group's style lies under its children's, so nested styles combine.
StyledText codeBlockTextSpans(const HighlightResult& result, const QTextCharFormat& base);

// The ranges of codeBlockTextSpans() for a text highlighted line by line,
// kept chunk by chunk: an update styles only the chunks the highlighter made
// anew. Equal chains of classes keep one format between updates, so the
// layout tells unchanged ranges by their shared format at once.
class CodeBlockSpans {
public:
    // Throws CodeBlockParseError as codeBlockTextSpans() does, and then
    // starts afresh at the next update.
    void update(const HighlightedLines& lines, const QTextCharFormat& base);
    QList<QTextLayout::FormatRange> formats() const;

    // What the last update styled anew: `count` chunks from `firstChunk`,
    // holding the text [from, to) (every other range is as it was, moved
    // by what the text grew); nothing when it styled everything anew.
    struct Change {
        int from = 0;
        int to = 0;
        size_t firstChunk = 0;
        size_t count = 0;
    };
    const std::optional<Change>& lastChange() const { return lastChange_; }
    // The ranges of `count` chunks from `first`, joined where a chunk goes
    // on with the range before it inside them.
    QList<QTextLayout::FormatRange> formats(size_t first, size_t count) const;
    // One more at every update.
    quint64 updates() const { return updates_; }

private:
    void styleChunk(const HighlightedLines& lines, size_t chunk, QList<QTextLayout::FormatRange>& ranges);

    QTextCharFormat base_;
    QHash<QString, QTextCharFormat> formats_;
    // Each chunk's ranges, from its start, and its start.
    std::vector<QList<QTextLayout::FormatRange>> chunks_;
    std::vector<qsizetype> starts_;
    quint64 updates_ = 0;
    bool valid_ = false;
    std::optional<Change> lastChange_;
};

} // namespace mofan
