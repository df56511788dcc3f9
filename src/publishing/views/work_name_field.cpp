#include "publishing/views/work_name_field.h"

#include "core/state/run_detached.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "workspace/services/document_service.h"
#include "workspace/state/view_list_bloc.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace mofan {

namespace {
constexpr int kWorkNameFieldWeight = 500;
// The characters of its type the input keeps room for before the insets.
constexpr int kWorkNameFieldRoomCharacters = 9;
// Between the input's text and the counter.
constexpr int kWorkNameFieldCounterGap = spaceStep::kSm;
// QLineEdit keeps this much on either side of its text.
constexpr int kWorkNameInputTextMargin = 2;

// The name's input. While it is not being edited, a name wider than its room
// shows its start up to the last whole character that fits, then "…", instead
// of a glyph cut at the counter; editing shows and scrolls the whole name.
class WorkNameInput : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QString name = text();
        const QRect room = textRoom();
        const QFontMetrics metrics = fontMetrics();
        if (hasFocus() || name.isEmpty() || echoMode() != QLineEdit::Normal
            || metrics.horizontalAdvance(name) <= room.width()) {
            QLineEdit::paintEvent(event);
            return;
        }
        // Frameless on a clear base: the text is all there is to draw, on
        // the baseline QLineEdit puts it on.
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::Text));
        const int top = room.y() + (room.height() - metrics.height() + 1) / 2;
        painter.drawText(QPoint(room.x(), top + metrics.ascent()),
                         metrics.elidedText(name, Qt::ElideRight, room.width()));
    }

private:
    // Where QLineEdit draws its text: its contents less the text margins and
    // the room it keeps on either side.
    QRect textRoom() const
    {
        QStyleOptionFrame frame;
        initStyleOption(&frame);
        return style()
            ->subElementRect(QStyle::SE_LineEditContents, &frame, this)
            .marginsRemoved(textMargins())
            .adjusted(kWorkNameInputTextMargin, 0, -kWorkNameInputTextMargin, 0);
    }
};
} // namespace

WorkNameField::WorkNameField(int maxLength, ViewEntity work, WorkNameFieldServices services, Look look,
                             QWidget* parent)
    : QWidget(parent), maxLength_(maxLength), work_(std::move(work)), services_(std::move(services)),
      look_(std::move(look))
{
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(look_.sideInset, 0, look_.sideInset, 0);
    row->setSpacing(kWorkNameFieldCounterGap);
    input_ = new WorkNameInput;
    input_->setObjectName(look_.objectName + QStringLiteral("Input"));
    input_->setFrame(false);
    input_->setMaxLength(maxLength_);
    input_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(input_, 1);
    counter_ = new QLabel;
    counter_->setObjectName(look_.objectName + QStringLiteral("Counter"));
    row->addWidget(counter_, 0, Qt::AlignVCenter);
    setFieldText(work_.name);
    connect(input_, &QLineEdit::textChanged, this, [this] { updateCounter(); });
    input_->installEventFilter(this);
    applyStyle();
    updateCounter();
    placeInsets();
}

QString WorkNameField::counterText() const
{
    return counter_->text();
}

void WorkNameField::setFieldText(const QString& name)
{
    // The limit is for typing: a longer name made elsewhere is shown whole,
    // else the input would cut it and leaving the field would save the cut.
    input_->setMaxLength(std::max(maxLength_, static_cast<int>(name.size())));
    input_->setText(name);
    // A name wider than the field shows from its start, not its end.
    input_->home(false);
    lastSavedName_ = name;
}

void WorkNameField::setWork(ViewEntity work)
{
    if (work == work_)
        return;
    work_ = std::move(work);
    setFieldText(work_.name);
}

void WorkNameField::updateCounter()
{
    // The real length from the start: a counter that claimed the limit until
    // the first edit would show a wrong number.
    counter_->setText(QStringLiteral("%1/%2").arg(input_->text().size()).arg(maxLength_));
}

bool WorkNameField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == input_ && event->type() == QEvent::FocusOut) {
        input_->home(false);
        runDetached(saveOnLeaving());
    }
    return QWidget::eventFilter(watched, event);
}

QString WorkNameField::editedName() const
{
    const QString text = input_->text();
    return look_.refusesBlank && text.trimmed().isEmpty() ? lastSavedName_ : text;
}

QCoro::Task<> WorkNameField::saveOnLeaving()
{
    const QString text = input_->text();
    const bool refused = look_.refusesBlank && text.trimmed().isEmpty();
    if (text == lastSavedName_ || refused) {
        input_->setText(lastSavedName_);
        input_->home(false);
        co_return;
    }
    lastSavedName_ = text;
    const QPointer<WorkNameField> self(this);
    const std::shared_ptr<DocumentService> documents = services_.documents;
    const std::shared_ptr<ViewListBloc> viewList = services_.viewList;
    const ViewEntity work = work_;
    if (!documents)
        co_return;
    // A document missing from the local table is not renamed, and the name
    // stays taken: leaving again unchanged does nothing.
    std::optional<DocumentEntity> row;
    try {
        const Result<DocumentEntity> loaded = co_await documents->loadLocalDocument(work.id);
        if (loaded.isRight())
            row = loaded.value();
    } catch (...) {
    }
    if (!row)
        co_return;
    ViewEntity renamed = work;
    renamed.version = row->version;
    renamed.name = text;
    renamed.content = row->doc;
    // A row gone meanwhile ("not found item") or a database error does not
    // keep the view list from the new name.
    const Result<bool> stored = co_await documents->renameDocument(renamed);
    Q_UNUSED(stored);
    if (viewList && !viewList->isClosed())
        viewList->add(ViewsEventUpdateView{renamed, ViewUpdateData{{QStringLiteral("name"), text}}});
    if (self)
        Q_EMIT self->nameSaved(text);
}

void WorkNameField::applyStyle()
{
    const AppTheme& theme = themeOf(this);
    TextStyle style = theme.textTheme.bodyMedium;
    style.fontSize = look_.fontSize;
    style.fontWeight = kWorkNameFieldWeight;
    input_->setFont(style.font(input_->font()));
    QPalette pal = input_->palette();
    pal.setColor(QPalette::Text, style.color.isValid() ? style.color : theme.appColors.text);
    pal.setColor(QPalette::PlaceholderText, theme.appColors.hint);
    pal.setColor(QPalette::Base, theme.fixedColors.clear);
    input_->setPalette(pal);
    input_->setPlaceholderText(i18n(look_.hintKey));
    // The hint grey all but vanishes on the dark surface.
    TextStyle counter = theme.appColors.hintCaptionStyle;
    counter.color = secondaryTextColor(theme);
    counter.applyTo(counter_);
}

void WorkNameField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LanguageChange)
        applyStyle();
}

void WorkNameField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeInsets();
}

void WorkNameField::placeInsets()
{
    const int room =
        int(kWorkNameFieldRoomCharacters * look_.fontSize) + kWorkNameFieldCounterGap + counter_->sizeHint().width();
    const int spare = (width() - room) / 2;
    const int inset = std::max(look_.leastInset, std::min(look_.sideInset, spare));
    if (layout()->contentsMargins().left() != inset)
        layout()->setContentsMargins(inset, 0, inset, 0);
}

} // namespace mofan
