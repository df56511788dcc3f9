/*
 * Lets the user edit the prefix of a file name and hands it back through a coroutine. Typing runs
 * validate(), which only updates the error display; the button and submitting the field both run
 * save(), which checks again, stores the result and closes the dialog. showMemoryRenameDialog()
 * copies that result as the dialog closes and returns it to the awaiting caller. A dialog left
 * without a successful save() has no result, which the caller sees as an empty optional.
 */
#include "virtual_humans/views/memory_rename_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/dialog_rows.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/input_decorator.h"
#include "kit/layout/vertical_gap.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace mofan {

namespace {
constexpr int kMemoryRenameDialogPadding = spaceStep::k2xl;
constexpr int kTitleIconSize = 22;
constexpr double kMemoryRenameDialogTitleFontSize = typeStep::kTitle;
constexpr double kMemoryRenameDialogLabelFontSize = typeStep::kBodySmall;
constexpr double kErrorFontSize = typeStep::kCaption;
constexpr double kMemoryRenameDialogNoteFontSize = typeStep::kBodySmall;
constexpr int kMemoryRenameDialogGapBelowTitle = spaceStep::kXl;
constexpr int kMemoryRenameDialogGapBelowLabel = spaceStep::kXsSm;
constexpr int kGapBelowField = spaceStep::kXs;
constexpr int kGapAboveNote = spaceStep::kMd;
constexpr int kMemoryRenameDialogGapAboveButtons = spaceStep::kXl;
constexpr int kSuffixGap = spaceStep::kSm;
constexpr QMargins kSuffixPadding(spaceStep::kMd, 0, spaceStep::kMd, 0);
constexpr int kMemoryRenameDialogFieldHeight = 40;
constexpr double kBoxRadius = 8;
constexpr QMargins kNotePadding(spaceStep::kMd, spaceStep::kSmMd, spaceStep::kMd, spaceStep::kSmMd);
constexpr int kNoteIconSize = 18;

// A rounded box in a given fill holding one child.
class FilledBox : public QWidget {
public:
    // Takes a function rather than a colour, so each paint asks the current theme and the box
    // follows a theme change without being told.
    FilledBox(std::function<QColor(const AppTheme&)> fill, QWidget* child, QMargins padding)
        : fill_(std::move(fill))
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(padding);
        row->addWidget(child);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill_(themeOf(this)));
        painter.drawRoundedRect(QRectF(rect()), kBoxRadius, kBoxRadius);
    }

private:
    std::function<QColor(const AppTheme&)> fill_;
};

} // namespace

