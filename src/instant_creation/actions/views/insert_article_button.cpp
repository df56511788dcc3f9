/*
 * Turns an artifact's text into an editor document and hands it over as a new article, and
 * provides the button that starts this. A tap and the two insertArticleFrom functions first reduce
 * their artifact with artifactArticle() and then meet in insertArtifactArticle(). That coroutine
 * waits for the conversion, during which the card may disappear, so it follows the card and its
 * window through separate guarded pointers. The button draws its box from the theme at each paint,
 * while applyColors() pushes the theme into its icon and label.
 */
#include "instant_creation/actions/views/insert_article_button.h"

#include "instant_creation/actions/views/new_article_hand_off.h"
#include "instant_creation/actions/views/output_actions.h"

#include "ai_editing/assistant/ai_result_to_document.h"
#include "core/state/run_detached.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/loading_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "records/json_read.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>
#include <exception>
#include <optional>

namespace mofan {

namespace {

constexpr int kInsertArticleIconSize = typeStep::kBody;
constexpr int kInsertArticleTextSize = typeStep::kCaption;
constexpr int kInsertArticleHeight = spaceStep::k3xl;
constexpr int kInsertArticleGap = spaceStep::kSm;
constexpr int kInsertArticlePaddingX = spaceStep::kMd;
constexpr int kInsertArticlePaddingY = spaceStep::kSm;
constexpr int kInsertArticleRadius = spaceStep::kSm;

// Rounds to the nearest pixel: 12 at a scale of 1.1 is 13.2 and gives 13. Height, icon and text
// are scaled this way; padding, gap and corner radius are not.
int scaledInsertArticleSize(int size, double scale)
{
    return static_cast<int>(std::lround(size * scale));
}

} // namespace

QCoro::Task<> insertArtifactArticle(ArtifactInsertHost host, QWidget* card, ArtifactArticle article)
{
    const QPointer<QWidget> cardView = card;
    if (!cardView)
        co_return;
    // Checked before the loading dialog opens, so this exit has nothing to close.
    if (article.text.isEmpty()) {
        showErrorToast(cardView, kNoArtifactTextMessage);
        co_return;
    }
    // Taken before the await: a card that has gone can no longer name its window, yet the loading
    // dialog over that window must still be closed.
    const QPointer<QWidget> window = cardView->window();
    showLoadingDialog(cardView);
    std::optional<QString> failure;
    try {
        AiAnswerImages noCreation; // named: a temporary in an awaited call may be freed early
        QString text = article.text;
        const Document document = co_await aiResultToDocument(std::move(text), std::move(noCreation));
        const QString content = QString::fromStdString(document.toJsonText());
        if (window)
            hideLoadingDialog(window);
        // When the card has gone by now, the finished document is dropped and no article is
        // created.
        if (cardView) {
            // The listing view is preferred because it outlives the card; it serves to find the
            // main frame when the services bring no view list of their own.
            const QWidget* listing = host.listingContext ? host.listingContext.data() : cardView.data();
            // Sending comes first because it throws when there is no view list: the card's dialog
            // then stays open, the page does not change and the card can take the error toast.
            sendNewArticle(listing, host.services, content, article.title);
            closeModalDialog(cardView);
            goToPage(routes::creationII);
        }
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure)
        co_return;
    qDebug().noquote() << *failure;
    // A conversion that threw skipped the close above, so the loading dialog is closed here before
    // the toast.
    if (window)
        hideLoadingDialog(window);
    if (cardView)
        showErrorToast(cardView, kNewArticleFailedMessage);
}

// A plain function that returns the task: the artifact is converted before the call, so the
// running coroutine holds its own article and needs nothing of the parameter.
QCoro::Task<> insertArticleFromSynthesis(ArtifactInsertHost host, QWidget* card, SourceSynthesisArticle artifact)
{
    return insertArtifactArticle(std::move(host), card, artifactArticle(artifact));
}

QCoro::Task<> insertArticleFromWebPage(ArtifactInsertHost host, QWidget* card, WebPageArticle artifact)
{
    return insertArtifactArticle(std::move(host), card, artifactArticle(artifact));
}

InsertArticleButton::InsertArticleButton(ArtifactInsertHost host, InsertableArtifact artifact, double fontScale,
                                         QWidget* parent)
    : TapArea({}, parent), host_(std::move(host)), artifact_(std::move(artifact))
{
    setFixedHeight(scaledInsertArticleSize(kInsertArticleHeight, fontScale));
    // Maximum keeps the button from growing wider than its content when a layout has room to
    // spare.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kInsertArticlePaddingX, kInsertArticlePaddingY, kInsertArticlePaddingX,
                            kInsertArticlePaddingY);
    row->setSpacing(kInsertArticleGap);
    icon_ = materialIcon(material::kPlainFile, scaledInsertArticleSize(kInsertArticleIconSize, fontScale), {}, this);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    label_ = new QLabel(kInsertArticleText, this);
    QFont font = label_->font();
    font.setPixelSize(scaledInsertArticleSize(kInsertArticleTextSize, fontScale));
    font.setWeight(QFont::Medium);
    label_->setFont(font);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    // Comes last because it uses icon_ and label_ unchecked; the icon was made without a colour
    // and gets it here.
    applyColors();
}

void InsertArticleButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    const AppThemeColors& colors = themeColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the outline to pixel centres: in a box 100 wide it runs from 0.5 to 99.5, so the
    // 1-pixel line is sharp and not cut off at the edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(isHovered() ? withOpacity(colors.primary, 0.6) : withOpacity(colors.shader4, 0.3), 1));
    // Hovering changes the colour of border and fill; pressing only makes the fill denser, from
    // 0.5 to 0.8.
    painter.setBrush(withOpacity(isHovered() ? colors.hoverBG3 : colors.sidebarBg, isPressed() ? 0.8 : 0.5));
    painter.drawRoundedRect(box, kInsertArticleRadius, kInsertArticleRadius);
}

void InsertArticleButton::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void InsertArticleButton::tap()
{
    // The visit picks the artifactArticle() overload for the type held. Host and article are
    // passed by value, so the detached task can outlast the button, which it knows only through a
    // guarded pointer.
    std::visit(
        [this](const auto& artifact) { runDetached(insertArtifactArticle(host_, this, artifactArticle(artifact))); },
        artifact_);
}

// Runs at construction and on palette changes. The palette is set on the label, not on the button,
// so it does not lead back into changeEvent().
void InsertArticleButton::applyColors()
{
    // The secondary text of both modes: the body text, softened.
    const QColor foreground = withOpacity(themeColorsOf(this).text, 0.7);
    icon_->setColor(foreground);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, foreground);
    label_->setPalette(palette);
    update();
}

} // namespace mofan
