/*
 * Layers one text style over another: font families and size stay those of the base style, and
 * `over` can add a decoration but not take one away.
 */
#include "platform/pdf/pdf_elements.h"

namespace mofan {

PdfTextStyle PdfTextStyle::mergedWith(const PdfTextStyle& over) const
{
    PdfTextStyle merged = *this;
    merged.bold = bold || over.bold;
    merged.italic = italic || over.italic;
    merged.underline = underline || over.underline;
    merged.lineThrough = lineThrough || over.lineThrough;
    if (over.color)
        merged.color = over.color;
    if (over.background)
        merged.background = over.background;
    return merged;
}

} // namespace mofan
