#pragma once
// What the template editor edits, apart from its widgets: the name,
// description and icon fields, the section list, and the table of section
// text fields (three per section, keyed by the section id and "_title",
// "_description" or "_example") that the section cards type into. It tells
// its listeners after every change; the editor renders from it.
#include "article_templates/models/article_template.h"

#include "records/ref.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace mofan {

class TextController;

// What the key-point dialog hands back: its texts as typed and the keywords.
struct KeyPointEditValues {
    QString title;
    QString description;
    QString example;
    QStringList keywords;
};

class TemplateEditorController : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDefaultIcon = "📝";

    struct Params {
        // None: a new template.
        Ref<ArticleTemplate> editedTemplate {};
        QString domainId {};
        std::function<void(const ArticleTemplate&)> onSave {};
    };

    explicit TemplateEditorController(Params params, QObject* parent = nullptr);
    ~TemplateEditorController() override;

    static QString titleKey(const QString& sectionId) { return sectionId + QStringLiteral("_title"); }
    static QString descriptionKey(const QString& sectionId) { return sectionId + QStringLiteral("_description"); }
    static QString exampleKey(const QString& sectionId) { return sectionId + QStringLiteral("_example"); }

    TextController* nameField() const { return name_; }
    TextController* descriptionField() const { return description_; }
    TextController* iconField() const { return icon_; }
    const QList<TemplateSection>& sections() const { return sections_; }
    const Ref<ArticleTemplate>& editedTemplate() const { return params_.editedTemplate; }
    bool isCreating() const { return params_.editedTemplate.isNull(); }
    const QString& domainId() const { return params_.domainId; }

    // The section text field under `key`; nullptr when the table has none.
    TextController* sectionField(const QString& key) const { return sectionFields_.value(key); }
    // The field under `key`, made with `text` and put into the table when
    // the table has none (a card registers the fields it misses).
    TextController* ensureSectionField(const QString& key, const QString& text);
    int sectionFieldCount() const { return int(sectionFields_.size()); }
    // Disposes every section text field and makes three for each section
    // from its title, description and example.
    void rebuildSectionFields();

    // Appends an empty section with the id "temp_<ms>_<count before>".
    void addTemplateSection();
    // The drag protocol: `to` is where the section goes in the list as it
    // was, so a move below the last is to == size. Out-of-range moves do nothing.
    void moveTemplateSection(int from, int to);
    void removeTemplateSectionAt(int index);
    // Stores the section at `index` with sort_order = index and brings its
    // text fields up to date; an index outside the list changes nothing.
    void updateTemplateSectionAt(int index, const TemplateSection& section);

    // Key points, each through updateTemplateSectionAt on `section`: a new
    // one (id the time in ms, required, sort_order 0) after the others; every
    // point of `keyPointId` replaced by one built from the values (required,
    // sort_order 0, no metadata); every point of `keyPointId` removed.
    void addKeyPointToSection(int index, const TemplateSection& section, const KeyPointEditValues& values);
    void replaceKeyPointOfSection(int index, const TemplateSection& section, const QString& keyPointId,
                                  const KeyPointEditValues& values);
    void removeKeyPointOfSection(int index, const TemplateSection& section, const QString& keyPointId);

    // The template the fields describe now: texts trimmed, sections in list
    // order with their positions as sort_order; a new one has the id "new".
    ArticleTemplate buildTemplate() const;
    // Hands buildTemplate() to onSave; an error on the way is only logged
    // ("保存失败: "), and the editor stays as it is.
    void save();

Q_SIGNALS:
    void changed();

private:
    void renumberSections();
    void disposeSectionField(const QString& key);

    Params params_;
    TextController* name_ = nullptr;
    TextController* description_ = nullptr;
    TextController* icon_ = nullptr;
    QList<TemplateSection> sections_;
    QHash<QString, TextController*> sectionFields_;
};

} // namespace mofan
