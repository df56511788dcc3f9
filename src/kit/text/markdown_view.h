#pragma once
// A read-only markdown text: rendered with the style sheet it is given,
// selectable with the pointer and copied through the standard context menu.
// It never loads a picture or any other resource the text names (a picture
// shows as its description), and it opens a link only when the link is
// clicked, through openLinkInBrowser (http and https addresses only). Raw
// HTML in the text is shown as text.
//
// A long text is shown from its start at once; the whole of it is built in
// parts (whole blocks, cut at blank lines outside code) on worker threads and
// put in the document in one edit, which is then laid out a part at a time on
// the following turns, so a megabyte opens as fast as a page. In a shown
// window the parts start after the view's first paint, so they never hold it
// back.
//
// The blocks a paint draws keep their shaped glyphs, so painting them again
// (scrolling by a few lines, a selection, a hover) does not shape the text
// anew; a view keeps them for at most kKeptGlyphCharacters characters and
// lets them go when it is hidden or given another text.
#include <QTextBrowser>

#include <memory>
#include <vector>

class QUrl;

namespace mofan {

class MarkdownViewBuild;

// The HTML the view shows for a markdown text: common markdown with tables,
// strike-through and bare web addresses; pictures become their description,
// raw HTML is escaped, fenced and indented code sits in a cell of class
// "md-code", a block quote in a cell of class "md-quote".
QString markdownToViewHtml(const QString& markdown);

// Where the part of the text that begins at `from` ends: after the first blank
// line outside fenced code, at least `partLength` characters on, that comes
// before a line starting flush left; the end of the text when there is none.
qsizetype markdownViewPartEnd(const QString& markdown, qsizetype from, qsizetype partLength);
// The whole text in such parts.
QStringList markdownViewParts(const QString& markdown, qsizetype partLength);
// The link reference definition lines ("[name]: address"), each ending in a
// line break; every part is rendered with them so its links resolve.
QString markdownViewReferences(const QString& markdown);

class MarkdownView : public QTextBrowser {
    Q_OBJECT
public:
    MarkdownView(const QString& markdown, const QString& styleSheet, QWidget* parent = nullptr);

    ~MarkdownView() override;

    // Characters shown at once; the whole text follows, built in parts of
    // kLaterPartLength.
    static constexpr qsizetype kFirstPartLength = 4 * 1024;
    static constexpr qsizetype kLaterPartLength = 16 * 1024;
    // A few screens of text; a longer block is shaped at each paint instead.
    static constexpr qsizetype kKeptGlyphCharacters = 32 * 1024;
    static constexpr qsizetype kLongestKeptBlock = kKeptGlyphCharacters / 4;

    // Renders the text anew; a new style sheet applies from here on.
    void setContent(const QString& markdown, const QString& styleSheet);
    const QString& markdown() const { return markdown_; }
    // Links still drawn as links, but a click opens nothing (text from a
    // server whose links the user did not ask to follow).
    void setLinksInert(bool inert);
    bool linksInert() const { return linksInert_; }
    // Whether every part of the text is in the document.
    bool isComplete() const { return nextOffset_ >= markdown_.size(); }

Q_SIGNALS:
    // The last part of the text is in the document.
    void completed();

protected:
    // Nothing is loaded, whatever the text names.
    QVariant loadResource(int type, const QUrl& name) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openClickedLink(const QUrl& link);
    void scheduleForThisText(void (MarkdownView::*step)());
    void buildWholeText();
    void takeWholeText();
    void layOutNextStep();
    void releaseLayoutTimer();
    void keepGlyphsOfBlocksIn(const QRect& viewportArea);
    void releaseKeptGlyphs();
    void forgetKeptGlyphs();

    QString markdown_;
    QString references_;
    // Where the text not yet in the document begins.
    qsizetype nextOffset_ = 0;
    // The layout's own timer held back while the whole text is laid out here
    // in steps; how far, and at which width, that has come.
    int heldLayoutTimer_ = 0;
    int layoutOffset_ = 0;
    qreal layoutWidth_ = 0;
    // Counts the texts set, so a build started for an older text is dropped.
    quint64 contentCount_ = 0;
    // The parts of the whole text, built off the UI thread.
    std::unique_ptr<MarkdownViewBuild> build_;
    // The build waits for a paint of the start.
    bool partsWaitForPaint_ = false;
    bool linksInert_ = false;
    // The numbers of the blocks that keep their glyphs, and their characters.
    std::vector<int> keptBlocks_;
    qsizetype keptCharacters_ = 0;
};

} // namespace mofan
