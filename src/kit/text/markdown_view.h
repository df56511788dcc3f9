#pragma once
// A read-only markdown text: rendered with the style sheet it is given,
// selectable with the pointer and copied through the standard context menu.
// It never loads a picture or any other resource the text names (a picture
// shows as its description), and it opens a link only when the link is
// clicked, through openLinkInBrowser (http and https addresses only). Raw
// HTML in the text is shown as text.
#include <QTextBrowser>

class QUrl;

namespace mofan {

// The HTML the view shows for a markdown text: common markdown with tables,
// strike-through and bare web addresses; pictures become their description,
// raw HTML is escaped, fenced and indented code sits in a cell of class
// "md-code", a block quote in a cell of class "md-quote".
QString markdownToViewHtml(const QString& markdown);

class MarkdownView : public QTextBrowser {
    Q_OBJECT
public:
    MarkdownView(const QString& markdown, const QString& styleSheet, QWidget* parent = nullptr);

    // Renders the text anew; a new style sheet applies from here on.
    void setContent(const QString& markdown, const QString& styleSheet);
    const QString& markdown() const { return markdown_; }

protected:
    // Nothing is loaded, whatever the text names.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void openClickedLink(const QUrl& link);
    void keepStyleSheetHeadingSizes();

    QString markdown_;
};

} // namespace mofan
