#pragma once
// The 28 animated avatar styles a virtual human can wear. A style is stored
// and sent as the full asset path of its animation file.
#include "records/record.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace mofan {

struct AvatarStyle {
    // "assets/images/lottie/<file>.json"
    QString path;
    // The role label shown with the style.
    QString name;
};
MOFAN_RECORD(AvatarStyle, path, name)

// The styles in the order of the one-click generation view; the first is its
// default choice.
const QList<AvatarStyle>& avatarStyles();

// The same 28 paths in the order of the create and edit forms' strip.
const QStringList& avatarFormPaths();

} // namespace mofan
