#pragma once
// The payment guide's sheet: the items drawn on it one after another are kept (as painter commands,
// so that they print as sharp text), and what is drawn does not go when a dialog covers the window.
#include <QList>
#include <QPicture>
#include <QWidget>
#include <functional>

class QPainter;

namespace faunora {

class GuideSheet : public QWidget {
    Q_OBJECT
public:
    explicit GuideSheet(QWidget* parent = nullptr);

    // Draws on the sheet, in pixels from the window's top-left corner, and keeps it.
    void draw(const std::function<void(QPainter&)>& drawing);
    // Takes the last drawing back off the sheet.
    void takeBackLast();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPicture> m_drawings;
};

} // namespace faunora
