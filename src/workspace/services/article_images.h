#pragma once
// The images of a generated article: added to its view as media in one
// request, then the cover set to one image (fewer than 3) or three. The cover
// is set only once the images are in; neither failure is reported (each
// success is logged). Nothing is sent once `signIn` no longer holds.
#include "core/user/run_sign_in.h"
#include "workspace/models/view_entity.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

namespace mofan {

QCoro::Task<> attachArticleImages(ViewEntity view, QStringList images, RunSignIn signIn);

} // namespace mofan
