/*
 * Shows the segments of one document in a fixed-size dialog with three stacked pages: spinner,
 * empty text and scrolling list. On opening it asks the bloc for the segments unless the state
 * already has an entry for the document, then draws the current state and listens for later ones.
 * render() picks the page and rebuilds the list only when the segments differ from those shown.
 * The coroutine at the end makes the dialog and waits until it is closed.
 */
#include "virtual_humans/views/memory_segment_preview_dialog.h"

#include "virtual_humans/state/memory_documents_bloc.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/layout/centred_box.h"
#include "kit/layout/vertical_gap.h"
#include "kit/scroll/overlay_scrollbar_view.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kMemorySegmentPreviewDialogPadding = spaceStep::k2xl;
constexpr double kMemorySegmentPreviewDialogTitleFontSize = 17; // between the type steps: this head's own size
constexpr int kMemorySegmentPreviewDialogGapBelowHead = spaceStep::kLg;
constexpr int kSegmentGap = spaceStep::kMd;
constexpr QMargins kSegmentPadding(spaceStep::kMdLg, spaceStep::kMd, spaceStep::kMdLg, spaceStep::kMd);
constexpr double kSegmentRadius = 8;
constexpr int kMemorySegmentPreviewDialogSpinnerSize = 32;
constexpr double kMemorySegmentPreviewDialogSpinnerStroke = 3;
constexpr int kLineHeightPercent = 150;

// One segment: its content justified at line height 1.5 inside a thin border.
class SegmentBox : public QLabel {
public:
    // The content is escaped before line breaks become tags, so "a<b", a newline and "c" turn into
    // "a&lt;b<br/>c"; the other order would escape the breaks too. It is also the last argument
    // filled in, so a "%1" inside the content is left as it is.
    explicit SegmentBox(const QString& content)
        : QLabel(QStringLiteral("<p align=\"justify\" style=\"line-height:%1%\">%2</p>")
                     .arg(kLineHeightPercent)
                     .arg(content.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>")))),
          content_(content)
    {
        setObjectName(QStringLiteral("segment"));
        setTextFormat(Qt::RichText);
        setWordWrap(true);
        setContentsMargins(kSegmentPadding);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // The plain content is kept apart because the label's own text() is the HTML built from it.
    const QString& content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before QLabel paints: only one painter may be
            // active on a widget at a time.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(themeOf(this).colors.shader5, 1));
            painter.setBrush(Qt::NoBrush);
            // A pen 1 px wide is centred on its path, so the half-pixel inset puts the border on
            // whole pixels and keeps it inside the widget.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSegmentRadius, kSegmentRadius);
        }
        QLabel::paintEvent(event);
    }

private:
    QString content_;
};

} // namespace

// A document whose entry exists is not fetched again, even when its list is empty: the check is
// for a null pointer from find(), not for an empty list.
MemorySegmentPreviewDialog::MemorySegmentPreviewDialog(std::shared_ptr<MemoryDocumentsBloc> bloc, QString documentId,
                                                       QString name, QWidget* parent)
    : DialogSurface(kDefaultRadius, parent), bloc_(std::move(bloc)), documentId_(std::move(documentId)),
      title_(name + QStringLiteral(" 记忆片段预览"))
{
    setObjectName(QStringLiteral("memorySegmentPreview"));
    setFixedSize(kSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMemorySegmentPreviewDialogPadding, kMemorySegmentPreviewDialogPadding, kMemorySegmentPreviewDialogPadding, kMemorySegmentPreviewDialogPadding);
    column->setSpacing(0);

    auto* title = new GeneralText({.text = title_,
                                   .fontSize = kMemorySegmentPreviewDialogTitleFontSize,
                                   .fontWeight = 700,
                                   .maxLines = 1,
                                   .overflow = GeneralText::Overflow::ellipsis});
    title->setObjectName(QStringLiteral("previewTitle"));
    const DialogHead head = dialogHead(this, title);
    close_ = head.close;
    close_->setObjectName(QStringLiteral("closePreview"));
    column->addLayout(head.row);
    column->addWidget(new VerticalGap(kMemorySegmentPreviewDialogGapBelowHead));

    modes_ = new QStackedLayout;
    spinnerPage_ = centredBox(new LoadingSpinner(kMemorySegmentPreviewDialogSpinnerSize, QColor(), kMemorySegmentPreviewDialogSpinnerStroke));
    modes_->addWidget(spinnerPage_);
    auto* none = new GeneralText({.text = QStringLiteral("暂无内容"), .fontSize = typeStep::kBody});
    none->setObjectName(QStringLiteral("noContent"));
    emptyPage_ = centredBox(none);
    modes_->addWidget(emptyPage_);
    // The list page must be added third, because render() selects it by index 2; its wrapper is
    // not kept in a member as the other two pages are.
    list_ = plainScrollArea(nullptr);
    list_->setObjectName(QStringLiteral("segmentList"));
    modes_->addWidget(new OverlayScrollbarView(list_));
    column->addLayout(modes_, 1);

    // Once per opening: a fetch that fails must not turn into a request per state.
    if (!bloc_->state().docSegments.find(documentId_))
        bloc_->add(MemoryEventFetchSegments{documentId_});
    // Draws the present state directly, so the dialog has a fitting page before the listener hears
    // of any change.
    render(bloc_->state());
    subscription_ = bloc_->listen([this](const MemoryState& next) { render(next); });
}

