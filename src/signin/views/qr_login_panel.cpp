/*
 * Drives QR-code sign-in: a timer feeds events to the bloc, and the bloc's states choose which
 * page of a stacked area is shown. restartQrLoginPolling makes a new scene, asks for its code and
 * starts the timer; render maps each state to a page, and showCode fetches the image while the
 * spinner is up. Each tick reads scene_ and agreementAccepted_ anew, so a change to the box counts
 * from the next check on. Hiding the panel, a timed-out code and the destructor stop the timer;
 * the refresh button, a renewed showing and a not-agreed answer go through the same restart.
 */
#include "signin/views/qr_login_panel.h"

#include "core/clock/clock.h"
#include "core/logging/log.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/images/network_image.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "signin/models/qr_login_scene.h"
#include "signin/state/qr_login_bloc.h"
#include "signin/views/privacy_policy_dialog.h"
#include "signin/views/qr_code_image_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QShowEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kGapAboveArea = spaceStep::kXl;
constexpr int kQrLoginPanelSpinnerSize = 32;
constexpr double kQrLoginPanelSpinnerStroke = 3;
constexpr int kRefreshIconSize = 48;
constexpr const char* kRefreshIcon = "assets/icons/16x/reload.svg";
constexpr int kGapAboveTip = spaceStep::kXl;
constexpr int kTipFontSize = typeStep::kTitle;
constexpr int kGapAboveAgreement = spaceStep::kSmMd;
constexpr int kGapBelowAgreement = spaceStep::kXl;

// Wraps the child in a box that can fill the whole stacked area while the child keeps its own size
// in the middle. Adding the child to the layout makes the box its parent, so callers may pass a
// widget created without one.
QWidget* centred(QWidget* child, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child, 0, Qt::AlignCenter);
    return box;
}

} // namespace

