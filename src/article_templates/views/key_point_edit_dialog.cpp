/*
 * Edits a key point on private copies of its texts and keywords, so the caller's key point stays
 * as it was until the confirm callback receives the new values. The constructor fills the text
 * controllers and keywords_ from the given key point, or leaves them empty for a new one. Adding
 * or deleting a keyword changes keywords_ first and then rebuilds the whole chip row from it, so
 * the list is the truth and the chips only mirror it. Confirming checks the form, hands over the
 * values and closes.
 */
#include "article_templates/views/key_point_edit_dialog.h"

#include "article_templates/views/template_chip.h"
#include "article_templates/views/template_text_field.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/layout/wrap_layout.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kKeyPointDialogPadding = spaceStep::k2xl;
constexpr double kKeyPointDialogTitleSize = typeStep::kTitle;
constexpr int kKeyPointDialogGapBelowTitle = spaceStep::kLg;
constexpr int kKeyPointDialogFieldGap = spaceStep::kMd;
constexpr int kKeyPointDialogGapAboveButtons = spaceStep::kXl;
constexpr int kKeyPointDialogTitleLength = 200;
constexpr int kKeyPointDialogTextLength = 400;
constexpr int kKeyPointDialogTextLines = 3;
constexpr int kKeywordBoxPadding = spaceStep::kMd;
constexpr double kKeywordBoxRadius = 8;
constexpr int kKeywordChipGap = spaceStep::kSm;
constexpr int kKeywordRowGap = spaceStep::kSm;
constexpr int kKeywordAddIconSize = 18;
constexpr int kKeyPointDialogScrollRoom = spaceStep::kMd; // keeps the fields clear of the scroll bar

// The bordered box that holds the keywords and their field.
class KeywordBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(themeOf(this).colors.divider, 1));
        p.setBrush(Qt::NoBrush);
        // The pen is one pixel wide and centred on its path, so the path is moved in by half a
        // pixel to keep the line whole. In a box 100 wide it runs from 0.5 to 99.5 and the stroke
        // covers 0 to 100.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kKeywordBoxRadius, kKeywordBoxRadius);
    }
};

} // namespace

KeyPointEditDialog::Params KeyPointEditDialog::forAdding(std::function<void(const KeyPointEditValues&)> onConfirmed)
{
    // Without a key point the constructor starts with empty fields and no keywords.
    return Params{.keyPoint = std::nullopt,
                  .title = QStringLiteral("添加关键点"),
                  .confirmLabel = QStringLiteral("添加"),
                  .onConfirmed = std::move(onConfirmed)};
}

KeyPointEditDialog::Params KeyPointEditDialog::forEditing(const TemplateKeyPoint& keyPoint,
                                                          std::function<void(const KeyPointEditValues&)> onConfirmed)
{
    // The key point is copied into the params, so the caller's object need not outlive this call.
    return Params{.keyPoint = keyPoint,
                  .title = QStringLiteral("编辑关键点"),
                  .confirmLabel = QStringLiteral("保存"),
                  .onConfirmed = std::move(onConfirmed)};
}

