#pragma once
// The list of offered files under the selection panel's slots: one row per
// file in the given order, or an empty state when there are none. A click on a
// row chooses its file; a row dragged onto a slot carries its record. Rows
// that share a name with the left or right file carry that side's mark (left
// wins when a file fills both slots).
#include "file_compare/models/diff_file_info.h"
#include "file_compare/views/file_compare_box.h"
#include "kit/hover/tap_area.h"

#include <QImage>
#include <QList>

#include <functional>
#include <memory>

class QEasingCurve;
class QGraphicsOpacityEffect;
class QMimeData;
class QVBoxLayout;

namespace mofan {

class ClockAnimation;
struct FileCompareColors;
class GeneralText;
class SvgIcon;

// How a file row looks at one moment. A change of state blends the look shown
// into the new state's: the card over 180 ms eased out, the name over 200 ms,
// the icon tile and the trailing hint/badge over 200 ms.
struct FileListRowLook {
    // The card.
    QColor background;
    QColor border;
    double borderWidth = 1;
    QColor shadow;
    double shadowOffsetY = 1;
    // The name.
    QColor nameColor;
    int nameWeight = 500;
    // The icon tile and the trailing element.
    FileCompareBox::Look tile;
    QColor iconColor;
    double badgeOpacity = 0; // the click hint shows at 1 - this
    double rightIconOpacity = 0; // the badge's left icon shows at 1 - this
    QColor badgeFill;
    QColor badgeBorder;

    bool operator==(const FileListRowLook&) const = default;

    // The settled look of a row in the given state.
    static FileListRowLook of(const FileCompareColors& colors, bool dark, bool selected, bool left);
};

class FileListRow : public TapArea {
    Q_OBJECT
public:
    static constexpr int kPlaceholderHeight = 60;

    static constexpr qint64 kCardTransitionMs = 180;
    static constexpr qint64 kNameTransitionMs = 200;
    static constexpr qint64 kFadeTransitionMs = 200;

    FileListRow(Ref<DiffFileInfo> file, std::function<void(const Ref<DiffFileInfo>&)> onChoose,
                QWidget* parent = nullptr);
    ~FileListRow() override;

    const Ref<DiffFileInfo>& file() const { return file_; }
    void setMarks(bool selected, bool left);
    bool isSelected() const { return selected_; }
    bool isLeft() const { return left_; }
    // What the trailing element shows: "点击选择" on a row not chosen, empty on
    // a chosen one, whose badge shows badgeIcon() (a code point, 0 when none).
    QString trailingText() const;
    int badgeIcon() const;
    QString nameText() const;
    QString ageText() const;
    QColor nameColor() const;
    // The look shown now, part way through a transition or settled.
    const FileListRowLook& shownLook() const { return shown_; }
    // The card's curve: ease-out cubic (0.215, 0.61, 0.355, 1).
    static QEasingCurve cardCurve();
    // While the row is dragged its place holds a placeholder.
    bool isPlaceholder() const { return placeholder_; }

    // The picture that follows the pointer while the row is dragged: a raised
    // card in the right side's colours whatever the row's side.
    QImage dragImage() const;
    // The drag's payload: this row's record under the private type.
    QMimeData* dragMimeData() const;

Q_SIGNALS:
    // The drag began: the placeholder is up and the drag is about to run.
    void dragStarted();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    FileListRowLook targetLook() const;
    void applyLook();
    void startDrag(const QPoint& grabPoint);
    void setPlaceholder(bool on);

    Ref<DiffFileInfo> file_;
    bool selected_ = false;
    bool left_ = false;
    bool placeholder_ = false;
    QPoint pressPoint_;
    QWidget* content_ = nullptr;
    FileCompareBox* iconTile_ = nullptr;
    SvgIcon* icon_ = nullptr;
    GeneralText* name_ = nullptr;
    FileCompareBox* ageChip_ = nullptr;
    GeneralText* age_ = nullptr;
    FileCompareBox* hint_ = nullptr;
    SvgIcon* hintIcon_ = nullptr;
    GeneralText* hintText_ = nullptr;
    FileCompareBox* badge_ = nullptr;
    SvgIcon* leftIcon_ = nullptr;
    SvgIcon* rightIcon_ = nullptr;
    QGraphicsOpacityEffect* hintFade_ = nullptr;
    QGraphicsOpacityEffect* badgeFade_ = nullptr;
    QGraphicsOpacityEffect* leftIconFade_ = nullptr;
    QGraphicsOpacityEffect* rightIconFade_ = nullptr;
    FileListRowLook from_;
    FileListRowLook to_;
    FileListRowLook shown_;
    std::unique_ptr<ClockAnimation> cardAnimation_;
    std::unique_ptr<ClockAnimation> nameAnimation_;
    std::unique_ptr<ClockAnimation> fadeAnimation_;
};

class FileListSection : public QWidget {
    Q_OBJECT
public:
    explicit FileListSection(std::function<void(const Ref<DiffFileInfo>&)> onChoose, QWidget* parent = nullptr);

    // The rows follow `files` (rebuilt only when the list changes) and their
    // marks follow the two chosen files.
    void setFiles(const QList<Ref<DiffFileInfo>>& files, const Ref<DiffFileInfo>& leftFile,
                  const Ref<DiffFileInfo>& rightFile);
    QList<FileListRow*> rows() const { return rows_; }
    bool isShowingEmptyState() const;
    // The two texts of the empty state.
    QStringList emptyStateTexts() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyleEmptyState();

    std::function<void(const Ref<DiffFileInfo>&)> onChoose_;
    QList<Ref<DiffFileInfo>> files_;
    QList<FileListRow*> rows_;
    QVBoxLayout* rowsLayout_ = nullptr;
    QWidget* rowsBlock_ = nullptr;
    QWidget* emptyState_ = nullptr;
    FileCompareBox* emptyOuterTile_ = nullptr;
    FileCompareBox* emptyInnerTile_ = nullptr;
    SvgIcon* emptyIcon_ = nullptr;
    FileCompareBox* emptyCard_ = nullptr;
    GeneralText* emptyTitle_ = nullptr;
    GeneralText* emptyLine_ = nullptr;
};

} // namespace mofan
