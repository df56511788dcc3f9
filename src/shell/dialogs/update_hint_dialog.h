#pragma once
// The update hint: a title, a text and two buttons, the product web site and
// "update now", which opens the new version's download address in the browser
// (the one the hint was given, else the update feed's newer release). A
// compulsory hint cannot be dismissed; it stays until the app is updated or
// ended. An optional one closes on Escape and on a click beside it in its
// window.
#include <QDialog>
#include <QPointer>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace mofan {

struct UpdateCheck;

class UpdateHintDialog : public QDialog {
    Q_OBJECT
public:
    // An empty title or content takes the general texts ("settings.upgrades.hintTitle";
    // "settings.upgrades.updateAvailable" followed by ":" and the version).
    UpdateHintDialog(const QString& version, bool compulsory, const QString& content, const QString& title,
                     const QString& downloadUrl = QString(), QWidget* parent = nullptr);
    ~UpdateHintDialog() override;

    bool isCompulsory() const { return compulsory_; }
    QString titleText() const;
    QString contentText() const;
    QPushButton* websiteButton() const { return website_; }
    QPushButton* updateNowButton() const { return updateNow_; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void removeBarrier();
    void openWebsite();
    void updateNow();

    bool compulsory_;
    QString downloadUrl_;
    QLabel* title_;
    QLabel* content_;
    QPushButton* website_;
    QPushButton* updateNow_;
    // Over the parent's window while an optional hint shows; the window's
    // focus goes back where it was when the barrier goes.
    QPointer<QWidget> barrier_;
    QPointer<QWidget> focusBefore_;
};

// Opens the hint over the parent's window without blocking; gives the dialog.
UpdateHintDialog* showUpdateHint(QWidget* parent, const QString& version, bool compulsory, const QString& content,
                                 const QString& title, const QString& downloadUrl = QString());

// The updater's offer of a newer version found by a check: the optional hint
// with the release's version and download address.
UpdateHintDialog* offerUpdate(QWidget* parent, const UpdateCheck& check);

// The main page's check: shows the compulsory hint when the server demands an
// update (content "settings.upgrades.hintContentForceUpdate", ":" and the
// latest version); nothing when an update is only available. A transport error
// reaches the caller.
QCoro::Task<> checkForceUpdate(QWidget* parent);

} // namespace mofan
