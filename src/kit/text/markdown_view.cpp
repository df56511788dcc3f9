#include "kit/text/markdown_view.h"

#include "core/libraries/markdown_parser.h"
#include "kit/links/open_link.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QFutureWatcher>
#include <QImage>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTimerEvent>
#include <QUrl>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <vector>

namespace mofan {

namespace {

// The document of a markdown view: every resource it is asked for is absent,
// so no picture, style sheet or file named in the text is ever read.
class MarkdownViewDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Walks md4c's events into HTML for Qt's rich text.
class MarkdownViewHtmlWriter {
public:
    explicit MarkdownViewHtmlWriter(QByteArray& out)
        : out_(out)
    {
    }

    static int enterBlock(MD_BLOCKTYPE type, void* detail, void* self)
    {
        static_cast<MarkdownViewHtmlWriter*>(self)->enter(type, detail);
        return 0;
    }
    static int leaveBlock(MD_BLOCKTYPE type, void* detail, void* self)
    {
        static_cast<MarkdownViewHtmlWriter*>(self)->leave(type, detail);
        return 0;
    }
    static int enterSpan(MD_SPANTYPE type, void* detail, void* self)
    {
        static_cast<MarkdownViewHtmlWriter*>(self)->enterSpan(type, detail);
        return 0;
    }
    static int leaveSpan(MD_SPANTYPE type, void* detail, void* self)
    {
        static_cast<MarkdownViewHtmlWriter*>(self)->leaveSpan(type);
        return 0;
    }
    static int text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self)
    {
        static_cast<MarkdownViewHtmlWriter*>(self)->writeText(type, text, size);
        return 0;
    }

private:
    void enter(MD_BLOCKTYPE type, void* detail)
    {
        switch (type) {
        case MD_BLOCK_DOC:
            break;
        case MD_BLOCK_QUOTE:
            out_ += "<table class=\"md-quote\" width=\"100%\" cellspacing=\"0\"><tr><td class=\"md-quote\">";
            break;
        case MD_BLOCK_UL:
            out_ += "<ul>";
            break;
        case MD_BLOCK_OL: {
            const auto* ol = static_cast<const MD_BLOCK_OL_DETAIL*>(detail);
            out_ += "<ol start=\"" + QByteArray::number(ol->start) + "\">";
            break;
        }
        case MD_BLOCK_LI: {
            const auto* li = static_cast<const MD_BLOCK_LI_DETAIL*>(detail);
            out_ += "<li>";
            if (li->is_task)
                out_ += (li->task_mark == ' ') ? "\xE2\x98\x90 " : "\xE2\x98\x91 "; // ☐ / ☑
            break;
        }
        case MD_BLOCK_HR:
            out_ += "<hr />";
            break;
        case MD_BLOCK_H: {
            const auto* h = static_cast<const MD_BLOCK_H_DETAIL*>(detail);
            out_ += "<h" + QByteArray::number(h->level) + '>';
            break;
        }
        case MD_BLOCK_CODE:
            out_ += "<table class=\"md-code\" width=\"100%\" cellspacing=\"0\"><tr><td class=\"md-code\"><pre><code>";
            break;
        case MD_BLOCK_HTML:
            out_ += "<p>";
            break;
        case MD_BLOCK_P:
            out_ += "<p>";
            break;
        case MD_BLOCK_TABLE:
            out_ += "<table class=\"md-table\" cellspacing=\"0\">";
            break;
        case MD_BLOCK_THEAD:
        case MD_BLOCK_TBODY:
            break;
        case MD_BLOCK_TR:
            out_ += "<tr>";
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD: {
            const auto* cell = static_cast<const MD_BLOCK_TD_DETAIL*>(detail);
            out_ += type == MD_BLOCK_TH ? "<th" : "<td";
            if (cell->align == MD_ALIGN_CENTER)
                out_ += " align=\"center\"";
            else if (cell->align == MD_ALIGN_RIGHT)
                out_ += " align=\"right\"";
            else if (type == MD_BLOCK_TH)
                out_ += " align=\"left\"";
            out_ += '>';
            break;
        }
        }
    }

