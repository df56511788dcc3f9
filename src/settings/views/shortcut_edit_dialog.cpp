/*
 * Records one key combination and hands it to onSave. The dialog itself holds the focus and the
 * read-only field merely displays the result, so all input passes through keyPressEvent(), which
 * submits, cancels or records. submit() closes the dialog unless the conflict check names another
 * use, in which case the error stays up until the next recorded key.
 */
#include "settings/views/shortcut_edit_dialog.h"

#include "kit/dialogs/show_modal_dialog.h"
#include "kit/i18n/localization.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "settings/models/key_combination_text.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kPadding = spaceStep::k2xl;
constexpr int kShortcutEditDialogGap = spaceStep::kMd;
constexpr double kTitleSize = typeStep::kSubtitle;
constexpr int kTitleWeight = 500;
constexpr double kErrorSize = typeStep::kCaption;
constexpr int kFieldRadius = 4;
constexpr double kCornerRadius = 8;

} // namespace

ShortcutEditDialog::ShortcutEditDialog(Options options, QWidget* parent) : QFrame(parent), options_(std::move(options))
{
    setObjectName(QStringLiteral("shortcutEditDialog"));
    setFixedWidth(kWidth);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kShortcutEditDialogGap);
    title_ = new GeneralText({.text = i18n("settings.shortcuts.updateShortcutStep"),
                              .fontSize = kTitleSize,
                              .fontWeight = kTitleWeight,
                              .maxLines = 2,
                              .overflow = GeneralText::Overflow::ellipsis},
                             this);
    column->addWidget(title_);
    field_ = new QLineEdit(options_.row.command, this);
    field_->setObjectName(QStringLiteral("shortcutField"));
    // Keys go to the dialog, which writes them here.
    field_->setReadOnly(true);
    // A field that could take the focus would receive the keys in place of the dialog.
    field_->setFocusPolicy(Qt::NoFocus);
    column->addWidget(field_);
    error_ = new GeneralText({.fontSize = kErrorSize, .maxLines = 2}, this);
    error_->hide();
    column->addWidget(error_);
    applyTheme();
}

void ShortcutEditDialog::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

void ShortcutEditDialog::applyTheme()
{
    const AppTheme& theme = themeOf(this);
    const ColorScheme scheme = theme.colorScheme();
    // The style sheet holds the colours as fixed text, so it is written again on each theme
    // change. HexArgb keeps the alpha part: opaque red becomes #ffff0000.
    field_->setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: %2px; padding: 6px; background: %3; color: %4; }")
            .arg(scheme.outline.name(QColor::HexArgb))
            .arg(kFieldRadius)
            .arg(theme.appColors.input.name(QColor::HexArgb))
            .arg(scheme.onBackground.name(QColor::HexArgb)));
    error_->setColor(scheme.error);
}

void ShortcutEditDialog::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // After the modal layer has taken the focus for itself.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void ShortcutEditDialog::keyPressEvent(QKeyEvent* event)
{
    // An accepted event does not travel on to the parent widgets, so a recorded key cannot trigger
    // something there too.
    event->accept();
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Shift with Enter falls through and is recorded like other keys. Enter alone or with other
    // modifiers, such as Ctrl, submits.
    if (enter && !event->modifiers().testFlag(Qt::ShiftModifier)) {
        submit();
        return;
    }
    if (key == Qt::Key_Escape) {
        closeModalDialog(this);
        return;
    }
    // Each press replaces the whole text: holding Ctrl and then pressing K gives two presses, and
    // the second one's text remains. The old error spoke of the previous text, so it goes.
    field_->setText(keyCombinationText(key, event->modifiers()));
    error_->hide();
}

void ShortcutEditDialog::submit()
{
    const QString text = field_->text();
    // Tested before the conflict check, so keeping the present combination is never reported as a
    // clash, and nothing is saved.
    if (text == options_.row.command) {
        closeModalDialog(this);
        return;
    }
    // Without a conflict function each text counts as free. With a clash the dialog stays open for
    // another try.
    if (const auto conflict = options_.conflict ? options_.conflict(text) : std::nullopt) {
        error_->setText(i18n("settings.shortcuts.shortcutIsAlreadyUsed", {{QStringLiteral("conflict"), *conflict}}));
        error_->show();
        return;
    }
    if (options_.onSave)
        options_.onSave(text);
    // Closing comes last, so onSave runs while the dialog and its options still exist.
    closeModalDialog(this);
}

void ShortcutEditDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The area outside the rounded corners is left unpainted, and the base class's frame drawing
    // is not called.
    path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    p.fillPath(path, themeOf(this).colorScheme().surface);
}

} // namespace mofan