KeyPointEditDialog::KeyPointEditDialog(Params params, QWidget* parent)
    : DialogSurface(kDefaultRadius, parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("keyPointEditDialog"));
    setFixedWidth(kWidth);
    // Points into params_, not into the constructor's argument, which has already been moved from.
    // Null means a new key point.
    const TemplateKeyPoint* point = params_.keyPoint ? &*params_.keyPoint : nullptr;
    title_ = new TextController(point ? point->title : QString(), this);
    description_ = new TextController(point ? point->description : QString(), this);
    // A missing example is shown as empty text, and confirm() reads it back as text too, so none
    // and empty are no longer told apart afterwards.
    example_ = new TextController(point ? point->example.valueOr(QString()) : QString(), this);
    keywordInput_ = new TextController(this);
    if (point)
        keywords_ = point->keywords;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kKeyPointDialogPadding, kKeyPointDialogPadding, kKeyPointDialogPadding,
                               kKeyPointDialogPadding);
    column->setSpacing(0);
    auto* titleText =
        new GeneralText({.text = params_.title, .fontSize = kKeyPointDialogTitleSize, .fontWeight = 700});
    titleText->setObjectName(QStringLiteral("dialogTitle"));
    column->addLayout(dialogHead(this, titleText).row);
    column->addSpacing(kKeyPointDialogGapBelowTitle);

    form_ = new QWidget;
    form_->setObjectName(QStringLiteral("keyPointForm"));
    auto* fields = new QVBoxLayout(form_);
    fields->setContentsMargins(0, 0, kKeyPointDialogScrollRoom, 0);
    fields->setSpacing(kKeyPointDialogFieldGap);
    fields->addWidget(
        new TemplateTextField({.value = title_,
                               .label = QStringLiteral("标题"),
                               .hint = QStringLiteral("输入关键点标题"),
                               .maxLength = kKeyPointDialogTitleLength,
                               .validator = TemplateTextField::required(QStringLiteral("请输入关键点标题"))}));
    fields->addWidget(new TemplateTextField({.value = description_,
                                             .label = QStringLiteral("描述"),
                                             .hint = QStringLiteral("描述这个关键点的具体要求"),
                                             .maxLength = kKeyPointDialogTextLength,
                                             .lines = kKeyPointDialogTextLines}));
    fields->addWidget(new TemplateTextField({.value = example_,
                                             .label = QStringLiteral("示例内容"),
                                             .hint = QStringLiteral("为这个关键点提供一个具体的示例"),
                                             .maxLength = kKeyPointDialogTextLength,
                                             .lines = kKeyPointDialogTextLines}));

    keywordBox_ = new KeywordBox;
    keywordBox_->setObjectName(QStringLiteral("keywordBox"));
    auto* box = new QVBoxLayout(keywordBox_);
    box->setContentsMargins(kKeywordBoxPadding, kKeywordBoxPadding, kKeywordBoxPadding, kKeywordBoxPadding);
    box->setSpacing(kKeywordRowGap);
    box->addWidget(
        new GeneralText({.text = QStringLiteral("关键词"), .fontSize = typeStep::kBodySmall, .fontWeight = 500}));
    auto* chips = new QWidget;
    chips->setObjectName(QStringLiteral("keywordChips"));
    keywordRow_ = new WrapLayout(kKeywordChipGap, kKeywordChipGap, chips);
    keywordRow_->setContentsMargins(0, 0, 0, 0);
    box->addWidget(chips);
    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(kKeywordChipGap);
    addRow->addWidget(new TemplateTextField({.value = keywordInput_,
                                             .label = QStringLiteral("添加关键词"),
                                             .hint = QStringLiteral("输入关键词后按回车添加"),
                                             .onSubmitted = [this] { addKeyword(); }}),
                      1, Qt::AlignBottom);
    GeneralButton::Params add;
    add.size = ButtonSize::small;
    add.type = ButtonType::outline;
    add.icon = materialIcon(material::kAdd, kKeywordAddIconSize);
    add.onPressed = [this] { addKeyword(); };
    addKeyword_ = new GeneralButton(std::move(add));
    addKeyword_->setObjectName(QStringLiteral("addKeyword"));
    addRow->addWidget(addKeyword_, 0, Qt::AlignBottom);
    box->addLayout(addRow);
    fields->addWidget(keywordBox_);

    // The form keeps its natural height and scrolls once the dialog reaches its limit.
    form_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    QScrollArea* scroll = plainScrollArea(form_);
    scroll->setWidgetResizable(true);
    // The stretch gives the scroll area the spare height, and the head and the buttons sit outside
    // it, so they stay in view while the fields scroll.
    column->addWidget(scroll, 1);
    column->addSpacing(kKeyPointDialogGapAboveButtons);
    const DialogActions actions = dialogActions(this, params_.confirmLabel, [this] { confirm(); });
    confirm_ = actions.confirm;
    confirm_->setObjectName(QStringLiteral("confirm"));
    cancel_ = actions.cancel;
    cancel_->setObjectName(QStringLiteral("cancel"));
    column->addLayout(actions.row);
    // Shows the keywords of an edited key point, or hides the chip row when there are none. It
    // needs keywordRow_ and its parent widget, so it comes after they are built.
    renderKeywords();
}

