#pragma once
// The video of a video document in the publish work area, as high as the
// window less 190. With a video: a card 273 × 476 over a player's background
// holding the video field (210 × 373) for the video's address; without one:
// a dashed placeholder 215 × 455 whose button picks a video file. Either is
// centred and scaled to 85 % of the room it would fill.
//
// A picked file is attached to the document as its video (its local path,
// the file is not uploaded); every report of the video field (its path,
// shown size and length) updates that media item. After an accepted change
// the view list reads the document again, and a new address gives a new
// card. A refused change shows nothing.
#include "workspace/models/view_entity.h"

#include <QPointer>
#include <QSize>
#include <QVariantMap>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class CircleIconButton;
class FilePickerService;
class PublishVideoPicker;
class ViewListBloc;
class ViewMediaActions;

struct PublishVideoAreaServices {
    // Reads the document again after an accepted change.
    std::shared_ptr<ViewListBloc> viewList;
    // Where the video file is picked (the system's dialog without it).
    std::shared_ptr<FilePickerService> files;
};

class PublishVideoArea : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kCardSize {273, 476};
    static constexpr QSize kFieldSize {210, 373};
    static constexpr QSize kPlaceholderSize {215, 455};
    static constexpr double kFill = 0.85;
    static constexpr int kWindowHeightLess = 190;

    PublishVideoArea(ViewEntity document, PublishVideoAreaServices services, QWidget* parent = nullptr);
    ~PublishVideoArea() override;

    const ViewEntity& document() const { return document_; }
    // The document as the view list holds it now; a new video address makes
    // a new card.
    void setDocument(ViewEntity document);

    // What shows (one of the two is null).
    QWidget* card() const { return card_; }
    QWidget* placeholder() const { return placeholder_; }
    PublishVideoPicker* videoField() const { return field_; }
    CircleIconButton* uploadButton() const { return upload_; }
    // The factor the shown box is scaled by.
    double scale() const;

    // The path of the picked video file, "" when nothing was picked.
    QCoro::Task<QString> pickVideoFile();
    // Lets the user pick a video and attaches it to the document.
    QCoro::Task<> addVideoMedia();
    // The video field's report: updates the video's media item.
    QCoro::Task<> updateVideoMedia(QVariantMap video);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void place();
    void followWindowHeight();

    ViewEntity document_;
    PublishVideoAreaServices services_;
    std::shared_ptr<const ViewMediaActions> actions_;
    QString shownAddress_;
    bool built_ = false;
    QWidget* card_ = nullptr;
    QWidget* placeholder_ = nullptr;
    PublishVideoPicker* field_ = nullptr;
    CircleIconButton* upload_ = nullptr;
    QPointer<QWidget> watchedWindow_;
};

} // namespace mofan
