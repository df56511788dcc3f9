#pragma once
// Adding memory to one virtual human: on the tab "上传文件" the user chooses
// files (at most 15 MiB each, of the accepted kinds), on "粘贴文本" pastes a
// text. "上传" uploads the files one after another (or the text as a file of
// its own) and registers each as a memory document; the first failure stops
// the rest and leaves the dialog open with everything listed. A successful
// upload closes the dialog with true and says "上传成功". The close icon
// closes it at any time; an upload under way runs to its end. The uploads
// themselves are MemoryUploadCubit's.
#include "kit/dialogs/dialog_surface.h"
#include "records/broadcast.h"
#include "virtual_humans/views/memory_screen_parts.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QPointer>

#include <cstdint>
#include <optional>

class QAbstractButton;
class QStackedLayout;
class QVBoxLayout;

namespace mofan {

class AppTextField;
class GeneralButton;
class GeneralText;
class MemoryUploadCubit;

class MemoryUploadDialog : public DialogSurface {
    Q_OBJECT
public:
    static constexpr int kWidth = 600;
    static constexpr int kTabAreaHeight = 300;

    enum class Tab { files = 0, text = 1 };

    struct ChosenFile {
        QString path;
        QString name;
        std::int64_t size = 0;
        bool operator==(const ChosenFile&) const = default;
    };

    // `cubit` uploads (closed with the dialog), `picker` picks the files;
    // `context` is where messages go once the dialog has closed.
    MemoryUploadDialog(std::shared_ptr<MemoryUploadCubit> cubit, std::shared_ptr<FilePickerService> picker,
                       QWidget* context, QWidget* parent = nullptr);
    ~MemoryUploadDialog() override;

    bool result() const { return result_; }
    // Called by whoever shows the dialog once it has closed.
    void markClosed() { closed_ = true; }
    bool isUploading() const;
    Tab currentTab() const { return tab_; }
    // None until files were chosen; may be empty after choosing only files too large.
    const std::optional<QList<ChosenFile>>& chosenFiles() const { return files_; }
    bool canUploadMemory() const;

    // What the user does.
    void showTab(Tab tab);
    void pickMemoryFiles();
    void removeFile(const QString& name);
    void uploadMemory();

    // What the user sees.
    QAbstractButton* tabButton(Tab tab) const;
    GeneralButton* chooseButton() const { return choose_; }
    GeneralButton* addMoreButton() const { return addMore_; }
    GeneralText* chosenCountText() const { return count_; }
    // The rows of the chosen files: name and size as shown.
    QStringList fileRows() const;
    AppTextField* pasteField() const { return paste_; }
    GeneralButton* uploadButton() const { return upload_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* closeButton() const { return close_; }

private:
    static QCoro::Task<> pick(QPointer<MemoryUploadDialog> dialog, std::shared_ptr<FilePickerService> picker);
    static QCoro::Task<> upload(QPointer<MemoryUploadDialog> dialog, QPointer<QWidget> context,
                                std::shared_ptr<MemoryUploadCubit> cubit, Tab tab, QString text,
                                QList<ChosenFile> files);
    void addChosenFiles(const QStringList& paths);
    void renderFiles();
    void renderButtons();
    void finish();

    std::shared_ptr<MemoryUploadCubit> cubit_;
    std::shared_ptr<FilePickerService> picker_;
    Subscription subscription_;
    QPointer<QWidget> context_;
    bool result_ = false;
    bool closed_ = false;
    Tab tab_ = Tab::files;
    std::optional<QList<ChosenFile>> files_;

    QAbstractButton* filesTab_ = nullptr;
    QAbstractButton* textTab_ = nullptr;
    QStackedLayout* tabs_ = nullptr;
    QStackedLayout* filePages_ = nullptr;
    QWidget* noFilesPage_ = nullptr;
    QWidget* filesPage_ = nullptr;
    QVBoxLayout* fileRows_ = nullptr;
    GeneralButton* choose_ = nullptr;
    GeneralButton* addMore_ = nullptr;
    GeneralText* count_ = nullptr;
    AppTextField* paste_ = nullptr;
    GeneralButton* upload_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* close_ = nullptr;
};

// Shows the dialog for one virtual human over the window of `context`; true
// when it closed after a successful upload.
QCoro::Task<bool> showMemoryUploadDialog(QString virtualHumanId, MemoryScreenParts parts, QWidget* context);

} // namespace mofan
