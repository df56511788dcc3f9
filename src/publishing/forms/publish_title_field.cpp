/*
 * Edits the name of a publish record in a one-line input with a label and a reset button. Typing
 * stays local until the input loses focus; then a changed text goes to the bloc as an update of
 * the record's name. The answer comes back through setView(), which replaces the held record and
 * the shown text. lastSentName_ links the two directions by remembering the name last sent or
 * received, so that leaving the input without a change sends nothing.
 */
#include "publishing/forms/publish_title_field.h"

#include "kit/focus/focus_node.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/i18n/localization.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "publishing/forms/publish_field_parts.h"
#include "publishing/state/publish_ii_bloc.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kPublishTitleLabelGap = spaceStep::kXs;
constexpr int kPublishTitleHeaderGap = spaceStep::k2xs;
constexpr int kPublishTitleResetSize = 20;
constexpr int kPublishTitleResetIconSize = 16;
constexpr double kPublishTitleMarkFontSize = typeStep::kSubtitle;
const char* const kPublishTitleLabelKey = "platform.publish.general.title";
const char* const kPublishTitleResetKey = "platform.publish.general.titleResetHintText";

// The generic lambda is compiled for each record type the visit can meet, so every one of them
// needs a name member of the same type.
QString publishRecordName(const PublishRecord& record)
{
    return record.visit([](const auto& typed) { return typed.name; });
}
} // namespace

PublishTitleField::PublishTitleField(Params params, std::shared_ptr<PublishIIBloc> bloc, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), bloc_(std::move(bloc))
{
    setObjectName(QStringLiteral("publishTitleField"));
    setFixedSize(params_.width, params_.height);
    // Set before the controller is made, so the text and the remembered name start out equal and a
    // first visit without typing sends nothing.
    lastSentName_ = publishRecordName(params_.view);
    controller_ = new TextController(lastSentName_, this);
    focusNode_ = new FocusNode(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kPublishTitleLabelGap);

    labelRow_ = new QWidget;
    labelRow_->setMaximumWidth(params_.labelWidth);
    auto* header = new QHBoxLayout(labelRow_);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(kPublishTitleHeaderGap);
    if (params_.required) {
        required_ = new GeneralText({.text = QStringLiteral("*"), .fontSize = kPublishTitleMarkFontSize, .maxLines = 1});
        required_->setObjectName(QStringLiteral("publishTitleRequired"));
        header->addWidget(required_, 0, Qt::AlignVCenter);
    }
    // Made without a text; applyTexts() fills it at the end of the constructor and again on a
    // language change.
    label_ = publishFieldLabel(QString(), params_.labelWidth);
    header->addWidget(label_, 0, Qt::AlignVCenter);
    QPointer<PublishTitleField> self(this);
    reset_ = new TooltipIconButton({.width = kPublishTitleResetSize,
                                    .icon = materialIcon(material::kRefresh, kPublishTitleResetIconSize),
                                    .onPressed =
                                        [self] {
                                            // The input follows when the updated record comes back.
                                            if (self)
                                                self->sendName(self->params_.sourceView.name);
                                        }});
    reset_->setObjectName(QStringLiteral("publishTitleReset"));
    header->addWidget(reset_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    column->addWidget(labelRow_, 0, Qt::AlignLeft);

    input_ = new AppTextField({.hint = params_.hintText,
                               .focusNode = focusNode_,
                               .maxLength = params_.maxCount,
                               .controller = controller_,
                               .minLines = 1,
                               .maxLines = 1});
    column->addWidget(input_, 1);
    connect(focusNode_, &FocusNode::focusChanged, this, &PublishTitleField::onFocusChanged);
    applyTexts();
}

PublishTitleField::~PublishTitleField()
{
    // The child widgets are destroyed by the QWidget base, after this class's members are gone. A
    // focus change during that teardown would otherwise reach onFocusChanged() on a partly
    // destroyed object.
    disconnect(focusNode_, nullptr, this, nullptr);
}

QString PublishTitleField::text() const
{
    return controller_->text();
}

void PublishTitleField::setView(const PublishRecord& view)
{
    // An equal record must not reset the input, since that would discard what the user is typing.
    if (view == params_.view)
        return;
    params_.view = view;
    // The remembered name changes together with the text; otherwise the next loss of focus would
    // send the received name back as if it had been typed.
    lastSentName_ = publishRecordName(view);
    controller_->setText(lastSentName_);
}

void PublishTitleField::onFocusChanged(bool focused)
{
    if (focused)
        return;
    const QString typed = controller_->text();
    if (typed == lastSentName_)
        return;
    // With "A" held and "AB" typed, leaving the input sends "AB" and remembers it, so leaving
    // again before the record returns sends nothing.
    lastSentName_ = typed;
    sendName(typed);
}

void PublishTitleField::sendName(const QString& name)
{
    // Without a bloc the input still takes text, but neither typing nor the reset button sends
    // anything.
    if (!bloc_)
        return;
    // The update names the record it applies to, params_.view, and carries only the changed
    // member, so setView() has to keep that record current.
    PublishIIEventUpdateViewGeneric update {params_.view, {}};
    update.data.insert(QStringLiteral("name"), Json(name.toStdString()));
    bloc_->add(update);
}

void PublishTitleField::applyTexts()
{
    label_->setText(i18n(kPublishTitleLabelKey));
    reset_->tooltip()->setMessage(i18n(kPublishTitleResetKey));
    // The mark exists only for a required title. Its colour is read from the theme here, which is
    // why a palette change runs this method as well.
    if (required_)
        required_->setColor(themeOf(this).colorScheme().error);
}

void PublishTitleField::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        applyTexts();
}

} // namespace mofan
