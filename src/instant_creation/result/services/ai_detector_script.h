#pragma once
// The automation script of the outside AI-text detector's page: it puts the
// article into the page's editor, starts the scan and leaves the outcome in
// window.gptZeroResult: null while it runs, then {"success": true, "score":
// integer percentage} or {"success": false, "error": message}. The page's
// markup it relies on: the editor ".ql-editor", the scan button ".mt-1" and
// the result ".mr-1", whose text shows the percentage.
//
// The article travels into the script as data, a JSON string literal, so no
// text of it (a backquote, "${", a quote, a tag) can change what the script
// does; in the editor it arrives as the characters it is.
#include "core/api/stream/workflow_event.h"

#include <QList>
#include <QString>

namespace mofan {

// Evaluated in the page, gives the outcome as JSON text ("null" while the
// script runs).
inline const QString kAiDetectorOutcomeScript = QStringLiteral("JSON.stringify(window.gptZeroResult)");

// The errors the script stores when the page is not as expected.
inline const QString kAiDetectorEditorMissing = QStringLiteral("Editor not found");
inline const QString kAiDetectorButtonMissing = QStringLiteral("Scan button not found");
inline const QString kAiDetectorResultMissing = QStringLiteral("Result element not found");

// Every streamed piece of a creation's text, joined in order.
QString aiDetectorText(const QList<TextChunkEvent>& chunks);

// The text as the editor's HTML: split at each blank line ("\n\n"), parts
// empty after trimming dropped, each remaining part escaped for HTML and
// wrapped in "<p>" and "</p>", joined without separator.
QString aiDetectorParagraphs(const QString& text);

// The script: one asynchronous function called at once with the paragraphs;
// it returns "COMPLETED" whatever the outcome.
QString aiDetectorScript(const QString& paragraphs);

} // namespace mofan
