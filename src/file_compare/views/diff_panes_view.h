#pragma once
// A finished comparison side by side: the left file's lines in the left pane,
// the right file's in the right pane, one row per line number. Each pane
// scrolls on its own and the other follows its offset, so rows of one number
// stay side by side until a wrapped line makes one pane's row taller. Made
// afresh (at the top) whenever the page shows the comparison again.
#include "file_compare/models/line_diff.h"

#include <QWidget>

#include <memory>

class QLabel;
class QScrollBar;

namespace mofan {

class DiffPaneHeader;
class DiffRowList;
class FileCompareBox;
class GeneralText;
class SvgIcon;

// A 1 px line in the divider grey at an opacity, between and above panes.
class DiffDividerLine : public QWidget {
public:
    DiffDividerLine(Qt::Orientation orientation, double opacity, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double opacity_;
};

class DiffPanesView : public QWidget {
    Q_OBJECT
public:
    DiffPanesView(std::shared_ptr<const LineDiffResult> result, QString leftName, QString rightName,
                  QWidget* parent = nullptr);

    // New inputs keep both offsets.
    void setInputs(std::shared_ptr<const LineDiffResult> result, QString leftName, QString rightName);

    DiffRowList* leftRows() const { return leftRows_; }
    DiffRowList* rightRows() const { return rightRows_; }
    DiffPaneHeader* leftHeader() const { return leftHeader_; }
    DiffPaneHeader* rightHeader() const { return rightHeader_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The other pane jumps to the scrolled pane's offset when they differ by
    // more than a pixel.
    void follow(QScrollBar* leader, QScrollBar* follower);

    std::shared_ptr<const LineDiffResult> result_;
    DiffPaneHeader* leftHeader_ = nullptr;
    DiffPaneHeader* rightHeader_ = nullptr;
    DiffRowList* leftRows_ = nullptr;
    DiffRowList* rightRows_ = nullptr;
    QWidget* paneDivider_ = nullptr;
    bool following_ = false;
};

// The band above a pane's rows: the file's icon, its name over the caption
// "对比视图", and the badge "对比". The original-text view shows the same band
// with its own caption and badge.
class DiffPaneHeader : public QWidget {
    Q_OBJECT
public:
    explicit DiffPaneHeader(QString name, QWidget* parent = nullptr);
    DiffPaneHeader(QString name, QString caption, QString badge, QWidget* parent = nullptr);

    void setName(const QString& name);
    QString name() const;
    QString caption() const;
    QString badge() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    FileCompareBox* iconTile_ = nullptr;
    SvgIcon* icon_ = nullptr;
    GeneralText* name_ = nullptr;
    GeneralText* caption_ = nullptr;
    FileCompareBox* badge_ = nullptr;
    QLabel* badgeLabel_ = nullptr;
};

} // namespace mofan
