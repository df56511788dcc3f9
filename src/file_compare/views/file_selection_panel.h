#pragma once
// The left column of the file compare page: a left and a right slot filled
// from the file list below them by a click or by dragging a row onto a slot,
// with a status line, a counter of chosen files, a tip, and clear and swap.
// Every change of the choice is reported through onFilesSelected once control
// is back in the event loop (after the current frame), with the pair the panel
// holds at that moment; a panel gone by then reports nothing.
//
// The page rebuilds the panel with setInputs(); when it hands over other
// records (by identity) for the initial left or right file, both slots take
// them without a report. Files are told apart by name.
#include "file_compare/models/diff_file_info.h"
#include "file_compare/views/file_slot_view.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace mofan {

class FileCompareBox;
class FileListSection;
class GeneralText;
class SvgIcon;

class FileSelectionPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    using OnFilesSelected = std::function<void(const Ref<DiffFileInfo>& left, const Ref<DiffFileInfo>& right)>;

    FileSelectionPanel(QList<Ref<DiffFileInfo>> files, Ref<DiffFileInfo> initialLeftFile,
                       Ref<DiffFileInfo> initialRightFile, OnFilesSelected onFilesSelected,
                       QString title = QStringLiteral("选择对比文件"), QWidget* parent = nullptr);

    // The page's rebuild.
    void setInputs(QList<Ref<DiffFileInfo>> files, Ref<DiffFileInfo> initialLeftFile,
                   Ref<DiffFileInfo> initialRightFile);

    // The operations, as clicks, drops and buttons start them.
    void chooseFile(const Ref<DiffFileInfo>& file);
    void dropFileOnSlot(const Ref<DiffFileInfo>& file, FileSlotSide side);
    void clearSlot(FileSlotSide side);
    void swapFiles();

    const Ref<DiffFileInfo>& leftFile() const { return leftFile_; }
    const Ref<DiffFileInfo>& rightFile() const { return rightFile_; }
    std::optional<FileSlotSide> dragHoverSide() const { return dragHoverSide_; }
    int selectedCount() const { return (leftFile_ ? 1 : 0) + (rightFile_ ? 1 : 0); }

    // What is shown, as a user sees it.
    QString titleText() const;
    QString statusText() const;
    // Empty while the tip box is hidden.
    QString tipText() const;
    QString counterText() const;
    QColor counterColor() const;
    FileSlotView* slotView(FileSlotSide side) const { return side == FileSlotSide::left ? leftSlot_ : rightSlot_; }
    SwapFilesButton* swapButton() const { return swap_; }
    FileListSection* fileList() const { return list_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setSlotFile(const Ref<DiffFileInfo>& file, FileSlotSide side);
    void setDragHoverSide(std::optional<FileSlotSide> side);
    void reportSelection();
    void refresh();
    void restyle();

    QList<Ref<DiffFileInfo>> files_;
    Ref<DiffFileInfo> initialLeftFile_;
    Ref<DiffFileInfo> initialRightFile_;
    OnFilesSelected onFilesSelected_;
    Ref<DiffFileInfo> leftFile_;
    Ref<DiffFileInfo> rightFile_;
    std::optional<FileSlotSide> dragHoverSide_;

    FileCompareBox* headerIconBox_ = nullptr;
    SvgIcon* headerIcon_ = nullptr;
    GeneralText* title_ = nullptr;
    GeneralText* status_ = nullptr;
    FileCompareBox* counter_ = nullptr;
    QLabel* counterLabel_ = nullptr;
    FileCompareBox* tip_ = nullptr;
    SvgIcon* tipIcon_ = nullptr;
    QLabel* tipLabel_ = nullptr;
    QList<QWidget*> dividers_;
    FileSlotView* leftSlot_ = nullptr;
    SwapFilesButton* swap_ = nullptr;
    FileSlotView* rightSlot_ = nullptr;
    FileListSection* list_ = nullptr;
};

} // namespace mofan
