#pragma once
// A small icon drawn from a text glyph ("H1", "•", "B") in one colour: the
// editor's own menus and toolbar items use these in place of picture files.
#include <QColor>
#include <QFont>
#include <QWidget>

namespace mofan {

class GlyphIcon : public QWidget {
    Q_OBJECT

public:
    GlyphIcon(QString glyph, QColor color, QWidget* parent, int size = 20, QFont::Weight weight = QFont::DemiBold);

    QString glyph() const { return glyph_; }
    void setColor(QColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString glyph_;
    QColor color_;
    QFont::Weight weight_;
};

} // namespace mofan
