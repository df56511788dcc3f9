#pragma once
// One memory document in the memory section's grid: the icon of its file
// type, its display name (two lines at most, the whole name as tooltip) and
// its creation date. While the pointer is over it the card rises and a shade
// over its lower part offers "预览文档", "编辑名称" and "删除文档".
#include "virtual_humans/models/memory_document.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace mofan {

class GeneralText;

class MemoryDocumentCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kElevation = 1;
    static constexpr int kHoveredElevation = 3;

    struct Actions {
        std::function<void(const MemoryDocument&)> preview;
        std::function<void(const MemoryDocument&)> rename;
        std::function<void(const MemoryDocument&)> remove;
    };

    MemoryDocumentCard(MemoryDocument document, Actions actions, QWidget* parent = nullptr);

    const MemoryDocument& document() const { return document_; }
    bool isHovered() const { return hovered_; }
    int elevation() const { return hovered_ ? kHoveredElevation : kElevation; }

    // What the user sees.
    GeneralText* nameText() const { return name_; }
    GeneralText* dateText() const { return date_; }
    // The shade with the three actions; shown only while hovered.
    QWidget* actionLayer() const { return layer_; }
    QAbstractButton* previewButton() const { return preview_; }
    QAbstractButton* renameButton() const { return rename_; }
    QAbstractButton* deleteButton() const { return delete_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect cardRect() const;

    MemoryDocument document_;
    Actions actions_;
    bool hovered_ = false;
    GeneralText* name_ = nullptr;
    GeneralText* date_ = nullptr;
    QWidget* layer_ = nullptr;
    QAbstractButton* preview_ = nullptr;
    QAbstractButton* rename_ = nullptr;
    QAbstractButton* delete_ = nullptr;
};

} // namespace mofan
