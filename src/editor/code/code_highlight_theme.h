#pragma once
// The code block's highlighting theme, the same in the light and the dark
// appearance (its colours are the editor palette's), and the styled text made
// from a highlight result.
#include "platform/editor/view/styled_text.h"

#include <QColor>
#include <QString>

#include <optional>
#include <stdexcept>

namespace mofan {

struct HighlightResult;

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

} // namespace mofan
