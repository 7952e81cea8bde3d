#include "platform/WholeMoves.h"

#include "platform/FormHelpers.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>

#include <optional>
#include <utility>

namespace faunora {

namespace {

const char* const kTakesWholeProperty = "faunoraTakesWholeSelections";
const char* const kMayTakeBackProperty = "faunoraMayTakeBackDrops";

struct DropDelivery {
    QWidget* box;
    bool notWhole = false;
};
DropDelivery* g_drop = nullptr;

// Whether the box takes all of `data` by what it is: never files (a box takes a path's text, a
// document a copy of the file that is kept only once the document is saved), always when the box takes
// whole selections, never the text alone of a selection that holds more (pictures, files); none when
// that depends on the text a line box puts in.
std::optional<bool> wholeByKind(const QWidget* box, const QMimeData* data)
{
    if (data->hasUrls())
        return false;
    if (box->property(kTakesWholeProperty).toBool())
        return true;
    if (data->hasFormat(kMoreThanText))
        return false;
    return std::nullopt;
}

// Whether the box took all that was dropped. A line box is judged by what it put in: a limit cuts, a
// rule refuses, a mask lays the text out as it wants (its case aside, which a box may change as it
// takes it).
bool takenWhole(const DropDelivery& drop, const QMimeData* data, const QString& lineBefore)
{
    if (drop.notWhole)
        return false;
    if (const std::optional<bool> whole = wholeByKind(drop.box, data))
        return *whole;
    const auto* line = qobject_cast<const QLineEdit*>(drop.box);
    if (!line)
        return true;
    if (!line->inputMask().isEmpty())
        return false;
    const Insertion put = insertionOf(lineBefore, line->text());
    return line->text().mid(put.at, put.length).compare(data->text(), Qt::CaseInsensitive) == 0;
}

// Whether a drag from another program will surely go in whole where it is over the box now. A box
// that takes whole selections answers for itself.
bool surelyWhole(QWidget* box, const QDragMoveEvent* drag)
{
    if (box->property(kMayTakeBackProperty).toBool())
        return false;
    if (const std::optional<bool> whole = wholeByKind(box, drag->mimeData()))
        return *whole;
    auto* line = qobject_cast<QLineEdit*>(box);
    return takesTypedWhole(box, drag->mimeData()->text(), line ? line->cursorPositionAt(drag->position().toPoint()) : 0);
}

} // namespace

bool deliverDragMove(QObject* receiver, QDragMoveEvent* drag, const std::function<bool(QEvent*)>& deliver)
{
    const bool result = deliver(drag);
    QWidget* box = textBoxOf(receiver);
    if (box && !drag->source() && drag->isAccepted() && drag->dropAction() == Qt::MoveAction && !surelyWhole(box, drag))
        drag->setDropAction(Qt::CopyAction);
    return result;
}

bool deliverDrop(QObject* receiver, QDropEvent* drop, const std::function<bool(QEvent*)>& deliver)
{
    QWidget* box = textBoxOf(receiver);
    if (!box)
        return deliver(drop);
    const auto* line = qobject_cast<const QLineEdit*>(box);
    const QString lineBefore = line ? line->text() : QString();
    DropDelivery delivery{box};
    const auto done = qScopeGuard([outer = std::exchange(g_drop, &delivery)] { g_drop = outer; });
    const bool result = deliver(drop);
    if (drop->isAccepted() && drop->dropAction() == Qt::MoveAction && !takenWhole(delivery, drop->mimeData(), lineBefore))
        drop->setDropAction(Qt::CopyAction);
    return result;
}

void dropNotWhole()
{
    if (g_drop)
        g_drop->notWhole = true;
}

bool droppingInto(const QWidget* box) { return g_drop && g_drop->box == box; }

void takesWholeSelections(QWidget* box) { box->setProperty(kTakesWholeProperty, true); }

void mayTakeBackDrops(QWidget* box) { box->setProperty(kMayTakeBackProperty, true); }

} // namespace faunora
