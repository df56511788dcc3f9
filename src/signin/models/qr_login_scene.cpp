/*
 * Builds a scene by drawing each character separately from the alphabet.
 */
#include "signin/models/qr_login_scene.h"

#include <QRandomGenerator>

namespace mofan {

QString makeQrLoginScene()
{
    // The array's terminating NUL is left out: 62 characters, indices 0 to 61.
    constexpr int alphabetSize = sizeof(kQrSceneAlphabet) - 1;
    QString scene;
    scene.reserve(kQrSceneLength);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < kQrSceneLength; ++i)
        scene += QLatin1Char(kQrSceneAlphabet[random->bounded(alphabetSize)]);
    return scene;
}

} // namespace mofan
