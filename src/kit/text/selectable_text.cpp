/*
 * Shows a piece of text in a label whose contents can be selected and copied, either wrapped or
 * cut to one line with an ellipsis. The parameters keep the full text, while the label may hold an
 * escaped HTML or shortened form of it. Resizes and font changes cut the single line anew from the
 * full text, and both the copy key and the menu translate the selection back to it.
 */
#include "kit/text/selectable_text.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace mofan {

SelectableText::SelectableText(Params params, QWidget* parent) : QLabel(parent), params_(std::move(params))
{
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A line height needs the rich text layout; the text goes in escaped, so
    // it still shows as written.
    setTextFormat(spacedLines() ? Qt::RichText : Qt::PlainText);
    setCursor(Qt::IBeamCursor);
    QFont f = font();
    f.setPixelSize(qRound(params_.fontSize));
    if (params_.fontWeight)
        f.setWeight(QFont::Weight(*params_.fontWeight));
    setFont(f);
    setWordWrap(!params_.singleLine);
    if (params_.singleLine) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(params_.text);
    }
    // The height is in whole pixels: a font size of 14 with a factor of 1.5 gives 21px.
    if (spacedLines())
        setText(QStringLiteral("<div style=\"white-space: pre-wrap; line-height: %1px;\">%2</div>")
                    .arg(qRound(params_.fontSize * *params_.lineHeight))
                    .arg(params_.text.toHtmlEscaped()));
    else
        setText(params_.text);
    applyTheme();
}

QSize SelectableText::minimumSizeHint() const
{
    if (!params_.singleLine)
        return QLabel::minimumSizeHint();
    // Zero width lets a layout shrink the label below its text, which is then elided to fit.
    return QSize(0, fontMetrics().height());
}

void SelectableText::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void SelectableText::refit()
{
    if (params_.singleLine)
        setText(fontMetrics().elidedText(params_.text, Qt::ElideRight, width()));
}

QString SelectableText::copiedText() const
{
    if (!hasSelectedText())
        return {};
    // Here text() is markup, so its offsets can't index the original; only the separators between
    // lines are turned into newlines.
    if (spacedLines()) {
        QString selected = selectedText();
        selected.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
        return selected;
    }
    const QString shown = text();
    if (shown == params_.text)
        return selectedText();
    // Shown: a prefix of the whole text and the ellipsis.
    const qsizetype start = selectionStart();
    const qsizetype end = start + selectedText().size();
    // With "abcdefgh" shown as "abcd…", prefix is 4. Selecting "bc" gives start 1 and end 3, so
    // "bc" is copied; selecting "d…" gives end 5, past the prefix, so everything from "d" on is
    // copied.
    const qsizetype prefix = shown.size() - 1;
    return end > prefix ? params_.text.mid(start) : params_.text.mid(start, end - start);
}

void SelectableText::copySelection() const
{
    const QString copied = copiedText();
    if (!copied.isEmpty())
        QGuiApplication::clipboard()->setText(copied);
}

void SelectableText::keyPressEvent(QKeyEvent* event)
{
    // Handled before QLabel, whose own copy would take the ellipsis literally.
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void SelectableText::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("复制"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(hasSelectedText());
    QAction* all = menu.addAction(QStringLiteral("全选"));
    all->setShortcut(QKeySequence::SelectAll);
    QAction* chosen = menu.exec(event->globalPos());
    // A dismissed menu returns null, which matches neither action.
    if (chosen == copy)
        copySelection();
    else if (chosen == all)
        setSelection(0, int(spacedLines() ? params_.text.size() : text().size()));
}

void SelectableText::applyTheme()
{
    const QColor color = themeOf(this).colors.text;
    // setPalette raises another PaletteChange, which leads back here through changeEvent; this
    // check ends the recursion.
    if (palette().color(QPalette::WindowText) == color)
        return;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

void SelectableText::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange)
        applyTheme();
    if (event->type() == QEvent::FontChange)
        refit();
}

} // namespace mofan
