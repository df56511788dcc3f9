#pragma once
// The image placeholder's menu: a row of tabs (a local upload, a web link,
// "我的云图库") with the chosen tab's content below. Each tab hands its
// choice to the caller: picked files, the typed address, or the addresses of
// tapped library pictures.
#include "records/enum.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class AppTextField;
class CloudImageLibrary;
class FilePickerService;
class GeneralButton;

enum class UploadImageType { local, url, cloud };
MOFAN_ENUM(UploadImageType, local, url, cloud)

// A file the user picked: its path, its name (after the last "\" or "/")
// and its length in bytes.
struct PickedImageFile {
    QString path;
    QString name;
    qint64 length = 0;
};

// The tab's label: translated, or the literal "我的云图库".
QString uploadImageTypeLabel(UploadImageType type);

class LocalImageUploadTab : public QWidget {
    Q_OBJECT
public:
    struct Params {
        std::function<void(QList<PickedImageFile>)> onPickFiles {};
        QStringList allowedExtensions {};
        bool allowMultiple = true;
        std::shared_ptr<FilePickerService> files {};
    };

    static constexpr int kHeight = 96;
    static constexpr double kBorderRadius = 8;

    explicit LocalImageUploadTab(Params params, QWidget* parent = nullptr);

    GeneralButton* button() const { return button_; }
    // Opens the picker; the picked files (none when cancelled) go on.
    void pick();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Params params_;
    GeneralButton* button_ = nullptr;
    bool picking_ = false;
};

class EmbedImageLinkTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 160;

    explicit EmbedImageLinkTab(std::function<void(QString)> onSubmit, QWidget* parent = nullptr);

    AppTextField* field() const { return field_; }
    GeneralButton* button() const { return button_; }

private:
    void submit();

    std::function<void(QString)> onSubmit_;
    AppTextField* field_ = nullptr;
    GeneralButton* button_ = nullptr;
};

class ImageSourceMenu : public QWidget {
    Q_OBJECT
public:
    // The picture types the local tab offers.
    static QStringList imageExtensions();
    static constexpr int kWidth = 540;
    static constexpr int kTabHeight = 32;

    struct Params {
        std::function<void(QList<PickedImageFile>)> onPickFiles {};
        std::function<void(QString)> onSubmitUrl {};
        std::function<void(QStringList)> onSelectCloud {};
        QList<UploadImageType> types {UploadImageType::local, UploadImageType::url, UploadImageType::cloud};
        std::shared_ptr<FilePickerService> files {};
        // The cloud tab shows its gallery; without one the tab is left out.
        std::shared_ptr<CloudImageLibrary> library {};
    };

    explicit ImageSourceMenu(Params params, QWidget* parent = nullptr);

    QList<UploadImageType> types() const { return types_; }
    int selectedIndex() const { return selected_; }
    void selectTab(int index);
    // The tab buttons in order, and the content of the selected tab.
    const QList<QWidget*>& tabs() const { return tabs_; }
    QWidget* content() const { return content_; }

    QSize sizeHint() const override;

private:
    QWidget* buildContent(UploadImageType type);

    Params params_;
    QList<UploadImageType> types_;
    QList<QWidget*> tabs_;
    QWidget* content_ = nullptr;
    int selected_ = 0;
};

} // namespace mofan