    void leave(MD_BLOCKTYPE type, void* detail)
    {
        switch (type) {
        case MD_BLOCK_DOC:
        case MD_BLOCK_HR:
        case MD_BLOCK_THEAD:
        case MD_BLOCK_TBODY:
            break;
        case MD_BLOCK_QUOTE:
            out_ += "</td></tr></table>";
            break;
        case MD_BLOCK_UL:
            out_ += "</ul>";
            break;
        case MD_BLOCK_OL:
            out_ += "</ol>";
            break;
        case MD_BLOCK_LI:
            out_ += "</li>";
            break;
        case MD_BLOCK_H:
            out_ += "</h" + QByteArray::number(static_cast<const MD_BLOCK_H_DETAIL*>(detail)->level) + '>';
            break;
        case MD_BLOCK_CODE:
            // md4c ends every code line with "\n"; the last one would show as
            // an empty line in the box.
            if (out_.endsWith('\n'))
                out_.chop(1);
            out_ += "</code></pre></td></tr></table>";
            break;
        case MD_BLOCK_HTML:
        case MD_BLOCK_P:
            out_ += "</p>";
            break;
        case MD_BLOCK_TABLE:
            out_ += "</table>";
            break;
        case MD_BLOCK_TR:
            out_ += "</tr>";
            break;
        case MD_BLOCK_TH:
            out_ += "</th>";
            break;
        case MD_BLOCK_TD:
            out_ += "</td>";
            break;
        }
    }

    void enterSpan(MD_SPANTYPE type, void* detail)
    {
        if (imageDepth_ > 0) {
            // Inside a picture only its description is written.
            if (type == MD_SPAN_IMG)
                ++imageDepth_;
            return;
        }
        switch (type) {
        case MD_SPAN_EM:
            out_ += "<em>";
            break;
        case MD_SPAN_STRONG:
            out_ += "<strong>";
            break;
        case MD_SPAN_A: {
            const auto* a = static_cast<const MD_SPAN_A_DETAIL*>(detail);
            out_ += "<a href=\"";
            escape(a->href.text, a->href.size, true);
            out_ += "\">";
            break;
        }
        case MD_SPAN_IMG:
            ++imageDepth_;
            break;
        case MD_SPAN_CODE:
            out_ += "<code>";
            break;
        case MD_SPAN_DEL:
            out_ += "<s>";
            break;
        case MD_SPAN_U:
            out_ += "<u>";
            break;
        default:
            break;
        }
    }

    void leaveSpan(MD_SPANTYPE type)
    {
        if (imageDepth_ > 0) {
            if (type == MD_SPAN_IMG)
                --imageDepth_;
            return;
        }
        switch (type) {
        case MD_SPAN_EM:
            out_ += "</em>";
            break;
        case MD_SPAN_STRONG:
            out_ += "</strong>";
            break;
        case MD_SPAN_A:
            out_ += "</a>";
            break;
        case MD_SPAN_CODE:
            out_ += "</code>";
            break;
        case MD_SPAN_DEL:
            out_ += "</s>";
            break;
        case MD_SPAN_U:
            out_ += "</u>";
            break;
        default:
            break;
        }
    }

    void writeText(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size)
    {
        switch (type) {
        case MD_TEXT_NULLCHAR:
            out_ += "\xEF\xBF\xBD"; // U+FFFD
            break;
        case MD_TEXT_BR:
            out_ += imageDepth_ > 0 ? " " : "<br />";
            break;
        case MD_TEXT_SOFTBR:
            out_ += imageDepth_ > 0 ? " " : "\n";
            break;
        case MD_TEXT_ENTITY:
            // An entity as md4c found it ("&amp;", "&#20013;"): the rich-text
            // reader decodes it.
            out_.append(text, qsizetype(size));
            break;
        default:
            escape(text, size, false);
            break;
        }
    }

    void escape(const MD_CHAR* text, MD_SIZE size, bool attribute)
    {
        const MD_CHAR* end = text + size;
        const MD_CHAR* run = text;
        for (const MD_CHAR* p = text; p < end; ++p) {
            const char* replacement = nullptr;
            switch (*p) {
            case '&':
                replacement = "&amp;";
                break;
            case '<':
                replacement = "&lt;";
                break;
            case '>':
                replacement = "&gt;";
                break;
            case '"':
                replacement = attribute ? "&quot;" : nullptr;
                break;
            default:
                break;
            }
            if (!replacement)
                continue;
            out_.append(run, p - run);
            out_ += replacement;
            run = p + 1;
        }
        out_.append(run, end - run);
    }

    QByteArray& out_;
    int imageDepth_ = 0;
};

} // namespace

