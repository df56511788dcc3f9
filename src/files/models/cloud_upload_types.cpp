/*
 * Builds the list of upload extensions anew on each call, in lower case and without the dot, so a
 * caller may change its copy freely.
 */
#include "files/models/cloud_upload_types.h"

namespace mofan {

QStringList cloudUploadFileTypes()
{
    return {QStringLiteral("jpg"),  QStringLiteral("pdf"),  QStringLiteral("doc"), QStringLiteral("png"),
            QStringLiteral("jpeg"), QStringLiteral("docx"), QStringLiteral("xlsx"), QStringLiteral("csv"),
            QStringLiteral("pptx"), QStringLiteral("ppt"),  QStringLiteral("txt"), QStringLiteral("md"),
            QStringLiteral("json"), QStringLiteral("xml"),  QStringLiteral("html")};
}

} // namespace mofan
