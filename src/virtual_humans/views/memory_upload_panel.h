#pragma once
// The left side of the memory section: a light box inviting the user to
// upload memory, with the button "上传文件或文本" that opens the upload
// dialog. Files dropped on the box are uploaded at once as the dialog uploads
// chosen ones (only local files; a failure says "上传失败: " and why).
// onUploaded runs after a successful upload, from the dialog or a drop.
#include "virtual_humans/views/memory_screen_parts.h"

#include <QWidget>

#include <functional>

namespace mofan {

class GeneralButton;

class MemoryUploadPanel : public QWidget {
    Q_OBJECT
public:
    MemoryUploadPanel(QString virtualHumanId, MemoryScreenParts parts, std::function<void()> onUploaded,
                      QWidget* parent = nullptr);

    GeneralButton* uploadButton() const { return button_; }
    // Opens the dialog as the button does.
    void openUploadDialog();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void restyle();

    QString virtualHumanId_;
    MemoryScreenParts parts_;
    std::function<void()> onUploaded_;
    QWidget* icon_ = nullptr;
    class GeneralText* note_ = nullptr;
    GeneralButton* button_ = nullptr;
};

} // namespace mofan