QString markdownToViewHtml(const QString& markdown)
{
    const QByteArray utf8 = markdown.toUtf8();
    QByteArray html;
    html.reserve(utf8.size() + utf8.size() / 4 + 64);
    MarkdownViewHtmlWriter writer(html);
    MD_PARSER parser {};
    parser.abi_version = 0;
    parser.flags = MD_DIALECT_GITHUB | MD_FLAG_NOHTML;
    parser.enter_block = &MarkdownViewHtmlWriter::enterBlock;
    parser.leave_block = &MarkdownViewHtmlWriter::leaveBlock;
    parser.enter_span = &MarkdownViewHtmlWriter::enterSpan;
    parser.leave_span = &MarkdownViewHtmlWriter::leaveSpan;
    parser.text = &MarkdownViewHtmlWriter::text;
    parseMarkdown(utf8.constData(), MD_SIZE(utf8.size()), &parser, &writer);
    return QString::fromUtf8(html);
}

namespace {

// A fence opener or closer ("```", "~~~", indented at most three blanks): its
// character, else none.
QChar markdownViewFence(QStringView line)
{
    int indent = 0;
    while (indent < line.size() && indent < 4 && line[indent] == u' ')
        ++indent;
    if (indent > 3 || line.size() - indent < 3)
        return {};
    const QChar c = line[indent];
    if ((c == u'`' || c == u'~') && line[indent + 1] == c && line[indent + 2] == c)
        return c;
    return {};
}

bool markdownViewBlank(QStringView line)
{
    for (QChar c : line)
        if (c != u' ' && c != u'\t' && c != u'\r')
            return false;
    return true;
}

} // namespace

qsizetype markdownViewPartEnd(const QString& markdown, qsizetype from, qsizetype partLength)
{
    QChar fence;
    const qsizetype size = markdown.size();
    qsizetype pos = from;
    while (pos < size) {
        qsizetype end = markdown.indexOf(u'\n', pos);
        const qsizetype next = end < 0 ? size : end + 1;
        if (end < 0)
            end = size;
        const QStringView line(markdown.constData() + pos, end - pos);
        if (!fence.isNull()) {
            if (markdownViewFence(line) == fence)
                fence = QChar();
        } else if (const QChar opened = markdownViewFence(line); !opened.isNull()) {
            fence = opened;
        } else if (next - from >= partLength && next < size && markdownViewBlank(line)) {
            // Cut only before a line that starts a new block flush left.
            const QChar first = markdown.at(next);
            if (first != u' ' && first != u'\t' && first != u'\n' && first != u'\r')
                return next;
        }
        pos = next;
    }
    return size;
}

QString markdownViewReferences(const QString& markdown)
{
    QString references;
    qsizetype at = markdown.indexOf(QStringLiteral("]:"));
    while (at >= 0) {
        const qsizetype lineStart = markdown.lastIndexOf(u'\n', at) + 1;
        qsizetype lineEnd = markdown.indexOf(u'\n', at);
        if (lineEnd < 0)
            lineEnd = markdown.size();
        int indent = 0;
        while (lineStart + indent < at && indent < 4 && markdown.at(lineStart + indent) == u' ')
            ++indent;
        if (indent <= 3 && markdown.at(lineStart + indent) == u'[' && at > lineStart + indent + 1) {
            references += QStringView(markdown).mid(lineStart, lineEnd - lineStart);
            references += u'\n';
        }
        at = markdown.indexOf(QStringLiteral("]:"), lineEnd);
    }
    return references;
}

QStringList markdownViewParts(const QString& markdown, qsizetype partLength)
{
    QStringList parts;
    qsizetype from = 0;
    do {
        const qsizetype end = markdownViewPartEnd(markdown, from, partLength);
        parts << markdown.mid(from, end - from);
        from = end;
    } while (from < markdown.size());
    return parts;
}

