#include "publishing/views/work_name_field.h"

#include "core/state/run_detached.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "workspace/services/document_service.h"
#include "workspace/state/view_list_bloc.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace mofan {

namespace {
constexpr int kWorkNameFieldWeight = 500;
// The characters of its type the input keeps room for before the insets.
constexpr int kWorkNameFieldRoomCharacters = 9;
} // namespace

WorkNameField::WorkNameField(int maxLength, ViewEntity work, WorkNameFieldServices services, Look look,
                             QWidget* parent)
    : QWidget(parent), maxLength_(maxLength), work_(std::move(work)), services_(std::move(services)),
      look_(std::move(look))
{
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(look_.sideInset, 0, look_.sideInset, 0);
    row->setSpacing(0);
    input_ = new QLineEdit;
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
    theme.appColors.hintCaptionStyle.applyTo(counter_);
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
    const int room = int(kWorkNameFieldRoomCharacters * look_.fontSize) + counter_->sizeHint().width();
    const int spare = (width() - room) / 2;
    const int inset = std::max(look_.leastInset, std::min(look_.sideInset, spare));
    if (layout()->contentsMargins().left() != inset)
        layout()->setContentsMargins(inset, 0, inset, 0);
}

} // namespace mofan
