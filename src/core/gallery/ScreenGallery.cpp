#include "core/gallery/ScreenGallery.h"

#include "core/CommandLine.h"
#include "core/ProcessContext.h"
#include "core/screens/FlexGrid.h"
#include "core/startup/BuiltInConnections.h"
#include "core/startup/EndRun.h"
#include "core/startup/Main.h"
#include "imaging/PictureBox.h"
#include "platform/Failure.h"
#include "platform/FormHelpers.h"
#include "platform/MsgBox.h"
#include "platform/ScreenRegistry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QtMath>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace faunora {

namespace {

// What a screen may change of the process context while it opens; put back before the next one.
struct ContextSnapshot {
    short loja = numLoja, selecionada = lojaSelecionada;
    QString letra = letraLoja, live = nomeLive, produtos = CnStringProdutos, clientes = CnStringClientes;
    QVariant sms = urlSMS, google = apiGoogleKey;
    SlotArea<21> parametro = Parametro;
    SlotArea<7> acesso = Acesso;
    bool unattended = isUnattended();

    void restore() const
    {
        numLoja = loja;
        lojaSelecionada = selecionada;
        letraLoja = letra;
        nomeLive = live;
        CnStringProdutos = produtos;
        CnStringClientes = clientes;
        urlSMS = sms;
        apiGoogleKey = google;
        Parametro = parametro;
        Acesso = acesso;
        setUnattended(unattended);
    }
};

// Answers every box with its default button (an input box with its default text), as nobody is there.
class GalleryUi : public UiResponder {
public:
    explicit GalleryUi(QStringList* answered) : m_answered(answered), m_previous(uiResponder())
    {
        setUiResponder(this);
    }
    ~GalleryUi() override { setUiResponder(m_previous); }
    int msgBox(const MsgBoxCall& call) override
    {
        *m_answered << QStringLiteral("[%1] %2").arg(call.title, call.prompt.simplified());
        return defaultAnswer(call.buttons);
    }
    QString inputBox(const InputBoxCall& call) override
    {
        *m_answered << QStringLiteral("[%1] %2").arg(call.title, call.prompt.simplified());
        return call.defaultText;
    }

private:
    QStringList* m_answered;
    UiResponder* m_previous;
};

// While a screen opens: the screens it would show stay closed, the end of the run is only noted,
// a failure of a handler is kept as the shot's, and a modal window shown past the registry (which
// would wait for a person) is closed at once.
class OpeningGuard {
public:
    explicit OpeningGuard(GalleryShot* shot) : m_ui(&shot->answered)
    {
        setScreenShowHook([](QWidget*, bool) { return true; });
        setEndRunHookForTests([] {});
        setFailureHandler([shot](const QString& text) {
            if (shot->failure.isEmpty())
                shot->failure = text;
        });
        QObject::connect(&m_sweeper, &QTimer::timeout, [] { closeStrayModal(); });
        m_sweeper.start(100);
    }
    ~OpeningGuard()
    {
        setScreenShowHook(nullptr);
        setEndRunHookForTests(nullptr);
        setFailureHandler(nullptr);
        m_context.restore();
    }

private:
    static void closeStrayModal()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->done(QDialog::Rejected);
        else if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    }

    ContextSnapshot m_context;
    GalleryUi m_ui;
    QTimer m_sweeper;
};

QString describe(const QWidget* w)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return QStringLiteral("%1 (%2,%3 %4x%5)")
        .arg(name)
        .arg(w->mapTo(w->window(), QPoint(0, 0)).x())
        .arg(w->mapTo(w->window(), QPoint(0, 0)).y())
        .arg(w->width())
        .arg(w->height());
}

// The parts of a composite control (the cells of a grid, the box of a combo box, the scroll bars of a
// text area, the pages of a scroll area) are that control's business, not the window's.
bool isPartOfAControl(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QComboBox*>(p) || qobject_cast<const QCalendarWidget*>(p))
            return true;
    return false;
}

QList<const QWidget*> shownControls(const QWidget* window)
{
    QList<const QWidget*> controls;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window) || w->size().isEmpty() || isPartOfAControl(w, window))
            continue;
        controls << w;
    }
    return controls;
}

bool isInputControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractSlider*>(w)
           || qobject_cast<const QCalendarWidget*>(w);
}

