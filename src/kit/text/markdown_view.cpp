#include "kit/text/markdown_view.h"

#include "core/libraries/markdown_parser.h"
#include "kit/links/open_link.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QPointer>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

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

void MarkdownView::setContent(const QString& markdown, const QString& styleSheet)
{
    ++contentCount_;
    markdown_ = markdown;
    document()->setDefaultStyleSheet(styleSheet);
    references_ = markdownViewReferences(markdown);
    // The first part small enough to show at once; the rest follows.
    const qsizetype end = markdownViewPartEnd(markdown, 0, kFirstPartLength);
    nextOffset_ = end;
    QString first = markdown.left(end);
    if (!references_.isEmpty())
        first += u'\n' + references_;
    setHtml(markdownToViewHtml(first));
    // Setting the text keeps the caret in sight, which in a view not yet
    // sized scrolls it down a little: a new text starts at its top.
    verticalScrollBar()->setValue(0);
    QTextCursor edit(document());
    edit.beginEditBlock();
    keepStyleSheetHeadingSizes(0);
    edit.endEditBlock();
    partsWaitForPaint_ = false;
    if (isComplete())
        Q_EMIT completed();
    else if (window()->isVisible())
        // Queued now, the parts would run before the start is painted.
        partsWaitForPaint_ = true;
    else
        scheduleNextPart();
}

void MarkdownView::paintEvent(QPaintEvent* event)
{
    QTextBrowser::paintEvent(event);
    if (partsWaitForPaint_) {
        partsWaitForPaint_ = false;
        scheduleNextPart();
    }
}

void MarkdownView::scheduleNextPart()
{
    QPointer<MarkdownView> self(this);
    const quint64 content = contentCount_;
    QMetaObject::invokeMethod(
        this,
        [self, content] {
            if (self && self->contentCount_ == content)
                self->appendNextPart();
        },
        Qt::QueuedConnection);
}

void MarkdownView::appendNextPart()
{
    if (isComplete())
        return;
    const qsizetype end = markdownViewPartEnd(markdown_, nextOffset_, kLaterPartLength);
    QString text = markdown_.mid(nextOffset_, end - nextOffset_);
    nextOffset_ = end;
    if (!references_.isEmpty())
        text += u'\n' + references_;
    // A fresh block with no formats of its own, so the part's first block
    // does not run on in the last one shown; the reader keeps the view where
    // it is.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    const int from = cursor.position();
    cursor.insertHtml(markdownToViewHtml(text));
    // A part that starts with a list or a table leaves the fresh block empty
    // in front of it: it goes, the block before keeping its own format.
    if (const QTextBlock fresh = document()->findBlock(from);
        fresh.isValid() && fresh.length() == 1 && !fresh.textList() && fresh.next().isValid()) {
        QTextCursor empty(fresh);
        if (!empty.currentTable())
            empty.deletePreviousChar();
    }
    // Inside the part's edit, so the document is laid out once for it.
    keepStyleSheetHeadingSizes(from);
    cursor.endEditBlock();
    if (isComplete())
        Q_EMIT completed();
    else
        scheduleNextPart();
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

void MarkdownView::keepStyleSheetHeadingSizes(int fromPosition)
{
    // The rich-text reader gives every heading its own size step as well; where
    // the style sheet sets a pixel size, that size is the one drawn.
    for (QTextBlock block = document()->findBlock(fromPosition); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() == 0)
            continue;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(QTextFormat::FontPixelSize)
                || !format.hasProperty(QTextFormat::FontSizeAdjustment))
                continue;
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            QTextCursor cursor(document());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

} // namespace mofan