namespace {

void keepStyleSheetHeadingSizes(QTextDocument* document, int fromPosition)
{
    // The rich-text reader gives every heading its own size step as well; where
    // the style sheet sets a pixel size, that size is the one drawn.
    for (QTextBlock block = document->findBlock(fromPosition); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0)
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(QTextFormat::FontPixelSize)
                || !format.hasProperty(QTextFormat::FontSizeAdjustment))
                continue;
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

// What a worker renders a part with: copies, so it reads nothing the UI
// thread may change meanwhile.
struct MarkdownViewPartSettings {
    QString styleSheet;
    QFont font;
    QString references;
};

// A part rendered off the UI thread, and how its first block is formatted,
// which a fragment put in after a block of the document leaves out.
struct MarkdownViewPart {
    QTextDocumentFragment fragment;
    QTextBlockFormat firstBlockFormat;
    QTextCharFormat firstCharFormat;
    // Neither in a list nor in a table, whose formats the fragment keeps.
    bool firstBlockPlain = false;
};

// One part on a worker thread, as HTML is put in the view's document at a place.
MarkdownViewPart renderMarkdownViewPart(const MarkdownViewPartSettings& settings, const QString& part)
{
    MarkdownViewDocument styles;
    styles.setDefaultStyleSheet(settings.styleSheet);
    styles.setDefaultFont(settings.font);
    MarkdownViewPart rendered;
    rendered.fragment = QTextDocumentFragment::fromHtml(
        markdownToViewHtml(settings.references.isEmpty() ? part : part + u'\n' + settings.references), &styles);
    // Reading a fragment makes the lists and tables it holds on first use, as
    // children of its own document: read once here, on that document's thread,
    // into an empty document, which gives its first block as it stands alone.
    MarkdownViewDocument alone;
    alone.setDefaultStyleSheet(settings.styleSheet);
    QTextCursor(&alone).insertFragment(rendered.fragment);
    const QTextBlock first = alone.begin();
    rendered.firstBlockFormat = first.blockFormat();
    rendered.firstCharFormat = first.charFormat();
    rendered.firstBlockPlain = !first.textList() && QTextCursor(first).currentFrame() == alone.rootFrame();
    return rendered;
}

} // namespace

// The build of a long text on worker threads, at most one per view: a text
// set while one runs is built once that one ends, so a text that grows piece
// by piece never has more than one build of it going.
class MarkdownViewBuild {
public:
    QFuture<MarkdownViewPart> parts;
    QFutureWatcher<MarkdownViewPart> watcher;
    // The text the running build is of.
    quint64 content = 0;
    // The current text waits for the running build to end.
    bool wanted = false;
};

MarkdownView::MarkdownView(const QString& markdown, const QString& styleSheet, QWidget* parent)
    : QTextBrowser(parent)
{
    setDocument(new MarkdownViewDocument(this));
    // Links open on a click only, never by following them inside the view
    // or from the keyboard.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    setUndoRedoEnabled(false);
    connect(this, &QTextBrowser::anchorClicked, this, &MarkdownView::openClickedLink);
    setContent(markdown, styleSheet);
}

MarkdownView::~MarkdownView()
{
    // Parts not yet started are dropped; the running ones finish unread.
    if (build_)
        build_->parts.cancel();
}

void MarkdownView::setContent(const QString& markdown, const QString& styleSheet)
{
    ++contentCount_;
    releaseLayoutTimer();
    if (build_) {
        // The parts of an older text not yet started are dropped.
        build_->parts.cancel();
        build_->wanted = false;
    }
    forgetKeptGlyphs();
    markdown_ = markdown;
    document()->setDefaultStyleSheet(styleSheet);
    references_ = markdownViewReferences(markdown);
    // The first part small enough to show at once; the rest follows.
    const qsizetype end = markdownViewPartEnd(markdown, 0, kFirstPartLength);
    nextOffset_ = end;
    QString first = markdown.left(end);
    if (!references_.isEmpty())
        first += u'\n' + references_;
    // A change made while Qt lays a text out on its timer leaves the rest of
    // it never laid out (the view as tall as the part before): the text and
    // the fix of its headings go in with no page size, which lays nothing
    // out, and the whole is laid out from the start once the size is back.
    QTextDocument* doc = document();
    const QSizeF pageSize = doc->pageSize();
    doc->setPageSize(QSizeF(0, 0));
    setHtml(markdownToViewHtml(first));
    QTextCursor edit(doc);
    edit.beginEditBlock();
    keepStyleSheetHeadingSizes(doc, 0);
    edit.endEditBlock();
    doc->setPageSize(pageSize);
    // Setting the text keeps the caret in sight, which in a view not yet
    // sized scrolls it down a little: a new text starts at its top.
    verticalScrollBar()->setValue(0);
    partsWaitForPaint_ = false;
    if (isComplete())
        Q_EMIT completed();
    else if (window()->isVisible())
        // Started now, the text would be put in before the start is painted.
        partsWaitForPaint_ = true;
    else
        buildWholeText();
}

void MarkdownView::paintEvent(QPaintEvent* event)
{
    keepGlyphsOfBlocksIn(event->rect());
    QTextBrowser::paintEvent(event);
    if (partsWaitForPaint_) {
        partsWaitForPaint_ = false;
        scheduleForThisText(&MarkdownView::buildWholeText);
    }
}

void MarkdownView::hideEvent(QHideEvent* event)
{
    releaseKeptGlyphs();
    QTextBrowser::hideEvent(event);
}

