#pragma once
// The avatar icons the app ships: the names of the SVG pictures under
// "assets/images/emoji/" as the asset manifest lists them.
#include <QCoro/QCoroTask>
#include <QStringList>

namespace mofan {

inline constexpr const char* kAssetManifest = "assets/AssetManifest.json";

// The manifest is a JSON object whose keys are asset paths; the names are the
// last path segments without ".svg", in manifest order. A missing or
// unreadable manifest gives none (logged).
QCoro::Task<QStringList> listEmojiIconNames(QString manifestFile = {});

} // namespace mofan
