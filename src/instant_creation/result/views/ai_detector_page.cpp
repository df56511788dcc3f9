/*
 * Builds the detector page's widgets, draws them from the session's state and opens the page in
 * the window's overlay layer. The constructor makes the header, the body and the session, listens
 * to the session, renders once and only then starts it. From there each emitted state goes through
 * render() to placeBody(), which positions the web view, the spinner and the score card by hand,
 * because body_ has no layout. Leaving goes through goBack(), and the destructor closes the
 * session.
 */
#include "instant_creation/result/views/ai_detector_page.h"

#include "instant_creation/result/services/ai_detector_script.h"
#include "instant_creation/result/services/ai_detector_web_view.h"

#include "instant_creation/actions/services/external_links.h"
#include "instant_creation/engine/state/creation_page_state.h"

#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/webview/web_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace mofan {

namespace {

constexpr double kAiDetectorSpinnerStroke = 4;
constexpr int kAiDetectorBackSize = 36;
constexpr int kAiScoreCardRadius = 8;
constexpr int kAiScoreCardElevation = 4;

// The score over the detector's page, on a raised card.
class AiScoreCard : public QWidget {
public:
    explicit AiScoreCard(QLabel* text)
    {
        setObjectName(QStringLiteral("aiScoreCard"));
        auto* box = new QVBoxLayout(this);
        // The bottom margin is 4 larger to match the strip that paintEvent leaves free under the
        // card, so the text keeps even padding within the painted card.
        box->setContentsMargins(AiDetectorPage::kScorePadding + QMargins(0, 0, 0, kAiScoreCardElevation));
        box->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The painted card ends above the widget's lower edge: a widget 50 high gets a card 46
        // high, with 4 left for the elevation.
        const QRectF card = QRectF(rect()).adjusted(0, 0, 0, -kAiScoreCardElevation);
        paintRaisedCard(p, card, kAiScoreCardRadius, kAiScoreCardElevation, themeOf(this));
    }
};

// "访问官网" and its failure, shown as a toast over the page.
QCoro::Task<> openAiDetectorWebsite(QPointer<QWidget> context, QString address)
{
    try {
        co_await openExternalLink(address);
    } catch (const LinkOpenError& e) {
        // The page can be closed while the link is being opened; the guarded pointer is then null
        // and the toast is skipped. Errors of other types are not handled here and leave the
        // coroutine.
        if (context)
            showErrorToast(context, e.message());
    }
}

} // namespace

AiDetectorPage::AiDetectorPage(AiDetectorPageParams params, QWidget* parent)
    : QWidget(parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("aiDetectorPage"));
    // Lets the page take keyboard focus, which keyPressEvent needs to see Escape.
    setFocusPolicy(Qt::StrongFocus);
    if (params_.website.isEmpty())
        params_.website = aiDetectorAddress();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("aiDetectorHeader"));
    header->setFixedHeight(kHeaderHeight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(kHeaderPadding, 0, kHeaderPadding, 0);
    row->setSpacing(kTitleGap);
    back_ = new TapArea([this] { goBack(); });
    back_->setObjectName(QStringLiteral("aiDetectorBack"));
    back_->setFixedSize(kAiDetectorBackSize, kAiDetectorBackSize);
    auto* backIcon = new QVBoxLayout(back_);
    backIcon->setContentsMargins(0, 0, 0, 0);
    backIcon->addWidget(materialIcon(material::kArrowBackIosNew, kBackIconSize), 0, Qt::AlignCenter);
    row->addWidget(back_);
    row->addStretch(1);
    auto* title = new QLabel(kTitle);
    title->setObjectName(QStringLiteral("aiDetectorTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(kTitleSize);
    titleFont.setBold(true);
    title->setFont(titleFont);
    row->addWidget(title);
    GeneralButton::Params website;
    website.size = ButtonSize::small;
    website.type = ButtonType::outline;
    website.text = kWebsiteText;
    website.onPressed = [this] { openWebsite(); };
    website_ = new GeneralButton(std::move(website));
    website_->setObjectName(QStringLiteral("aiDetectorWebsite"));
    row->addWidget(website_);
    row->addStretch(1);
    // As wide as the back button, so the title stands in the middle.
    row->addSpacing(kAiDetectorBackSize);
    column->addWidget(header);

    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("aiDetectorBody"));
    // body_ is a plain QWidget, so its resizes are caught through this filter, and eventFilter
    // answers them with placeBody().
    body_->installEventFilter(this);
    column->addWidget(body_, 1);
    if (params_.controller)
        web_ = params_.controller->createWidget();
    // web_ is a QPointer: if the widget is destroyed elsewhere, it reads as null and placeBody()
    // passes over it.
    if (web_) {
        web_->setObjectName(QStringLiteral("aiDetectorWeb"));
        web_->setParent(body_);
    }
    spinner_ = new LoadingSpinner(kSpinnerSize, QColor(), kAiDetectorSpinnerStroke, body_);
    score_ = new QLabel;
    score_->setObjectName(QStringLiteral("aiDetectorScore"));
    QFont scoreFont = score_->font();
    scoreFont.setPixelSize(kScoreTextSize);
    scoreFont.setBold(true);
    score_->setFont(scoreFont);
    scoreCard_ = new AiScoreCard(score_);
    scoreCard_->setParent(body_);
    scoreCard_->hide();

    session_ = std::make_shared<AiDetectorSession>(AiDetectorParams{
        params_.script, params_.controller, params_.creationId, params_.onScore, params_.clock});
    // The listener reaches the page through a guarded pointer, so a state that arrives after the
    // page is gone draws nothing.
    QPointer<AiDetectorPage> self(this);
    subscription_ = session_->listen([self](const AiDetectorState& state) {
        if (self)
            self->render(state);
    });
    // Draws the initial state, in which detecting is true, so the spinner is there from the
    // beginning. Listening and rendering both come before start(), so no state that start() leads
    // to is missed.
    render(session_->state());
    session_->start();
}

AiDetectorPage::~AiDetectorPage()
{
    // Cancelled before the close, so nothing emitted while closing can call render() on a page
    // being destroyed. A destructor cannot await, so close() runs detached.
    subscription_.cancel();
    runDetached(session_->close());
}

bool AiDetectorPage::isDetecting() const
{
    return session_->state().detecting;
}

QString AiDetectorPage::scoreText() const
{
    // isVisibleTo(this) asks whether the card would show if the page did, so the text is also
    // right while the page itself is hidden.
    return scoreCard_->isVisibleTo(this) ? score_->text() : QString();
}

void AiDetectorPage::render(const AiDetectorState& state)
{
    spinner_->setVisible(state.detecting);
    if (state.score) {
        // A score of 87 reads "AI 生成概率: 87%".
        score_->setText(kScorePrefix + QString::number(*state.score) + QStringLiteral("%"));
        scoreCard_->adjustSize();
        scoreCard_->show();
    } else {
        scoreCard_->hide();
    }
    // Placed again after each state, because a new text changes the card's width and with it the
    // left edge that keeps the card at the right.
    placeBody();
}

void AiDetectorPage::placeBody()
{
    const QRect area = body_->rect();
    if (web_)
        web_->setGeometry(area);
    // In a body of 800 x 600 the centre is (399, 299), and half of the 36 px spinner is 18, so the
    // spinner goes to (381, 281).
    spinner_->move(area.center() - QPoint(kSpinnerSize / 2, kSpinnerSize / 2));
    // Raised over the web view's widget, which fills the same area; the card is raised last and so
    // lies on top of both.
    spinner_->raise();
    const QSize card = scoreCard_->sizeHint();
    // Measured from the right edge: with a body 800 wide, an inset of 32 and a card 150 wide, x is
    // 800 - 32 - 150 = 618.
    scoreCard_->setGeometry(area.width() - kScoreInset - card.width(), kScoreInset, card.width(), card.height());
    scoreCard_->raise();
}

bool AiDetectorPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches the resize: the event still goes on to body_ through the base class.
    if (watched == body_ && event->type() == QEvent::Resize)
        placeBody();
    return QWidget::eventFilter(watched, event);
}