QRect inWindow(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

// The part of a text meant to be seen: the old forms carry a value out of sight behind a run of
// blanks (a book cell's appointment number, a month's number in a history title).
QString meantToBeSeen(const QString& text)
{
    static const QRegularExpression carried(QStringLiteral(" {10,}\\S*$"));
    return QString(text).remove(carried);
}

// A caption that shows text (not a picture).
const QLabel* textLabel(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    return label && label->pixmap().isNull() && !label->text().isEmpty() ? label : nullptr;
}

// The room a caption gives its text: its contents less its margin and indent.
QRect textRoom(const QLabel* label)
{
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    if (label->indent() > 0) {
        const Qt::Alignment align = label->alignment();
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + label->indent());
        if (align & Qt::AlignRight)
            room.setRight(room.right() - label->indent());
        if (align & Qt::AlignTop)
            room.setTop(room.top() + label->indent());
        if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - label->indent());
    }
    return room;
}

// The size a caption's text takes at its font, where `width` is the room it may wrap within.
QSize textSize(const QLabel* label, int width)
{
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(label->font());
        document.setHtml(label->text());
        if (label->wordWrap())
            document.setTextWidth(width);
        return QSize(qCeil(label->wordWrap() ? document.size().width() : document.idealWidth()),
                     qCeil(document.size().height()));
    }
    const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
    return label->fontMetrics().boundingRect(QRect(0, 0, label->wordWrap() ? width : 100000, 100000), flags,
                                             meantToBeSeen(label->text())).size();
}

// What a person sees of a control, in its own coordinates: a caption only as far as its text reaches
// (nothing for an empty one); any other control whole.
QRect seenPart(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label || label->pixmap().isNull() == false)
        return w->rect();
    if (label->text().isEmpty())
        return QRect();
    const QRect room = textRoom(label);
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), textSize(label, room.width()), room)
        .intersected(label->rect());
}

void findOutside(const QList<const QWidget*>& controls, const QWidget* window, QStringList* faults)
{
    for (const QWidget* w : controls) {
        const QRect seen = seenPart(w);
        if (seen.isEmpty())
            continue;
        const QWidget* holder = w->parentWidget();
        if (!window->rect().contains(seen.translated(w->mapTo(window, QPoint(0, 0)))))
            *faults << QStringLiteral("outside the window: %1").arg(describe(w));
        else if (holder != window && !holder->rect().contains(seen.translated(w->pos())))
            *faults << QStringLiteral("outside %1: %2").arg(describe(holder), describe(w));
    }
}

void findOverlaps(const QList<const QWidget*>& controls, QStringList* faults)
{
    QList<const QWidget*> inputs;
    for (const QWidget* w : controls)
        if (isInputControl(w))
            inputs << w;
    for (int i = 0; i < inputs.size(); ++i)
        for (int j = i + 1; j < inputs.size(); ++j) {
            const QWidget* a = inputs[i];
            const QWidget* b = inputs[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a) || !inWindow(a).intersects(inWindow(b)))
                continue;
            *faults << QStringLiteral("overlapping: %1 and %2").arg(describe(a), describe(b));
        }
}

// The width a single-line box gives its text.
int textWidth(const QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const int cursorMargin = 2; // the line edit's own margin on each side of the text
    return contents.marginsRemoved(box->textMargins()).width() - 2 * cursorMargin;
}

void findNarrowBoxes(const QList<const QWidget*>& controls, QStringList* faults)
{
    constexpr int kQtNoLimit = 32767;
    for (const QWidget* w : controls) {
        const auto* box = qobject_cast<const QLineEdit*>(w);
        if (!box)
            continue;
        if (box->maxLength() < kQtNoLimit && box->inputMask().isEmpty()) // a mask sets the length itself
            *faults << QStringLiteral("cuts a stored value to %1 characters (use setTypingLimit): %2")
                           .arg(box->maxLength())
                           .arg(describe(box));
        const int limit = typingLimit(box);
        const int characters = limit > 0 ? std::min(limit, 8) : 8;
        const int needed = characters * box->fontMetrics().averageCharWidth();
        if (textWidth(box) < needed)
            *faults << QStringLiteral("too narrow for %1 characters (%2 of %3 px): %4")
                           .arg(characters)
                           .arg(textWidth(box))
                           .arg(needed)
                           .arg(describe(box));
    }
}

