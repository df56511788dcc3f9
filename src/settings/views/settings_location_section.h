#pragma once
// Where the app keeps its data: the path (a click copies it, with a toast)
// and a button that opens the folder in the system's file manager. A spinner
// shows until the path is known.
#include "records/broadcast.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;

namespace mofan {

class DataPathConfig;
class GeneralText;
class SettingsLocationCubit;
class TooltipIconButton;

class SettingsLocationSection : public QWidget {
    Q_OBJECT
public:
    // Opens a folder address; gives false when the platform cannot.
    using OpenUrl = std::function<bool(const QUrl&)>;

    SettingsLocationSection(std::shared_ptr<DataPathConfig> paths, OpenUrl openUrl, QWidget* parent = nullptr);
    ~SettingsLocationSection() override;

    std::shared_ptr<SettingsLocationCubit> cubit() const { return cubit_; }
    bool isWaiting() const { return pathView_ == nullptr; }
    // Null until the path is known.
    QWidget* pathView() const { return pathView_; }
    GeneralText* pathText() const { return pathText_; }
    // Shown only while the pointer is over the path.
    GeneralText* copyHint() const { return copyHint_; }
    TooltipIconButton* openFolderButton() const { return openFolder_; }

    void copyPath();
    void openFolder();

private:
    void render();

    std::shared_ptr<SettingsLocationCubit> cubit_;
    OpenUrl openUrl_;
    Subscription subscription_;
    QString path_;
    QHBoxLayout* row_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* pathView_ = nullptr;
    GeneralText* pathText_ = nullptr;
    GeneralText* copyHint_ = nullptr;
    TooltipIconButton* openFolder_ = nullptr;
};

} // namespace mofan
