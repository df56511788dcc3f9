// The source logos read ahead on a worker thread: a card gets the same
// picture as one read where it is asked for, whether the reading ahead has
// finished or not, and keys without a shipped logo stay without a picture.
#include "topics/views/hot_source_logo.h"

#include "topics/models/hot_sources.h"

#include "support/kit_test_util.h"

#include <QImage>
#include <QImageReader>
#include <QPixmapCache>
#include <QThreadPool>

using namespace mofan;

namespace {

QImage readDirectly(const QString& key)
{
    QImageReader reader(*hotSourceLogoFile(key), QByteArrayLiteral("png"));
    return QPixmap::fromImage(reader.read()).toImage();
}

TEST(HotSourceLogoPicture, ReadAheadOrNotEveryLogoIsTheShippedPicture)
{
    // Asked at once (most still being read), then once the reading is done.
    for (const bool waited : {false, true}) {
        QPixmapCache::clear();
        prepareHotSourceLogos(hotSourceDisplayOrder() + QStringList{hot_sources::unknown, QString()});
        if (waited)
            QThreadPool::globalInstance()->waitForDone();
        for (const QString& key : hotSourceDisplayOrder()) {
            const QPixmap picture = hotSourceLogoPicture(key);
            ASSERT_FALSE(picture.isNull()) << key.toStdString();
            EXPECT_EQ(picture.toImage(), readDirectly(key)) << key.toStdString();
        }
        EXPECT_TRUE(hotSourceLogoPicture(QString()).isNull());
        QThreadPool::globalInstance()->waitForDone();
    }
}

TEST(HotSourceLogoPicture, PreparingWhatIsAlreadyShownReadsNothingAgain)
{
    QPixmapCache::clear();
    const QString key = hot_sources::zhihu;
    const qint64 shown = hotSourceLogoPicture(key).cacheKey();
    prepareHotSourceLogos({key, key});
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(hotSourceLogoPicture(key).cacheKey(), shown);
}

} // namespace
