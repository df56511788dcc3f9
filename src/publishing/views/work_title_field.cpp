/*
 * Sets the shared name field up as a video's title; input, counter and saving all stay in the base
 * class.
 */
#include "publishing/views/work_title_field.h"

#include "kit/theme/type_steps.h"

namespace mofan {

// With both insets equal, the clamp in placeInsets yields kSideInset at any width, so a narrow
// field keeps its margins.
WorkTitleField::WorkTitleField(int maxLength, ViewEntity work, WorkNameFieldServices services, QWidget* parent)
    : WorkNameField(maxLength, std::move(work), std::move(services),
                    Look {.fontSize = typeStep::kHeadline,
                          .sideInset = kSideInset,
                          .leastInset = kSideInset,
                          .hintKey = QStringLiteral("creation.videoTitleHintText"),
                          .objectName = QStringLiteral("workTitle"),
                          .refusesBlank = false},
                    parent)
{
}

} // namespace mofan
