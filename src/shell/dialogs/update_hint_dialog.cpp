#include "shell/dialogs/update_hint_dialog.h"

#include "core/config/environment_file.h"
#include "core/logging/uncaught_error_hook.h"
#include "core/state/run_detached.h"
#include "core/update/app_updater.h"
#include "core/update/version_check.h"
#include "kit/dialogs/dialog_placement.h"
#include "kit/i18n/localization.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr QMargins kPadding(spaceStep::k2xl, spaceStep::kXl, spaceStep::k2xl, spaceStep::kXl);
constexpr int kSpacing = spaceStep::kMd;
constexpr double kTitleScale = 1.2; // of the dialog's own font

// Stands in for the modality of an optional hint: it covers the hint's
// window without drawing anything, takes the pointer and the keys meant for
// that window, and dismisses the hint when pressed.
class HintBarrier : public QWidget {
public:
    explicit HintBarrier(UpdateHintDialog* hint) : hint_(hint)
    {
        setObjectName(QStringLiteral("updateHintBarrier"));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    bool event(QEvent* event) override
    {
        // The window's shortcuts stay asleep like under a modal dialog.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (hint_)
            hint_->reject();
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        event->accept();
        if (event->key() == Qt::Key_Escape && hint_)
            hint_->reject();
    }
    void keyReleaseEvent(QKeyEvent* event) override { event->accept(); }

private:
    QPointer<UpdateHintDialog> hint_;
};

} // namespace

UpdateHintDialog::UpdateHintDialog(const QString& version, bool compulsory, const QString& content,
                                   const QString& title, const QString& downloadUrl, QWidget* parent)
    : QDialog(parent), compulsory_(compulsory), downloadUrl_(downloadUrl)
{
    setObjectName(QStringLiteral("UpdateHintDialog"));
    // A window of its own gets no palette from the theme's host inside the
    // window below it. The theme cannot switch while the hint shows: its
    // barrier or its modality holds the window's shortcuts.
    setPalette(themeOf(this).palette());
    // Qt's modality swallows a click beside the dialog before anyone sees it,
    // so only the compulsory hint uses it; an optional one has its barrier.
    setWindowModality(compulsory ? Qt::WindowModal : Qt::NonModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding);
    layout->setSpacing(kSpacing);

    title_ = new QLabel(title.isEmpty() ? i18n("settings.upgrades.hintTitle") : title, this);
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * kTitleScale);
    title_->setFont(titleFont);
    layout->addWidget(title_);

    content_ = new QLabel(content.isEmpty() ? i18n("settings.upgrades.updateAvailable") + u':' + version : content,
                          this);
    content_->setWordWrap(true);
    layout->addWidget(content_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    website_ = new QPushButton(i18n("settings.upgrades.updateOffice"), this);
    updateNow_ = new QPushButton(i18n("settings.upgrades.updateNow"), this);
    updateNow_->setDefault(true);
    buttons->addWidget(website_);
    buttons->addWidget(updateNow_);
    layout->addLayout(buttons);

    connect(website_, &QPushButton::clicked, this, &UpdateHintDialog::openWebsite);
    connect(updateNow_, &QPushButton::clicked, this, &UpdateHintDialog::updateNow);
}

UpdateHintDialog::~UpdateHintDialog()
{
    removeBarrier();
}

QString UpdateHintDialog::titleText() const
{
    return title_->text();
}

QString UpdateHintDialog::contentText() const
{
    return content_->text();
}

void UpdateHintDialog::reject()
{
    if (!compulsory_)
        QDialog::reject();
}

void UpdateHintDialog::closeEvent(QCloseEvent* event)
{
    if (compulsory_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void UpdateHintDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (compulsory_ || barrier_ || !parentWidget())
        return;
    focusBefore_ = parentWidget()->window()->focusWidget();
    auto* barrier = new HintBarrier(this);
    OverlayLayer::of(parentWidget())->insert(barrier);
    barrier->setFocus(Qt::OtherFocusReason);
    barrier_ = barrier;
}

void UpdateHintDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A minimised window hides its dialogs too; that is no dismissal.
    if (!event->spontaneous())
        removeBarrier();
}

void UpdateHintDialog::removeBarrier()
{
    if (!barrier_)
        return;
    OverlayLayer::of(barrier_)->remove(barrier_);
    barrier_ = nullptr;
    if (focusBefore_)
        focusBefore_->setFocus(Qt::OtherFocusReason);
}

void UpdateHintDialog::openWebsite()
{
    try {
        QDesktopServices::openUrl(QUrl(EnvironmentFile::instance().websiteUrl()));
    } catch (...) {
        reportUncaughtError(std::current_exception()); // WEBSITE_URL missing from the environment file
    }
}

void UpdateHintDialog::updateNow()
{
    if (!compulsory_)
        accept();
    runDetached(downloadUpdate(downloadUrl_));
}

UpdateHintDialog* showUpdateHint(QWidget* parent, const QString& version, bool compulsory, const QString& content,
                                 const QString& title, const QString& downloadUrl)
{
    auto* dialog =
        new UpdateHintDialog(version, compulsory, content, title, downloadUrl, parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    placeDialogOverWindow(dialog, dialog->parentWidget());
    dialog->show();
    return dialog;
}

UpdateHintDialog* offerUpdate(QWidget* parent, const UpdateCheck& check)
{
    return showUpdateHint(parent, check.latestVersion, false, QString(), QString(), check.downloadUrl);
}

QCoro::Task<> checkForceUpdate(QWidget* parent)
{
    QPointer<QWidget> guard(parent);
    const VersionCheckResult result = co_await checkClientVersion();
    if (parent && !guard)
        co_return;
    const QString title = i18n("settings.upgrades.hintTitleForceUpdate");
    const QString content = i18n("settings.upgrades.hintContentForceUpdate");
    if (result.forceUpdate)
        showUpdateHint(guard, result.latestVersion, true, content + u':' + result.latestVersion, title);
}

} // namespace mofan