// A caption whose text does not fit its rectangle at its font: what it does not show is lost (unless
// its tooltip shows it, as the cells of a day's book made of captions do).
void findCutCaptions(const QList<const QWidget*>& controls, QStringList* faults)
{
    constexpr int kSlack = 1; // a pixel of rounding
    for (const QWidget* w : controls) {
        const QLabel* label = textLabel(w);
        if (!label || !label->toolTip().isEmpty())
            continue;
        const QRect room = textRoom(label);
        const QSize needed = textSize(label, room.width());
        if (needed.width() > room.width() + kSlack || needed.height() > room.height() + kSlack)
            *faults << QStringLiteral("text cut (\"%1\" needs %2x%3 px, has %4x%5): %6")
                           .arg(label->text().simplified().left(60))
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(room.width())
                           .arg(room.height())
                           .arg(describe(label));
    }
    for (const QWidget* w : controls) {
        // A check box's or option's caption beside its mark.
        const auto* option = qobject_cast<const QAbstractButton*>(w);
        if (!option || option->text().isEmpty() || !(qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)))
            continue;
        if (option->sizeHint().width() > option->width() + kSlack)
            *faults << QStringLiteral("text cut (\"%1\" needs %2 px, has %3): %4")
                           .arg(option->text().simplified().left(60))
                           .arg(option->sizeHint().width())
                           .arg(option->width())
                           .arg(describe(option));
    }
}

// A box that shows a picture (a photo, a "no photo" placard): text drawn over it is hard to read.
bool isPictureBox(const QWidget* w)
{
    const auto* label = qobject_cast<const QLabel*>(w);
    return (label && !label->pixmap().isNull()) || qobject_cast<const PictureBox*>(w);
}

// A caption's text over another control, a picture box, or another caption's text.
void findCoveredCaptions(const QList<const QWidget*>& controls, QStringList* faults)
{
    QList<const QWidget*> seen;
    for (const QWidget* w : controls)
        if (textLabel(w) || isInputControl(w) || isPictureBox(w))
            seen << w;
    for (int i = 0; i < seen.size(); ++i) {
        if (!textLabel(seen[i]))
            continue;
        const QRect text = seenPart(seen[i]).translated(inWindow(seen[i]).topLeft());
        for (int j = 0; j < seen.size(); ++j) {
            const QWidget* other = seen[j];
            // Two captions meet once; a control and what it holds are one.
            if (j == i || (j < i && textLabel(other)) || other->isAncestorOf(seen[i]) || seen[i]->isAncestorOf(other))
                continue;
            if (text.intersects(seenPart(other).translated(inWindow(other).topLeft())))
                *faults << QStringLiteral("text over another control: %1 and %2").arg(describe(seen[i]), describe(other));
        }
    }
}

// The columns a person can see.
QList<int> shownColumns(const QTableView* view)
{
    QList<int> columns;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (columnShown(view, c))
            columns << c;
    return columns;
}

// The width a header section needs for its title at its font (as the header sizes a section to its
// contents).
int headerWidthNeeded(const QHeaderView* header, int section, const QString& title)
{
    QStyleOptionHeader option;
    option.initFrom(header);
    option.section = section;
    option.text = title;
    option.orientation = Qt::Horizontal;
    option.textAlignment = header->defaultAlignment();
    const QVariant font = header->model()->headerData(section, Qt::Horizontal, Qt::FontRole);
    option.fontMetrics = QFontMetrics(font.isValid() ? font.value<QFont>() : header->font());
    QSize size = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header);
    if (header->isSortIndicatorShown())
        size.rwidth() += size.height() + header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
    return size.width();
}

void findCutHeaders(const QTableView* view, const QList<int>& columns, QStringList* faults)
{
    const QHeaderView* header = view->horizontalHeader();
    if (!header->isVisibleTo(view->window()))
        return;
    for (int c : columns) {
        const QString title = meantToBeSeen(view->model()->headerData(c, Qt::Horizontal).toString());
        const int needed = headerWidthNeeded(header, c, title);
        if (!title.isEmpty() && needed > header->sectionSize(c))
            *faults << QStringLiteral("header cut (\"%1\" needs %2 px, has %3): column %4 of %5")
                           .arg(title.simplified())
                           .arg(needed)
                           .arg(header->sectionSize(c))
                           .arg(c)
                           .arg(describe(view));
    }
}

// The cells of the rows in view whose values a column cuts (a cell with a tooltip shows it whole).
void findCutCells(const QTableView* view, const QList<int>& columns, QStringList* faults)
{
    const QAbstractItemModel* model = view->model();
    const int margin = cellTextMargin(view);
    const int first = std::max(0, view->rowAt(0));
    int last = view->rowAt(view->viewport()->height() - 1);
    if (last < 0)
        last = model->rowCount() - 1;
    for (int c : columns) {
        for (int r = first; r <= last; ++r) {
            const QModelIndex index = model->index(r, c);
            const QString text = meantToBeSeen(index.data(Qt::DisplayRole).toString());
            if (text.isEmpty() || !index.data(Qt::ToolTipRole).toString().isEmpty() || view->isRowHidden(r))
                continue;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view->font());
            int needed = 0;
            for (const QString& line : text.split(u'\n'))
                needed = std::max(needed, metrics.horizontalAdvance(line));
            needed += 2 * margin;
            if (needed > view->columnWidth(c)) {
                *faults << QStringLiteral("value cut (\"%1\" needs %2 px, has %3): row %4, column %5 of %6")
                               .arg(text.simplified().left(60))
                               .arg(needed)
                               .arg(view->columnWidth(c))
                               .arg(r)
                               .arg(c)
                               .arg(describe(view));
                break; // one row names the column
            }
        }
    }
}

