/*
 * Recognises modal dialogs by a dynamic property instead of by their type. markModalDialog() sets
 * it, and shownModalDialogs() walks the entries of the window's overlay layer and collects their
 * visible children that carry it.
 */
#include "kit/overlay/modal_dialogs.h"

#include "kit/overlay/overlay_layer.h"

#include <QVariant>
#include <QWidget>

namespace mofan {

namespace {
const char* const kModalDialogMark = "mofanModalDialog";
} // namespace

void markModalDialog(QWidget* dialog)
{
    dialog->setProperty(kModalDialogMark, true);
}

QList<QWidget*> shownModalDialogs(QWidget* window)
{
    QList<QWidget*> dialogs;
    // Looked up without making a layer for a window that has none.
    const auto* layer = window ? window->findChild<OverlayLayer*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!layer)
        return dialogs;
    for (QWidget* entry : layer->entries()) {
        if (!entry->isVisible())
            continue;
        // Only direct children of an entry count: a marked dialog nested deeper is not found.
        for (QWidget* child : entry->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->property(kModalDialogMark).toBool() && child->isVisible())
                dialogs.append(child);
    }
    return dialogs;
}

} // namespace mofan