QrLoginPanel::QrLoginPanel(std::shared_ptr<QrLoginBloc> bloc, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc))
{
    setFixedSize(kPanelSize, kPanelSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(kGapAboveArea);

    area_ = new QStackedWidget(this);
    message_ = new QLabel(area_);
    message_->setObjectName(QStringLiteral("qrMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    area_->addWidget(message_);
    spinnerPage_ = centred(new LoadingSpinner(kQrLoginPanelSpinnerSize, QColor(), kQrLoginPanelSpinnerStroke), area_);
    area_->addWidget(spinnerPage_);
    code_ = new QrCodeImageView(kCodeSize, area_);
    code_->setObjectName(QStringLiteral("qrCode"));
    area_->addWidget(code_);
    // A blank page for the states with nothing to draw: a scan confirmed without the agreement,
    // and a finished login.
    empty_ = new QWidget(area_);
    area_->addWidget(empty_);
    refresh_ = new QToolButton;
    refresh_->setObjectName(QStringLiteral("qrRefresh"));
    refresh_->setIconSize(QSize(kRefreshIconSize, kRefreshIconSize));
    refresh_->setAutoRaise(true);
    refresh_->setCursor(Qt::PointingHandCursor);
    auto* refreshBox = new QWidget;
    refreshBox->setFixedSize(kCodeSize, kCodeSize);
    auto* refreshLayout = new QVBoxLayout(refreshBox);
    refreshLayout->addWidget(refresh_, 0, Qt::AlignCenter);
    refreshPage_ = centred(refreshBox, area_);
    area_->addWidget(refreshPage_);
    connect(refresh_, &QToolButton::clicked, this, &QrLoginPanel::restartQrLoginPolling);
    column->addWidget(area_, 1);
    column->addSpacing(kGapAboveTip);

    auto* tip = new QLabel(i18n("signIn.qrcode_login_tip"), this);
    tip->setObjectName(QStringLiteral("qrTip"));
    QFont tipFont = tip->font();
    tipFont.setPixelSize(kTipFontSize);
    tipFont.setWeight(QFont::Bold);
    tip->setFont(tipFont);
    tip->setAlignment(Qt::AlignCenter);
    column->addWidget(tip);
    column->addSpacing(kGapAboveAgreement);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch(1);
    agreement_ = new QCheckBox(i18n("signIn.accept_user_agreement"), this);
    agreement_->setObjectName(QStringLiteral("agreementBox"));
    // Set before toggled is connected, so the starting value does not run through the handler.
    agreement_->setChecked(agreementAccepted_);
    connect(agreement_, &QCheckBox::toggled, this, [this](bool checked) { agreementAccepted_ = checked; });
    row->addWidget(agreement_);
    link_ = new QLabel(this);
    link_->setObjectName(QStringLiteral("agreementLink"));
    link_->setTextFormat(Qt::RichText);
    link_->setCursor(Qt::PointingHandCursor);
    connect(link_, &QLabel::linkActivated, this, [this] { showPrivacyPolicy(this); });
    row->addWidget(link_);
    row->addStretch(1);
    column->addLayout(row);
    column->addSpacing(kGapBelowAgreement);

    // Writes to both refresh_ and link_, so it has to come after the two are built.
    applyTheme();

    subscription_ = bloc_->listen([this](const QRCodeState& state) { render(state); });
    // Draws the state the bloc already holds. The restart comes last because it adds an event to
    // the bloc, and by then the listener and every page must be in place.
    render(bloc_->state());
    restartQrLoginPolling();
}

void QrLoginPanel::applyTheme()
{
    refresh_->setIcon(tintedSvgIcon(QString::fromLatin1(kRefreshIcon), QSize(kRefreshIconSize, kRefreshIconSize),
                                    palette().color(QPalette::ButtonText), devicePixelRatioF()));
    // The colour is written into the HTML, so the text has to be built again for a new theme. The
    // translation is escaped because it lands inside markup. The href is only a placeholder: the
    // linkActivated handler ignores it and opens the dialog.
    link_->setText(QStringLiteral("<a href=\"agreement\" style=\"color:%1;text-decoration:none\">%2</a>")
                       .arg(themeOf(this).colorScheme().primary.name(), i18n("signIn.user_agreement").toHtmlEscaped()));
}

void QrLoginPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

QrLoginPanel::~QrLoginPanel()
{
    // The tick captures this, so it must not fire once the panel is gone.
    cancelQrLoginPolling();
}

QWidget* QrLoginPanel::messagePage() const
{
    return message_;
}

QWidget* QrLoginPanel::codePage() const
{
    return code_;
}

QWidget* QrLoginPanel::shownPage() const
{
    return area_->currentWidget();
}

void QrLoginPanel::restartQrLoginPolling()
{
    // The old timer stops first, so two never tick side by side. scene_ is then replaced before
    // the fetch is added, so that the code shown and the later checks name the same scene.
    cancelQrLoginPolling();
    scene_ = makeQrLoginScene();
    bloc_->add(QRCodeEventFetchQRCode{*scene_});
    // The first check goes out one period after the restart; a tick does not
    // wait for the previous check to be answered.
    poll_ = Clock::instance().periodic(kPollMs, [this] {
        // The restart sets scene_ before it starts the timer, so this branch only guards against a
        // later change that breaks that order.
        if (!scene_) {
            logError(QStringLiteral("scene is null"));
            cancelQrLoginPolling();
            return;
        }
        bloc_->add(QRCodeEventFetchLoginInfo{*scene_, agreementAccepted_});
    });
}

void QrLoginPanel::cancelQrLoginPolling()
{
    // Also runs when no timer was ever started: the constructor's first restart comes through here
    // with a default handle.
    poll_.cancel();
    poll_ = TimerHandle();
}

void QrLoginPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A minimised window hides its widgets spontaneously; that is no switch.
    if (event->spontaneous())
        return;
    putAway_ = true;
    // A not-agreed restart still waiting for its turn would otherwise show a toast and begin
    // polling from a hidden panel.
    notAgreed_.cancel();
    cancelQrLoginPolling();
}

void QrLoginPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first showing has no put-away before it and keeps the polling that the constructor
    // started; restarting here too would throw away a scene just requested.
    if (event->spontaneous() || !putAway_)
        return;
    putAway_ = false;
    restartQrLoginPolling();
}

void QrLoginPanel::onNotAgreed()
{
    showErrorToast(this, i18n("signIn.must_accept_user_agreement"));
    restartQrLoginPolling();
}

// The address is taken by value because the coroutine outlives the state that render was given.
// The coroutine starts at once and runs on after render drops the returned task.
QCoro::Task<> QrLoginPanel::showCode(QString url)
{
    // The progress stays up while the image itself is fetched.
    area_->setCurrentWidget(spinnerPage_);
    // render supersedes the order before it calls this, so the ticket is the latest only until the
    // next state. Say one state's image is loading when a timed-out state arrives: the ticket is
    // outdated, and the late image is dropped instead of covering the refresh button.
    const RequestOrder::Ticket load = codeImageOrder_.take();
    // The panel can be destroyed during the wait. The guarded pointer turns null then, and it has
    // to be tested before a member is touched.
    QPointer<QrLoginPanel> self(this);
    const QImage image = co_await loadNetworkImage(url);
    // Gone, or a later state (a new scene's code among them) took the area.
    if (!self || !self->codeImageOrder_.isLatest(load))
        co_return;
    // Only the page changes on a failed load; the polling timer keeps running.
    if (image.isNull()) {
        // The address names the scene: it stays out of the log.
        logError(QStringLiteral("QR code image could not be loaded"));
        message_->setText(QStringLiteral("Error: ") + QLatin1String(QrLoginBloc::kQrCodeFailedMessage));
        area_->setCurrentWidget(message_);
        co_return;
    }
    code_->setImage(image);
    area_->setCurrentWidget(code_);
}

void QrLoginPanel::render(const QRCodeState& state)
{
    // Done for every state, including those without an image, since any of them makes a download
    // still under way obsolete.
    codeImageOrder_.supersede();
    state.when([this] {
            message_->setText(QStringLiteral("init..."));
            area_->setCurrentWidget(message_);
        },
        [this] { area_->setCurrentWidget(spinnerPage_); },
        [this](const QString& url) { showCode(url); },
        [this](const QString& message) {
            // A missing agreement arrives as a failure state and is told from the others by its
            // text alone, so the comparison must use the bloc state's own constant. Other messages
            // are shown as they come, and the polling goes on.
            if (message == QLatin1String(QRCodeState::kNotAgreedMessage)) {
                area_->setCurrentWidget(empty_);
                // Outside the state delivery: the restart adds events to the bloc.
                notAgreed_ = Clock::instance().singleShot(0, [this] { onNotAgreed(); });
                return;
            }
            message_->setText(QStringLiteral("Error: ") + message);
            area_->setCurrentWidget(message_);
        },
        [this] {
            // Stops the timer only: scene_ keeps the timed-out value until the next restart
            // replaces it.
            cancelQrLoginPolling();
            area_->setCurrentWidget(refreshPage_);
        },
        [this](const Option<SignInOutcome>&) { area_->setCurrentWidget(empty_); });
}

} // namespace mofan