void MarkdownView::keepGlyphsOfBlocksIn(const QRect& viewportArea)
{
    // Qt shapes a block's text again at every draw and lets the glyphs go
    // after it, unless its layout keeps them: the blocks about to be drawn
    // keep theirs from this draw on.
    const QTextDocument* doc = document();
    if (doc->pageSize().isNull())
        return;
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const QRectF area = QRectF(viewportArea).translated(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int from = layout->hitTest(area.topLeft(), Qt::FuzzyHit);
    std::vector<QTextBlock> fresh;
    qsizetype freshCharacters = 0;
    for (QTextBlock block = from < 0 ? doc->begin() : doc->findBlock(from); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        if (rect.top() > area.bottom())
            break;
        if (rect.bottom() < area.top() || block.length() > kLongestKeptBlock || block.layout()->cacheEnabled())
            continue;
        fresh.push_back(block);
        freshCharacters += block.length();
    }
    if (fresh.empty())
        return;
    if (keptCharacters_ + freshCharacters > kKeptGlyphCharacters)
        releaseKeptGlyphs();
    for (const QTextBlock& block : fresh) {
        if (keptCharacters_ + block.length() > kKeptGlyphCharacters)
            break;
        block.layout()->setCacheEnabled(true);
        keptBlocks_.push_back(block.blockNumber());
        keptCharacters_ += block.length();
    }
}

void MarkdownView::releaseKeptGlyphs()
{
    if (keptBlocks_.empty())
        return;
    // A layout that keeps nothing lets its glyphs go at the end of a draw:
    // one clipped above its first line draws nothing and does just that.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    const QTextDocument* doc = document();
    for (const int number : keptBlocks_) {
        const QTextBlock block = doc->findBlockByNumber(number);
        if (!block.isValid())
            continue;
        QTextLayout* text = block.layout();
        text->setCacheEnabled(false);
        if (text->lineCount() > 0)
            text->draw(&painter, -text->position(), {}, QRectF(0, text->lineAt(0).y() - 2, 1, 1));
    }
    forgetKeptGlyphs();
}

void MarkdownView::forgetKeptGlyphs()
{
    // The blocks go with the text they belong to, and their glyphs with them.
    keptBlocks_.clear();
    keptCharacters_ = 0;
}

void MarkdownView::scheduleForThisText(void (MarkdownView::*step)())
{
    // On a later turn, and only while the text is still the one shown now.
    QPointer<MarkdownView> self(this);
    const quint64 content = contentCount_;
    QMetaObject::invokeMethod(
        this,
        [self, content, step] {
            if (self && self->contentCount_ == content)
                (self.data()->*step)();
        },
        Qt::QueuedConnection);
}

void MarkdownView::buildWholeText()
{
    if (!build_) {
        build_ = std::make_unique<MarkdownViewBuild>();
        connect(&build_->watcher, &QFutureWatcherBase::finished, this, [this] {
            if (build_->content == contentCount_ && build_->parts.isFinished() && !build_->parts.isCanceled())
                takeWholeText();
            else if (build_->wanted)
                buildWholeText();
        });
    }
    if (build_->parts.isRunning()) {
        // The build of an older text finishes unread first.
        build_->wanted = true;
        return;
    }
    build_->wanted = false;
    build_->content = contentCount_;
    // The start again too: the document is then emptied and filled in one
    // edit, which is laid out a step at a time rather than all at once.
    MarkdownViewPartSettings settings {document()->defaultStyleSheet(), document()->defaultFont(), references_};
    build_->parts = QtConcurrent::mapped(markdownViewParts(markdown_, kLaterPartLength),
                                         [settings](const QString& part) { return renderMarkdownViewPart(settings, part); });
    build_->watcher.setFuture(build_->parts);
}

void MarkdownView::takeWholeText()
{
    const QList<MarkdownViewPart> parts = build_->parts.results();
    QTextDocument* doc = document();
    // Where the reader is in the start shown: the start is the same text in
    // the whole one, so the same places hold.
    const QTextCursor shown = textCursor();
    const int anchor = shown.anchor();
    const int position = shown.position();
    const int shownEnd = doc->characterCount() - 1;
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    const QTextFrameFormat rootFormat = doc->rootFrame()->frameFormat();

    // The view's cursor is out of the document while the text goes in: moved
    // along with it, its old place would be found (laid out) at the end.
    setTextCursor(QTextCursor());
    forgetKeptGlyphs();
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    doc->clear();
    if (doc->rootFrame()->frameFormat() != rootFormat)
        doc->rootFrame()->setFrameFormat(rootFormat);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const MarkdownViewPart& part = parts[i];
        cursor.movePosition(QTextCursor::End);
        // A fresh block with no formats of its own, so the part's first block
        // does not run on in the last one.
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        const int from = cursor.position();
        cursor.insertFragment(part.fragment);
        QTextBlock fresh = doc->findBlock(from);
        if (part.firstBlockPlain) {
            QTextCursor first(fresh);
            first.setBlockFormat(part.firstBlockFormat);
            first.setBlockCharFormat(part.firstCharFormat);
        }
        // A part that starts with a list, a table or a rule leaves the fresh
        // block empty in front of it: it goes, the block before keeping its
        // format (a rule is an empty block too, but a formatted one).
        if (i > 0 && fresh.length() == 1 && !fresh.textList() && fresh.next().isValid()
            && fresh.blockFormat().properties().isEmpty()) {
            QTextCursor empty(fresh);
            if (!empty.currentTable())
                empty.deletePreviousChar();
        }
    }
    // Inside the edit, so the document is laid out once for it.
    keepStyleSheetHeadingSizes(doc, 0);
    cursor.endEditBlock();
    nextOffset_ = markdown_.size();

    const int last = doc->characterCount() - 1;
    QTextCursor selection(doc);
    selection.setPosition(std::min(anchor, last));
    selection.setPosition(std::min(position, last), QTextCursor::KeepAnchor);
    setTextCursor(selection);
    if (vertical != 0 || horizontal != 0) {
        // Laid out as far as the start reached, so the scroll bars reach as far.
        doc->documentLayout()->blockBoundingRect(doc->findBlock(std::min(shownEnd, last)));
        verticalScrollBar()->setValue(vertical);
        horizontalScrollBar()->setValue(horizontal);
    } else {
        verticalScrollBar()->setValue(0);
    }
    // Qt goes on laying the text out on a timer of its own, in steps that
    // double each time up to a fifth of a megabyte, the last ones holding the
    // view up for half a second: that timer is held back, and the layout goes
    // on in parts of one size through the layout's own way on.
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    if (const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        for (const QAbstractEventDispatcher::TimerInfo& timer : dispatcher->registeredTimers(layout))
            if (timer.interval == 10)
                heldLayoutTimer_ = timer.timerId;
    if (heldLayoutTimer_ != 0)
        layout->installEventFilter(this);
    layoutOffset_ = shownEnd;
    layoutWidth_ = doc->pageSize().width();
    scheduleForThisText(&MarkdownView::layOutNextStep);
    Q_EMIT completed();
}

void MarkdownView::layOutNextStep()
{
    QTextDocument* doc = document();
    if (doc->lastBlock().layout()->lineCount() > 0) {
        releaseLayoutTimer();
        return;
    }
    // A new width lays the text out again from its start.
    if (doc->pageSize().width() != layoutWidth_) {
        layoutWidth_ = doc->pageSize().width();
        layoutOffset_ = 0;
    }
    layoutOffset_ = std::min(doc->characterCount() - 1, layoutOffset_ + int(kLaterPartLength) / 2);
    // Asking where a block is lays the text out as far as it.
    doc->documentLayout()->blockBoundingRect(doc->findBlock(layoutOffset_));
    scheduleForThisText(&MarkdownView::layOutNextStep);
}

void MarkdownView::releaseLayoutTimer()
{
    if (heldLayoutTimer_ == 0)
        return;
    heldLayoutTimer_ = 0;
    document()->documentLayout()->removeEventFilter(this);
}

bool MarkdownView::eventFilter(QObject* watched, QEvent* event)
{
    if (heldLayoutTimer_ != 0 && event->type() == QEvent::Timer && watched == document()->documentLayout()
        && static_cast<QTimerEvent*>(event)->timerId() == heldLayoutTimer_)
        return true;
    return QTextBrowser::eventFilter(watched, event);
}

QVariant MarkdownView::loadResource(int, const QUrl&)
{
    return {};
}

void MarkdownView::setLinksInert(bool inert)
{
    linksInert_ = inert;
    setTextInteractionFlags(inert ? Qt::TextSelectableByMouse
                                  : Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
}

void MarkdownView::openClickedLink(const QUrl& link)
{
    if (linksInert_)
        return;
    const QString target = link.toString();
    if (target.isEmpty())
        return;
    openLinkInBrowser(target);
}

} // namespace mofan

