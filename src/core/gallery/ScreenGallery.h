#pragma once
// The gallery of every registered screen: each one opened on its own as a person first sees it (on
// the store context of a counter computer), its message boxes answered with their default buttons
// and the screens it would open in turn left closed, then pictured and checked for what a person
// notices first. scripts/screens writes the pictures; a test checks the faults of every screen.
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace faunora {

struct GalleryShot {
    QString window;       // the registered name
    QImage picture;       // null when the screen did not open
    QString note;         // why there is no picture (it opens only with a hand-over, ...)
    QString failure;      // an unhandled failure while it opened (an outside file of a batch job missing, ...)
    QStringList faults;   // what geometryFaults found
    QStringList answered; // the message boxes answered while it opened
};

// Opens the registered screen `name` (after its demo hand-over, platform/ScreenRegistry.h), pictures
// it and closes it again; the process context is as it
// was before. The store context, program folder and database are the caller's.
GalleryShot shootScreen(const QString& name);
// Every registered screen in name order (or only those of `only`, when given); `each` sees each shot
// as soon as it is made. A screen that hangs ends the process with its name after `hangSeconds`.
QList<GalleryShot> shootGallery(const std::function<void(const GalleryShot&)>& each = {}, int hangSeconds = 60,
                                const QStringList& only = {});

// What a person notices first in a window: a control outside its window (or outside the control that
// holds it), input controls overlapping each other, a single-line box too narrow for the lesser of
// its typing limit and 8 average characters of its font, a box whose limit would cut a stored value
// put in it, a caption (or a check box's) whose text does not fit its rectangle at its font or lies
// over another control or a picture box (a label showing a picture, the image library's box), a
// grid's header title cut, and a value of a grid's rows in view that its
// column cuts (unless the cell has a tooltip that shows it whole). Each fault names the control.
QStringList geometryFaults(const QWidget* window);

// The context of a counter computer of the store with command-line letter `storeLetter`: its command
// line (the letter and "3"), the built-in connection texts and what start-up reads with them.
void setGalleryContext(const QString& storeLetter);

} // namespace faunora