// The grid of a control, or of the days of a calendar (its day names and numbers are its cells).
const QTableView* gridOf(const QWidget* w)
{
    if (qobject_cast<const QCalendarWidget*>(w))
        return w->findChild<const QTableView*>();
    return qobject_cast<const QTableView*>(w);
}

void findCutGrids(const QList<const QWidget*>& controls, QStringList* faults)
{
    for (const QWidget* w : controls) {
        const QTableView* view = gridOf(w);
        if (!view || !view->model())
            continue;
        const QList<int> columns = shownColumns(view);
        findCutHeaders(view, columns, faults);
        findCutCells(view, columns, faults);
    }
}

// Lays the window out as shown. Nothing else that was put off runs: no timer and no deferred call, so
// a screen that starts its job once shown (an unattended upload, say) does not start it here.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Ends the process with the screen's name when one takes longer than a person would wait.
class HangWatch {
public:
    explicit HangWatch(int seconds) : m_seconds(seconds), m_thread([this] { watch(); }) {}
    ~HangWatch()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void starting(const QString& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_current = name.toStdString();
        ++m_progress;
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_done) {
            const int seen = m_progress;
            if (m_wake.wait_for(lock, std::chrono::seconds(m_seconds), [&] { return m_done || m_progress != seen; }))
                continue;
            std::fprintf(stderr, "screen gallery: %s did not open within %d s\n", m_current.c_str(), m_seconds);
            std::fflush(stderr);
            _exit(2);
        }
    }

    int m_seconds;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_current;
    int m_progress = 0;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace

QStringList geometryFaults(const QWidget* window)
{
    const QList<const QWidget*> controls = shownControls(window);
    QStringList faults;
    findOutside(controls, window, &faults);
    findOverlaps(controls, &faults);
    findNarrowBoxes(controls, &faults);
    findCutCaptions(controls, &faults);
    findCoveredCaptions(controls, &faults);
    findCutGrids(controls, &faults);
    return faults;
}

GalleryShot shootScreen(const QString& name)
{
    GalleryShot shot;
    shot.window = name;
    OpeningGuard guard(&shot);
    QPointer<QWidget> screen;
    std::unique_ptr<QWidget> caller;
    try {
        if (const DemoHandOver handOver = demoHandOver(name))
            caller.reset(handOver());
        screen = createScreen(name, caller.get());
        if (!screen) {
            shot.note = QStringLiteral("not opened: it opens only with a hand-over from its caller");
            return shot;
        }
        screen->setAttribute(Qt::WA_ShowWithoutActivating);
        screen->show();
        settle();
    } catch (const std::exception& e) {
        shot.failure = QString::fromUtf8(e.what());
    }
    if (shot.failure.isEmpty() && (!screen || !screen->isVisible()))
        shot.note = QStringLiteral("closed itself on opening: it needs a hand-over from its caller");
    else if (screen && screen->isVisible()) {
        shot.picture = screen->grab().toImage();
        shot.faults = geometryFaults(screen);
    }
    delete screen.data();
    // What the screen put off dies with it; what is left goes now, under the guard.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shot;
}

QList<GalleryShot> shootGallery(const std::function<void(const GalleryShot&)>& each, int hangSeconds,
                                const QStringList& only)
{
    HangWatch watch(hangSeconds);
    QList<GalleryShot> shots;
    for (const QString& name : registeredScreens()) {
        if (!only.isEmpty() && !only.contains(name, Qt::CaseInsensitive))
            continue;
        watch.starting(name);
        shots << shootScreen(name);
        if (each)
            each(shots.last());
    }
    return shots;
}

void setGalleryContext(const QString& storeLetter)
{
    const QString command = storeLetter.left(1).toUpper() + QLatin1Char('3');
    setCommandForTests(command);
    CnStringProdutos = builtInCnStringProdutos();
    CnStringClientes = builtInCnStringClientes();
    readStartupContext(command);
}

} // namespace faunora