void AiDetectorPage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const AppThemeColors& colors = themeColorsOf(this);
    p.fillRect(rect(), colors.surface);
    // The divider takes the header's last pixel row, y 55 of a header 56 high.
    p.fillRect(QRect(0, kHeaderHeight - 1, width(), 1), colors.divider);
}

void AiDetectorPage::goBack()
{
    // A page in an overlay layer is taken out by that layer; one shown elsewhere deletes itself.
    // deleteLater waits for the event loop, which matters because goBack() runs inside a tap on
    // back_, a child of this page.
    if (OverlayLayer* layer = OverlayLayer::of(this); layer && parentWidget())
        layer->remove(this);
    else
        deleteLater();
}

void AiDetectorPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Accepting stops Escape here, so the widgets underneath do not act on it as well.
        event->accept();
        goBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AiDetectorPage::openWebsite()
{
    // The coroutine gets the address as its own text and the page as a guarded pointer, so it can
    // outlast the page.
    runDetached(openAiDetectorWebsite(QPointer<QWidget>(this), params_.website.toString()));
}

AiDetectorPage* buildAiDetectorScript(QWidget* context, const Nullable<TDWIMAiRagCreation>& openCreation,
                                      const QList<TextChunkEvent>& chunks, std::shared_ptr<WebView> controller,
                                      std::function<void(int)> onScore, std::shared_ptr<Clock> clock)
{
    if (!openCreation) {
        showErrorToast(context, CreationPageState::kNoOpenCreationText);
        return nullptr;
    }
    // An exception while the script or the page is being made is logged and gives nullptr, so the
    // caller has to expect a null page even with an open creation.
    try {
        AiDetectorPageParams params;
        params.script = aiDetectorScript(aiDetectorParagraphs(aiDetectorText(chunks)));
        params.controller = std::move(controller);
        params.creationId = openCreation->id;
        params.onScore = std::move(onScore);
        params.clock = std::move(clock);
        OverlayLayer* layer = context ? OverlayLayer::of(context) : nullptr;
        // Checked before the page is made, because its constructor already starts a session and
        // may reload the web view. A null context has no layer and ends here too.
        if (!layer)
            throw std::runtime_error("no window to show the page over");
        auto* page = new AiDetectorPage(std::move(params));
        layer->insert(page);
        page->show();
        // Gives the page the keyboard at once, so Escape works without a click first.
        page->setFocus(Qt::OtherFocusReason);
        return page;
    } catch (const std::exception& e) {
        logError(QStringLiteral("打开 GPTZero 检测失败: ") + QString::fromUtf8(e.what()));
        return nullptr;
    }
}

} // namespace mofan
