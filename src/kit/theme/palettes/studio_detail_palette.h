#pragma once
// The fixed colours of a studio's detail page: the three tabs' accents, the
// overview's statistics and badges, the member avatars' gradient, the
// settings tab's danger accents. The same in both modes unless a field says
// which mode it is for.
#include <QColor>

namespace mofan {

struct StudioDetailPalette {
    QColor overviewAccent;  // blue
    QColor membersAccent;   // cyan
    QColor settingsAccent;  // violet
    QColor collaboration;   // green badge "智能协作"
    QColor statBlue;
    QColor completedDark;
    QColor completedLight;
    QColor createdDark;
    QColor createdLight;
    QColor avatarFrom;
    QColor avatarTo;
    QColor mutedDark;       // muted texts where the modes differ
    QColor mutedLight;
    QColor amber;           // clearing the members
    QColor red;             // deleting the studio
    QColor onFill;

    static const StudioDetailPalette& get();
    QColor completed(bool dark) const { return dark ? completedDark : completedLight; }
    QColor created(bool dark) const { return dark ? createdDark : createdLight; }
    QColor muted(bool dark) const { return dark ? mutedDark : mutedLight; }
};

} // namespace mofan
