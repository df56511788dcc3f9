#pragma once
// The upgrades page: the logo, the product name, the installed version with
// "-beta", a button that asks the updater to check for a new version now, and
// below it what the check found: a newer version (offered in the update hint
// as well), none, or why the check failed. Of two checks asked for in a row
// only the later one's outcome is shown.
#include "core/state/request_order.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

namespace mofan {

class GeneralButton;
class GeneralText;
struct UpdateCheck;

class UpgradesSettingsPage : public QWidget {
    Q_OBJECT
public:
    using CheckForUpdates = std::function<QCoro::Task<UpdateCheck>()>;

    // Without a check function the button checks nothing.
    explicit UpgradesSettingsPage(CheckForUpdates checkForUpdates = {}, QWidget* parent = nullptr);

    // "<translation> <version>-beta"; ": Error" after the label when the
    // version is not known.
    static QString versionLine(const QString& version);
    // What the line under the button says after a check.
    static QString checkLine(const UpdateCheck& check);

    QLabel* logo() const { return logo_; }
    GeneralText* name() const { return name_; }
    GeneralText* version() const { return version_; }
    GeneralButton* checkButton() const { return check_; }
    // Empty until a check has ended.
    GeneralText* checkResult() const { return checkResult_; }

private:
    static QCoro::Task<> runCheck(QPointer<UpgradesSettingsPage> page, CheckForUpdates check);
    void showCheckFailure(const QString& error);
    void showCheck(const UpdateCheck& check);

    CheckForUpdates checkForUpdates_;
    RequestOrder checks_;
    QLabel* logo_ = nullptr;
    GeneralText* name_ = nullptr;
    GeneralText* version_ = nullptr;
    GeneralButton* check_ = nullptr;
    GeneralText* checkResult_ = nullptr;
};

} // namespace mofan
