#pragma once
// The two slots of the selection panel and the swap button between them. A
// slot shows its file or an invitation to drop one, takes rows of the file
// list dropped on it and has a close button once filled.
#include "file_compare/models/diff_file_info.h"
#include "kit/hover/tap_area.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace mofan {

class FileCompareBox;
class GeneralText;
class SvgIcon;

enum class FileSlotSide { left, right };

class FileSlotCloseButton : public TapArea {
    Q_OBJECT
public:
    static constexpr int kSize = 24;
    explicit FileSlotCloseButton(std::function<void()> onTap, QWidget* parent = nullptr);
    void setAccent(const QColor& accent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor accent_;
    SvgIcon* icon_ = nullptr;
};

class FileSlotView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 160;

    struct Actions {
        std::function<void()> onClear;
        // A hovering drag came over the slot (true) or left it (false).
        std::function<void(bool)> onDragHover;
        std::function<void(const Ref<DiffFileInfo>&)> onDrop;
    };

    FileSlotView(FileSlotSide side, Actions actions, QWidget* parent = nullptr);

    FileSlotSide side() const { return side_; }
    void setFile(const Ref<DiffFileInfo>& file);
    void setDragHover(bool hovered);
    const Ref<DiffFileInfo>& file() const { return file_; }

    // What is shown, as a user sees it.
    QColor borderColor() const;
    double borderWidth() const;
    QString nameText() const;
    QString ageText() const;
    QString badgeText() const;
    QStringList emptyTexts() const;
    FileSlotCloseButton* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void restyle();

    FileSlotSide side_;
    Actions actions_;
    Ref<DiffFileInfo> file_;
    bool dragHover_ = false;
    QWidget* empty_ = nullptr;
    FileCompareBox* emptyBadge_ = nullptr;
    SvgIcon* emptyIcon_ = nullptr;
    GeneralText* emptyTitle_ = nullptr;
    GeneralText* emptyHint_ = nullptr;
    FileCompareBox* card_ = nullptr;
    FileCompareBox* sideBadge_ = nullptr;
    SvgIcon* sideIcon_ = nullptr;
    GeneralText* sideText_ = nullptr;
    FileSlotCloseButton* close_ = nullptr;
    SvgIcon* fileIcon_ = nullptr;
    GeneralText* name_ = nullptr;
    FileCompareBox* ageChip_ = nullptr;
    QLabel* age_ = nullptr;
};

class SwapFilesButton : public TapArea {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;
    explicit SwapFilesButton(std::function<void()> onSwap, QWidget* parent = nullptr);

    // Enabled exactly when both slots are filled; a tap does nothing otherwise.
    void setSwapEnabled(bool enabled);
    bool isSwapEnabled() const { return enabled_; }
    QString labelText() const;

protected:
    void tap() override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    bool enabled_ = false;
    SvgIcon* icon_ = nullptr;
    QLabel* label_ = nullptr;
};

} // namespace mofan
