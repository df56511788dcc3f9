#pragma once
// Pieces the AI assistant block's processing and result views share: the
// header's title and operation badge, the reasoning section with its bar, an
// answer text that grows piece by piece at a cost per piece that does not
// grow with the answer, and the trimming of an answer that is still arriving.
#include "ai_editing/shared/thinking_text.h"
#include "records/json_fwd.h"

#include <QColor>
#include <QScrollArea>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QTextLayout;

namespace mofan {

class GeneralText;
class SelectableText;
class SvgIcon;

// "<label of the operation> - <inputText>": the operation's label, else the
// block's title, else "AI助手"; " - " and the prompt only when there is one.
QString aiNodeViewTitle(const Json& attributes);

// A square of `size` in the operation's colour at 80 % with its icon in
// white; a block without a named operation gets a sparkle on `fallback`.
class AiOperationBadge : public QWidget {
    Q_OBJECT
public:
    AiOperationBadge(const Json& attributes, QColor fallback, QWidget* parent = nullptr);
    QColor fill() const { return fill_; }
    void setFallback(QColor fallback);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool named_ = false;
    QColor fill_;
};

// A lightbulb and a label in the reasoning highlight colour, below them the
// reasoning in the secondary text colour with a bar in the highlight colour
// on its left. Selectable in the result view, plain while it streams.
class AiReasoningSection : public QWidget {
    Q_OBJECT
public:
    AiReasoningSection(const QString& label, bool selectable, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    QString label() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyTheme();

    QString text_;
    SvgIcon* icon_ = nullptr;
    GeneralText* label_ = nullptr;
    QLabel* body_ = nullptr;
};

// The answer of a streaming run as it will be shown: leading and trailing
// white space dropped and runs of three or more line feeds made two, fed in
// pieces. What it gives back for a piece is final; white space is held back
// until something follows it.
class AiAnswerTrimmer {
public:
    // The part of `piece` (continuing what was fed before) that can be shown.
    QString feed(QStringView piece);
    // What `piece` would add after what was fed, without keeping it.
    QString preview(QStringView piece) const;

private:
    bool started_ = false;
    QString held_;
};

// Plain text laid out one paragraph (line) at a time: appending lays out only
// the last paragraph again and painting draws only the paragraphs in view,
// each kept as a picture while it is near the view, so a long answer that
// grows by pieces costs each piece its own size.
class AiStreamedText : public QWidget {
    Q_OBJECT
public:
    explicit AiStreamedText(QWidget* parent = nullptr);
    ~AiStreamedText() override;

    void append(QStringView text);
    // Keeps the first `length` characters.
    void truncate(qsizetype length);
    void clear() { truncate(0); }
    qsizetype length() const { return length_; }
    QString text() const;
    void setTextColor(const QColor& color);
    // Paragraphs laid out since creation: what the changes cost.
    qsizetype paragraphsLaidOut() const { return paragraphsLaidOut_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Paragraph;
    void markDirty(std::size_t index);
    void layoutTo(int width) const;
    void dropPictures();

    mutable std::vector<std::unique_ptr<Paragraph>> paragraphs_;
    mutable int laidWidth_ = -1;
    mutable std::size_t firstDirty_ = 0;
    mutable int totalHeight_ = 0;
    mutable qsizetype paragraphsLaidOut_ = 0;
    // The paragraphs holding a picture.
    std::vector<std::size_t> pictured_;
    qsizetype length_ = 0;
    QColor color_;
};

// The answer of a streaming run as it arrives, on an AiStreamedText: each
// piece is split from the reasoning and trimmed, and only what the piece
// settled is laid out again; what may still become a reasoning opening is
// shown provisionally until the next piece.
class AiAnswerFeed {
public:
    AiAnswerFeed();
    ~AiAnswerFeed();

    // Adds the piece (it may be empty) and shows the answer on `view`, which
    // holds nothing else.
    void append(QStringView piece, AiStreamedText& view);
    // Starts over with an empty answer.
    void reset(AiStreamedText& view);
    Nullable<QString> thinking() const { return splitter_.thinking(); }

private:
    StreamingThinkingSplitter splitter_;
    std::unique_ptr<AiAnswerTrimmer> trimmer_;
    qsizetype settledFed_ = 0;
    qsizetype shownSettled_ = 0;
};

// A scroll area as tall as its content at its width, up to its maximum
// height, scrolling beyond it: the views' text areas take the room their
// text needs and no more.
class AiFittedScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit AiFittedScrollArea(QWidget* content, QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace mofan
