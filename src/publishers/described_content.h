#pragma once
// A description field with its suggestions under it: while the field holds
// topic candidates a list of them opens below it, else while it holds people
// a list of those; no list while both are empty. Choosing an entry puts its
// name in place of the word typed after "#" or "@" and sends the text.
#include "publishing/forms/publish_content_field.h"
#include "publishing/forms/publish_suggestion_list.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace mofan {

// Which keys of a platform's candidates the list shows and inserts.
struct SuggestionKeys {
    QString labelKey;         // the title shown, and the word inserted
    QString avatarKey {};     // "" for none
    QString subtitleKey {};   // a count; "" for none
    QString trailingText {};  // after the count
};

class DescribedContent : public QWidget {
    Q_OBJECT
public:
    // Takes the field; a kind the field does not suggest needs no keys.
    DescribedContent(PublishContentField* field, SuggestionKeys topicKeys, SuggestionKeys personKeys,
                     QWidget* parent = nullptr);

    PublishContentField* field() const { return field_; }
    // The list shown now, or nullptr; and of which kind.
    PublishSuggestionList* suggestions() const { return list_; }
    PublishContentField::SuggestionKind suggestionKind() const { return listKind_; }

private:
    void showCandidates();
    void choose(PublishContentField::SuggestionKind kind, const Json& item);

    PublishContentField* field_;
    SuggestionKeys topicKeys_;
    SuggestionKeys personKeys_;
    QWidget* area_ = nullptr;
    QVBoxLayout* areaLayout_ = nullptr;
    QPointer<PublishSuggestionList> list_;
    PublishContentField::SuggestionKind listKind_ = PublishContentField::SuggestionKind::topic;
};

} // namespace mofan
