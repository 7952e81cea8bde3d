#pragma once
// Logic of the counter's timers: the clock text, the ten-minute refresh, the banner cycle and the
// list of staff with unread messages. Callable without a window.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace faunora {

// The clock of the counter: the time of day in the long time format of the store computers.
QString clockText(const QTime& time);

// The refresh runs once in every ten-minute slot of the day (hh:m0 to hh:m9), at the first tick that
// falls in a new slot: at any hour, and a tick that comes late does not lose it.
class TenMinuteRefresh {
public:
    // The slot of `start` counts as done (the window has just loaded its lists).
    explicit TenMinuteRefresh(const QDateTime& start);
    // True when `now` lies in another slot than the last refresh.
    bool tick(const QDateTime& now);

private:
    static qint64 slotOf(const QDateTime& moment);
    qint64 m_lastSlot;
};

// Advances the banner number (1..16, after 16 comes 1) and shows the matching picture through `load`;
// a picture that cannot be loaded falls back to banner 1. Returns the new number.
int TrocaBanner(int current, const std::function<bool(int number)>& load);
// "banner<n>.jpg" of the program folder.
QString bannerPath(int number);

// Names of the staff with unread messages due today or earlier, each once, one per line (CR LF after
// each), for LBL_MSG.
QString CarregaMensagens(const QDate& today);

} // namespace faunora
