/*
 * Translates between tab index and category name; unknown input on either side ends at the first
 * tab, so index 7 becomes "all" and then 0.
 */
#include "files/models/resource_category.h"

namespace mofan::resource_category {

QString forTab(int index)
{
    switch (index) {
    case 1:
        return document;
    case 2:
        return image;
    default:
        return all;
    }
}

int tabOf(const QString& category)
{
    if (category == document)
        return 1;
    if (category == image)
        return 2;
    return 0;
}

} // namespace mofan::resource_category
