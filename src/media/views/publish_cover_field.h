#pragma once
// The cover field of the video publish forms: the form's image field in
// single-picture mode showing the current cover, and under it the button
// "截取封面" that opens the cover editor on the video. A form without a cover
// gets the video's first frame as its cover by itself. The field never talks
// to the server: the form's callbacks attach (`addCover`), re-point
// (`replaceCover`) and delete (`removeCover`) the cover's media entry.
//
// The form makes a new field for another record, so the cover state lasts as
// long as the form shows the same record.
#include "kit/forms/publish_image_sources.h"
#include "media/services/uploaded_media.h"
#include "media/services/view_media_item.h"

#include <QByteArray>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QEvent;
class QVBoxLayout;

namespace mofan {

class GeneralButton;
class GeneralText;
class PublishImagePicker;

class PublishCoverField : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 150;

    // (picture index, the uploaded picture): the id of the new media entry, or none.
    using AddCover = std::function<QCoro::Task<std::optional<QString>>(int, UploadedMedia)>;
    // (picture index, the new picture, the current cover)
    using ReplaceCover = std::function<QCoro::Task<>(int, UploadedMedia, ViewMediaItem)>;
    using RemoveCover = std::function<QCoro::Task<>(ViewMediaItem)>;

    struct Params {
        QString label {}; // no label row when empty
        int labelWidth = 80;
        QString videoPath {};
        std::optional<ViewMediaItem> initialCover {};
        AddCover addCover {};
        ReplaceCover replaceCover {};
        RemoveCover removeCover {};
    };

    // `sources` serve the image field and the uploads (its cache).
    PublishCoverField(Params params, PublishImageSources sources, QWidget* parent = nullptr);
    ~PublishCoverField() override;

    const std::optional<ViewMediaItem>& cover() const { return cover_; }
    PublishImagePicker* imageField() const { return imageField_; }
    GeneralButton* captureButton() const { return captureButton_; }
    GeneralText* labelText() const { return label_; }

    // Shows the cover editor dialog for the video; completes when it closes.
    QCoro::Task<> openCoverEditor();
    // The editor's "确定" with its crop: uploads it and adds or replaces the
    // cover, also when the field goes during the upload (the form's callbacks
    // hold what they need), but not once the sign-in of the press no longer
    // holds. True when the dialog may close.
    QCoro::Task<bool> confirmCoverEdit(QByteArray croppedCover);

Q_SIGNALS:
    // The cover value changed (first frame, confirm, removal).
    void coverChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyCaptureInk();
    void setCover(std::optional<ViewMediaItem> cover);
    void rebuildImageField();
    QCoro::Task<> removeShownCover(ViewMediaItem removed);

    Params params_;
    PublishImageSources sources_;
    std::optional<ViewMediaItem> cover_;
    QVBoxLayout* column_ = nullptr;
    GeneralText* label_ = nullptr;
    PublishImagePicker* imageField_ = nullptr;
    QString imageFieldUrl_; // the cover url the image field was built for
    GeneralButton* captureButton_ = nullptr;
};

} // namespace mofan