MemorySegmentPreviewDialog::~MemorySegmentPreviewDialog()
{
    // The bloc is shared and can outlive the dialog, while the listener holds a bare `this`.
    subscription_.cancel();
}

QString MemorySegmentPreviewDialog::title() const
{
    return title_;
}

bool MemorySegmentPreviewDialog::showsSpinner() const
{
    return modes_->currentWidget() == spinnerPage_;
}

bool MemorySegmentPreviewDialog::showsNoContent() const
{
    return modes_->currentWidget() == emptyPage_;
}

QStringList MemorySegmentPreviewDialog::shownSegments() const
{
    QStringList texts;
    // The list keeps its last content while another page is in front, so the current page has to
    // be checked first.
    if (modes_->currentWidget() == spinnerPage_ || modes_->currentWidget() == emptyPage_ || !list_->widget())
        return texts;
    // The boxes come in the order they were added, which is that of the segments. SegmentBox has
    // no meta-object of its own, so the search matches any QLabel; the content widget must
    // therefore hold no other labels.
    for (const SegmentBox* box : list_->widget()->findChildren<SegmentBox*>())
        texts << box->content();
    return texts;
}

void MemorySegmentPreviewDialog::render(const MemoryState& state)
{
    const QList<MemorySegment>* segments = state.docSegments.find(documentId_);
    // Loading comes first, so the spinner covers segments already known. The pointer above leads
    // into the passed state and is used only during this call.
    if (state.isLoading) {
        modes_->setCurrentWidget(spinnerPage_);
        return;
    }
    if (!segments || segments->isEmpty()) {
        modes_->setCurrentWidget(emptyPage_);
        return;
    }
    modes_->setCurrentIndex(2);
    // An unchanged list keeps its widgets, and with them the scroll position and any selected
    // text.
    if (shown_ == *segments)
        return;
    shown_ = *segments;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kSegmentGap);
    for (const MemorySegment& segment : *segments)
        column->addWidget(new SegmentBox(segment.content));
    // Takes up spare height, so a few short segments stay at the top at their own height instead
    // of being stretched.
    column->addStretch(1);
    // takeWidget() hands the old content back to this code, which lets it go later; setWidget()
    // alone would delete it on the spot.
    if (QWidget* old = list_->takeWidget())
        old->deleteLater();
    list_->setWidget(content);
    content->setAutoFillBackground(false); // after setWidget, which turns it on
}

QCoro::Task<> showMemorySegmentPreviewDialog(std::shared_ptr<MemoryDocumentsBloc> bloc, QString documentId,
                                             QString name, QWidget* context)
{
    // Made without a parent and passed on with `context`. The dialog holds its own share of the
    // bloc, and its pointer is not used after the await.
    auto* dialog = new MemorySegmentPreviewDialog(std::move(bloc), std::move(documentId), std::move(name));
    co_await showModalDialog(dialog, context);
}

} // namespace mofan
