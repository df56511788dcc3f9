/*
 * Sets up WorkNameField as an article's title, with the display font size, wide side insets that
 * may shrink to a least value, its own hint and blank names refused; the behaviour itself is the
 * base class's.
 */
#include "publishing/views/document_title_field.h"

#include "kit/theme/type_steps.h"

namespace mofan {

DocumentTitleField::DocumentTitleField(int maxLength, ViewEntity work, WorkNameFieldServices services,
                                       QWidget* parent)
    : WorkNameField(maxLength, std::move(work), std::move(services),
                    Look {.fontSize = typeStep::kDisplay,
                          .sideInset = kSideInset,
                          .leastInset = kLeastSideInset,
                          .hintKey = QStringLiteral("creation.titleHintText"),
                          .objectName = QStringLiteral("documentTitle"),
                          .refusesBlank = true},
                    parent)
{
}

} // namespace mofan
