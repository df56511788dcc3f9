#pragma once
// Both chosen files rendered as markdown side by side, each under a header
// with its name ("原文视图", badge "原文"), whatever the file's language. The
// two sides scroll on their own. Made afresh each time the page switches to
// it, so each side starts at the top.
#include "file_compare/models/diff_file_info.h"
#include "kit/theme/brightness.h"

#include <QWidget>

namespace mofan {

class DiffPaneHeader;
class MarkdownView;

// The style sheet of the rendered originals in a theme's brightness.
QString originalTextStyleSheet(Brightness brightness);

// One file's content as markdown in a rounded card, selectable, with a
// scroll bar that stays visible.
class MarkdownPane : public QWidget {
    Q_OBJECT
public:
    MarkdownPane(const QString& content, QWidget* parent = nullptr);

    MarkdownView* view() const { return view_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    MarkdownView* view_ = nullptr;
    Brightness styledFor_ = Brightness::light;
};

class OriginalTextView : public QWidget {
    Q_OBJECT
public:
    OriginalTextView(const Ref<DiffFileInfo>& leftFile, const Ref<DiffFileInfo>& rightFile,
                     QWidget* parent = nullptr);

    DiffPaneHeader* leftHeader() const { return leftHeader_; }
    DiffPaneHeader* rightHeader() const { return rightHeader_; }
    MarkdownPane* leftPane() const { return leftPane_; }
    MarkdownPane* rightPane() const { return rightPane_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DiffPaneHeader* leftHeader_ = nullptr;
    DiffPaneHeader* rightHeader_ = nullptr;
    MarkdownPane* leftPane_ = nullptr;
    MarkdownPane* rightPane_ = nullptr;
};

} // namespace mofan
