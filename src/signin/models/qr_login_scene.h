#pragma once
// The scene of a QR-code login: 16 letters and digits. Whoever knows a scene
// can collect the token of the user who confirms it, so it comes from the
// system's cryptographic random source.
#include <QString>

namespace mofan {

inline constexpr const char kQrSceneAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr int kQrSceneLength = 16;

QString makeQrLoginScene();

} // namespace mofan
