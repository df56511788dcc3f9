#pragma once
// Draws one code block: a dark box as wide as the page, corners rounded,
// holding a column of the language selector and the highlighted code. The
// code is the node's plain text, highlighted with the stored language or
// with the language detected; its own text attributes are not shown. Code
// the highlighter cannot take (a language outside the list, ill-formed text)
// is shown plain and stays editable; the block logs that once.
#include "platform/editor/view/text_block_component.h"

#include <memory>
#include <utility>

namespace mofan {

class CodeLanguageSelector;

class CodeBlockComponent : public TextBlockComponent {
    Q_OBJECT
public:
    static constexpr qreal kBoxRadius = 8;

    CodeBlockComponent(const BlockComponentContext& context, QWidget* parent);
    ~CodeBlockComponent() override;

    void nodeChanged() override;

    QRectF boxRect() const { return rowRect(); }
    CodeLanguageSelector* languageSelector() const { return selector_; }
    // The language the code is highlighted with ("cpp" for "c", the
    // detected one without "language"); empty when shown plain.
    const QString& highlightedLanguage() const { return highlightedLanguage_; }
    // Whether the code is shown without highlighting because the
    // highlighter could not take it.
    bool isShownPlain() const { return shownPlain_; }
    // Selected code is tinted the same on the dark box in both appearances.
    QColor textSelectionColor() const override;
    // The box between its rounded ends.
    QRect opaqueRect() const override;

protected:
    int layoutFor(int width) override;
    int markerWidth() const override { return 0; }
    QMargins textPadding() const override;
    StyledText styledText(const QTextCharFormat& base) const override;
    void updateText(RichTextLayout& layout, const QTextCharFormat& base) const override;
    void paintBackground(QPainter& painter, const QRectF& row) const override;

private:
    void syncSelector();
    // Highlights the node's code over the block's format: the code and its
    // format (shown plain when the highlighter refused it).
    std::pair<QString, QTextCharFormat> highlight(const QTextCharFormat& base) const;
    StyledText styledText(const QString& text, const QTextCharFormat& code) const;

    // The last highlight and its spans, kept so that a keystroke styles
    // only the lines it reached.
    struct Highlighted;

    CodeLanguageSelector* selector_ = nullptr;
    std::unique_ptr<Highlighted> highlighted_;
    mutable QString highlightedLanguage_;
    mutable bool shownPlain_ = false;
    mutable bool parseErrorLogged_ = false;
    // The spans' update the layout shows (0: none of them).
    mutable quint64 laidOutSpans_ = 0;
};

} // namespace mofan