MemoryRenameDialog::MemoryRenameDialog(MemoryFileNameParts parts, QWidget* parent) : DialogSurface(kDefaultRadius, parent)
{
    setObjectName(QStringLiteral("memoryRenameDialog"));
    setFixedWidth(kWidth);
    // Read once for the icons and the error text, which get their colours here; the filled boxes
    // look up theirs at each paint.
    const AppTheme& theme = themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMemoryRenameDialogPadding, kMemoryRenameDialogPadding, kMemoryRenameDialogPadding, kMemoryRenameDialogPadding);
    column->setSpacing(0);

    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(materialIcon(material::kEdit, kTitleIconSize, theme.colors.primary));
    title->addWidget(new GeneralText({.text = QStringLiteral("编辑名称"), .fontSize = kMemoryRenameDialogTitleFontSize, .fontWeight = 700}),
                     1);
    column->addLayout(title);
    column->addWidget(new VerticalGap(kMemoryRenameDialogGapBelowTitle));

    column->addWidget(new GeneralText({.text = QStringLiteral("文档名称"), .fontSize = kMemoryRenameDialogLabelFontSize, .fontWeight = 500}));
    column->addWidget(new VerticalGap(kMemoryRenameDialogGapBelowLabel));
    auto* row = new QHBoxLayout;
    row->setSpacing(kSuffixGap);
    AppTextField::Params field;
    field.hint = QStringLiteral("请输入文档名称");
    // Only the prefix can be edited, and the suffix is not part of the result. For the prefix
    // "report" and the suffix ".pdf" an unchanged save gives "report", and the caller has to join
    // the two again.
    field.initialText = parts.prefix;
    field.maxLength = kMaxLength;
    field.autofocus = true;
    field.onChanged = [this](const QString& text) { validate(text); };
    // Submitting from the keyboard takes the same path as the button, so neither way gets round
    // the checks.
    field.onSubmitted = [this](const QString&) { save(); };
    field_ = new AppTextField(std::move(field));
    field_->setObjectName(QStringLiteral("nameField"));
    row->addWidget(field_, 1);
    // Without a suffix no box is made and suffix_ stays null, so users of suffixBox() must check
    // it.
    if (!parts.suffix.isEmpty()) {
        suffix_ = new GeneralText({.text = parts.suffix, .fontSize = typeStep::kBody, .textAlign = Qt::AlignVCenter});
        suffix_->setObjectName(QStringLiteral("suffix"));
        auto* box = new FilledBox([](const AppTheme& t) { return t.colors.hoverBG3; }, suffix_, kSuffixPadding);
        box->setFixedHeight(kMemoryRenameDialogFieldHeight);
        row->addWidget(box, 0, Qt::AlignTop);
    }
    column->addLayout(row);
    column->addWidget(new VerticalGap(kGapBelowField));
    error_ = new GeneralText({.text = QString(), .fontSize = kErrorFontSize});
    error_->setObjectName(QStringLiteral("nameError"));
    error_->setColor(theme.colors.red);
    // Hidden from the start, so the empty label takes no room in the column and errorText()
    // reports no error.
    error_->hide();
    column->addWidget(error_);

    column->addWidget(new VerticalGap(kGapAboveNote));
    auto* note = new QWidget;
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->setSpacing(8);
    noteRow->addWidget(materialIcon(material::kInfo, kNoteIconSize, theme.fixedColors.infoButton), 0, Qt::AlignTop);
    noteRow->addWidget(new GeneralText({.text = QStringLiteral("修改名称不会影响文档内容，仅更改显示名称"),
                                        .fontSize = kMemoryRenameDialogNoteFontSize}),
                       1);
    column->addWidget(new FilledBox([](const AppTheme& t) { return t.colors.tint9; }, note, kNotePadding));

    column->addWidget(new VerticalGap(kMemoryRenameDialogGapAboveButtons));
    const DialogActions actions = dialogActions(this, QStringLiteral("保存"), [this] { save(); });
    cancel_ = actions.cancel;
    cancel_->setObjectName(QStringLiteral("cancelRename"));
    save_ = actions.confirm;
    save_->setObjectName(QStringLiteral("saveRename"));
    column->addLayout(actions.row);
}

QString MemoryRenameDialog::errorText() const
{
    // Asks isHidden() and not isVisible(), so an error is reported even while the dialog itself is
    // not on screen.
    return error_->isHidden() ? QString() : error_->text();
}

void MemoryRenameDialog::setError(const QString& error)
{
    // The one place that changes the error, keeping the label, its visibility and the field's own
    // error mark in step. An empty string clears all three.
    error_->setText(error);
    error_->setVisible(!error.isEmpty());
    field_->decorator()->setErrorText(error);
}

void MemoryRenameDialog::validate(const QString& text)
{
    // Blanks alone count as empty. The length is that of the text as typed, while save() measures
    // the trimmed name: 99 characters and two trailing blanks are 101 here and 99 there.
    if (text.trimmed().isEmpty())
        setError(QStringLiteral("名称不能为空"));
    else if (AppTextField::characterCount(text) <= kMaxLength)
        setError(QString());
    else
        setError(QStringLiteral("名称不能超过100个字符"));
}

void MemoryRenameDialog::save()
{
    // Does its own checks instead of relying on validate(), which runs only on a change: a field
    // that started out empty has not been checked yet. On an error the dialog stays open and
    // result_ is untouched.
    const QString name = field_->text().trimmed();
    if (name.isEmpty()) {
        setError(QStringLiteral("名称不能为空"));
        return;
    }
    if (AppTextField::characterCount(name) > kMaxLength) {
        setError(QStringLiteral("名称不能超过100个字符"));
        return;
    }
    // Must be set before closing, because the closing callback reads result() from the dialog.
    result_ = name;
    closeModalDialog(this);
}

QCoro::Task<std::optional<QString>> showMemoryRenameDialog(MemoryFileNameParts parts, QWidget* context)
{
    auto* dialog = new MemoryRenameDialog(std::move(parts));
    // Shared between this coroutine and the callback, so the name outlives the dialog. After the
    // await only this copy is read, never the dialog pointer.
    auto result = std::make_shared<std::optional<QString>>();
    // Named before the await: a lambda built inside the awaited expression
    // lost what it wrote (GCC 12).
    std::function<void()> onClosed = [dialog, result] { *result = dialog->result(); };
    co_await showModalDialog(dialog, context, std::move(onClosed));
    co_return std::optional<QString>(*result);
}

} // namespace mofan
