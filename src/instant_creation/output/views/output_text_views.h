#pragma once
// The texts of an AI answer: rendered markdown, plain text and the caption
// of a picture's prompt. The two text views are as tall as their text at
// their width and never scroll themselves: the output around them scrolls.
// Both stay selectable with the pointer.
#include "kit/text/markdown_view.h"

#include <QColor>
#include <QTextBrowser>

#include <optional>

class QLabel;

namespace mofan {

// Laid over the base style of a text view (14 px in the body text colour).
struct OutputTextStyle {
    std::optional<double> fontSize {};
    QColor color {};
    std::optional<double> lineHeight {}; // a factor of the font size
};

// Markdown with the output's style sheet: body text at line height 1.4,
// headings 1 to 5 bold at 22, 20, 18, 16 and 14 px. A link opens in the
// browser when clicked (web addresses only); pictures show as their text.
class MarkdownTextView : public MarkdownView {
    Q_OBJECT
public:
    explicit MarkdownTextView(const QString& text, OutputTextStyle style = {}, QWidget* parent = nullptr);

    // The style sheet for a theme's body text colour.
    static QString styleSheetFor(const QColor& bodyText, const OutputTextStyle& style);

protected:
    void changeEvent(QEvent* event) override;

private:
    QString currentSheet() const;

    OutputTextStyle style_;
    QString sheet_;
};

// The text as it is, selectable.
class PlainTextView : public QTextBrowser {
    Q_OBJECT
public:
    explicit PlainTextView(const QString& text, OutputTextStyle style = {}, QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyStyle();

    OutputTextStyle style_;
};

// The prompt of a generated picture: selectable, 12 px in the small body
// text colour, at the start or centred.
class ImagePromptCaption : public QWidget {
    Q_OBJECT
public:
    ImagePromptCaption(const QString& prompt, Qt::Alignment alignment, QWidget* parent = nullptr);
    QString prompt() const;

private:
    QLabel* label_ = nullptr;
};

} // namespace mofan
