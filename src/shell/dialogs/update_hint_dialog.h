#pragma once
// The update hint: a title, a text and two buttons, the product web site and
// "update now". A compulsory hint cannot be dismissed; it stays until the app
// is updated or ended.
#include <QDialog>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

namespace mofan {

class UpdateHintDialog : public QDialog {
    Q_OBJECT
public:
    // An empty title or content takes the general texts ("settings.upgrades.hintTitle";
    // "settings.upgrades.updateAvailable" followed by ":" and the version).
    UpdateHintDialog(const QString& version, bool compulsory, const QString& content, const QString& title,
                     QWidget* parent = nullptr);

    bool isCompulsory() const { return compulsory_; }
    QString titleText() const;
    QString contentText() const;
    QPushButton* websiteButton() const { return website_; }
    QPushButton* updateNowButton() const { return updateNow_; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void openWebsite();
    void updateNow();

    bool compulsory_;
    QLabel* title_;
    QLabel* content_;
    QPushButton* website_;
    QPushButton* updateNow_;
};

// Opens the hint over the parent's window without blocking; gives the dialog.
UpdateHintDialog* showUpdateHint(QWidget* parent, const QString& version, bool compulsory, const QString& content,
                                 const QString& title);

// The main page's check: shows the compulsory hint when the server demands an
// update (content "settings.upgrades.hintContentForceUpdate", ":" and the
// latest version); nothing when an update is only available. A transport error
// reaches the caller.
QCoro::Task<> checkForceUpdate(QWidget* parent);

} // namespace mofan