// Walks the layout rather than the child widgets: renderKeywords() takes old chips out of the
// layout at once but deletes them later, so a search by child could still find removed ones.
QList<TemplateChip*> KeyPointEditDialog::keywordChips() const
{
    QList<TemplateChip*> chips;
    for (int i = 0; i < keywordRow_->count(); ++i)
        if (auto* chip = qobject_cast<TemplateChip*>(keywordRow_->itemAt(i)->widget()))
            chips.append(chip);
    return chips;
}

// Finds the field by object name, so "标题" looks for "templateField:标题". A label that matches no
// field gives null.
TemplateTextField* KeyPointEditDialog::field(const QString& label) const
{
    return findChild<TemplateTextField*>(QStringLiteral("templateField:") + label);
}

// Empty input is ignored, which makes Enter in an empty field harmless. The text is not trimmed,
// so a single space counts as a keyword. The input is cleared only after its text has been copied
// into the list.
void KeyPointEditDialog::addKeyword()
{
    const QString text = keywordInput_->text();
    if (text.isEmpty())
        return;
    keywords_.append(text);
    keywordInput_->clear();
    renderKeywords();
}

void KeyPointEditDialog::renderKeywords()
{
    // takeAt hands over the layout item, which must be deleted here; deleting it does not delete
    // the chip it refers to. The chip goes through deleteLater because this can run from that
    // chip's own delete handler, and destroying it at once would pull the running callback from
    // under itself.
    while (QLayoutItem* item = keywordRow_->takeAt(0)) {
        if (QWidget* chip = item->widget())
            chip->deleteLater();
        delete item;
    }
    for (qsizetype i = 0; i < keywords_.size(); ++i) {
        const QString keyword = keywords_.at(i);
        // The handler keeps its own copy of the word, because keywords_ changes while it runs.
        // With the keywords 甲, 乙, 甲, deleting either 甲 leaves 乙, 甲.
        auto* chip = new TemplateChip({.text = keyword, .onDelete = [this, keyword] {
                                           // The first equal one: chips of the same word are alike.
                                           keywords_.removeOne(keyword);
                                           renderKeywords();
                                       }});
        keywordRow_->addWidget(chip);
    }
    // An empty row is hidden so that the box layout leaves no gap for it between the heading and
    // the input.
    keywordRow_->parentWidget()->setVisible(!keywords_.isEmpty());
    keywordRow_->invalidate();
}

// The check covers the whole form, but only the title has a validator, so the other texts may be
// empty. A word still sitting in the keyword input is not part of the result; only those already
// in keywords_ are handed over.
void KeyPointEditDialog::confirm()
{
    if (!validateTemplateFields(form_))
        return;
    // The values are gathered in full before the callback runs and the dialog closes, so the
    // receiver gets copies that do not depend on the controllers.
    const KeyPointEditValues values{title_->text(), description_->text(), example_->text(), keywords_};
    if (params_.onConfirmed)
        params_.onConfirmed(values);
    closeModalDialog(this);
}

// The height limit is set on showing because only then is the dialog placed in its host window. A
// host 900 high allows 540. If the dialog is its own window there is no host to measure, and no
// limit is set. The limit is worked out again at the next show, not when the host is resized.
void KeyPointEditDialog::showEvent(QShowEvent* event)
{
    DialogSurface::showEvent(event);
    if (QWidget* host = window(); host && host != this)
        setMaximumHeight(int(host->height() * kMaxHeightShare));
}

} // namespace mofan
