#pragma once
// The QR-code panel of the sign-in window: the code of a fresh scene, polled
// every 3 seconds while the panel is shown, the login tip and the
// user-agreement box. A timed-out code stops the polling until the refresh
// button is pressed; a scan confirmed without the agreement shows a toast and
// starts over with a new scene.
#include "core/clock/timer_handle.h"
#include "core/state/request_order.h"
#include "records/broadcast.h"
#include "signin/state/qr_code_state.h"

#include <QWidget>
#include <memory>

#include <QCoro/QCoroTask>
#include <optional>

class QCheckBox;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace mofan {

class QrCodeImageView;
class QrLoginBloc;

class QrLoginPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPollMs = 3000;
    static constexpr int kPanelSize = 300;
    static constexpr int kCodeSize = 200;

    explicit QrLoginPanel(std::shared_ptr<QrLoginBloc> bloc, QWidget* parent = nullptr);
    ~QrLoginPanel() override;

    // A new scene, its code and a new polling timer.
    void restartQrLoginPolling();
    void cancelQrLoginPolling();

    const std::optional<QString>& scene() const { return scene_; }
    bool isPolling() const { return poll_.isActive(); }
    bool agreementAccepted() const { return agreementAccepted_; }

    // The page the state area shows now, one of the five below.
    QWidget* shownPage() const;
    QWidget* messagePage() const;
    QWidget* spinnerPage() const { return spinnerPage_; }
    QWidget* codePage() const;
    QWidget* emptyPage() const { return empty_; }
    QWidget* refreshPage() const { return refreshPage_; }

    QLabel* messageLabel() const { return message_; }
    QrCodeImageView* codeImage() const { return code_; }
    QToolButton* refreshButton() const { return refresh_; }
    QCheckBox* agreementBox() const { return agreement_; }
    QLabel* agreementLink() const { return link_; }

protected:
    // Put away (the other sign-in form shown) and shown again is like a
    // closed panel and a new one: the polling stops, and a new scene starts.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The link takes the theme's primary colour; a theme switch repaints it.
    void applyTheme();
    void render(const QRCodeState& state);
    void onNotAgreed();
    // Fetches the image at the address the server gave and shows it.
    QCoro::Task<> showCode(QString url);

    std::shared_ptr<QrLoginBloc> bloc_;
    Subscription subscription_;
    std::optional<QString> scene_;
    TimerHandle poll_;
    TimerHandle notAgreed_;
    bool agreementAccepted_ = true;
    bool putAway_ = false;
    // Every state shown supersedes it: an image that arrives after a later state is dropped.
    RequestOrder codeImageOrder_;

    QStackedWidget* area_ = nullptr;
    QLabel* message_ = nullptr;
    QWidget* spinnerPage_ = nullptr;
    QrCodeImageView* code_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* refreshPage_ = nullptr;
    QToolButton* refresh_ = nullptr;
    QCheckBox* agreement_ = nullptr;
    QLabel* link_ = nullptr;
};

} // namespace mofan
