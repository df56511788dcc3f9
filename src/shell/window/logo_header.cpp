/*
 * Loads the logo once and hands out scaled copies, both for the title bar's brand and for the
 * header above the forms. The two users put the pixmap in a label of fixed size, so the layout
 * keeps its shape even when the image is missing.
 */
#include "shell/window/logo_header.h"

#include "core/config/asset_path.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kGapBelowLogo = spaceStep::k4xl;
constexpr int kTitleFontSize = typeStep::kHeadline;

// The title bar's logo and name.
constexpr int kBrandLogoBox = 36;
constexpr int kBrandLogoPadding = spaceStep::kXs;
// The padding is taken off both sides: 36 - 2 * 4 = 28, which just fills the label's contents.
constexpr int kBrandLogoSize = kBrandLogoBox - 2 * kBrandLogoPadding;
constexpr int kBrandNameFontSize = typeStep::kBody;
} // namespace

// The labels are made without a parent; the caller has to put them in a layout or otherwise own
// them. Their order is the order on screen.
QList<QWidget*> titleBarBrand()
{
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("titleBarLogo"));
    logo->setFixedSize(kBrandLogoBox, kBrandLogoBox);
    logo->setContentsMargins(kBrandLogoPadding, kBrandLogoPadding, kBrandLogoPadding, kBrandLogoPadding);
    logo->setPixmap(logoPixmap(kBrandLogoSize));
    auto* name = new QLabel(QStringLiteral("墨帆"));
    name->setObjectName(QStringLiteral("titleBarName"));
    QFont f = name->font();
    f.setPixelSize(kBrandNameFontSize);
    f.setWeight(QFont::Normal);
    name->setFont(f);
    return {logo, name};
}

QPixmap logoPixmap(int size)
{
    // Decoded once per launch as the PNG it is: a reader left to guess the
    // format loads every image plugin first (and libjpeg with them), which the
    // first screen would pay for.
    static const QImage logo = [] {
        // With detection off the format given here is binding, so an asset in another format would
        // need this line changed too.
        QImageReader reader(assetFilePath(QLatin1String(kLogoPath)), QByteArrayLiteral("png"));
        reader.setAutoDetectImageFormat(false);
        return reader.read();
    }();
    // The static keeps a failed read as well: later calls return an empty pixmap without trying
    // the file again.
    if (logo.isNull())
        return {};
    // Each call scales from the full image, never from an earlier copy. The aspect ratio is kept,
    // so a logo that is not square would fill only one side of the box.
    return QPixmap::fromImage(logo.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

LogoHeader::LogoHeader(int size, const QString& title, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* logo = new QLabel(this);
    logo->setFixedSize(size, size);
    logo->setPixmap(logoPixmap(size));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(kGapBelowLogo);
    title_ = new QLabel(title, this);
    QFont f = title_->font();
    f.setPixelSize(kTitleFontSize);
    f.setWeight(QFont::Normal);
    title_->setFont(f);
    title_->setWordWrap(true);
    // Centres each wrapped line inside the label; the alignment given to the layout centres the
    // label itself.
    title_->setAlignment(Qt::AlignHCenter);
    column->addWidget(title_, 0, Qt::AlignHCenter);
}

} // namespace mofan
