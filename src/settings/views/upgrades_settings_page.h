#pragma once
// The upgrades page: the logo, the product name, the installed version with
// "-beta" and a button that asks the updater to check for a new version now.
#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;

namespace mofan {

class GeneralButton;
class GeneralText;

class UpgradesSettingsPage : public QWidget {
    Q_OBJECT
public:
    using CheckForUpdates = std::function<QCoro::Task<>()>;

    // Without a check function the app updater's is used.
    explicit UpgradesSettingsPage(CheckForUpdates checkForUpdates = {}, QWidget* parent = nullptr);

    // "<translation> <version>-beta"; ": Error" after the label when the
    // version is not known.
    static QString versionLine(const QString& version);

    QLabel* logo() const { return logo_; }
    GeneralText* name() const { return name_; }
    GeneralText* version() const { return version_; }
    GeneralButton* checkButton() const { return check_; }

private:
    CheckForUpdates checkForUpdates_;
    QLabel* logo_ = nullptr;
    GeneralText* name_ = nullptr;
    GeneralText* version_ = nullptr;
    GeneralButton* check_ = nullptr;
};

} // namespace mofan
