#include "platform/RunTimeLimit.h"

#include "platform/MsgBox.h"
#include "platform/Settings.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace faunora {

namespace {

using LimitClock = std::chrono::steady_clock;

constexpr double kLongestLimitSeconds = 7 * 24 * 3600.0;

struct RunStep {
    quint64 id;
    QString name;
    QString progress;
};

struct RunLimit {
    quint64 id;
    LimitClock::time_point created;
    LimitClock::time_point end;
    QString text;
};

// What the watchdog thread and the run share, under one mutex. Never destroyed: the detached thread
// may still wait on it while the process ends.
struct LimitWatchdog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<RunStep> steps;
    std::vector<RunLimit> limits;
    quint64 nextId = 1;
    int holds = 0;
    LimitClock::time_point heldSince;
    bool watching = false;
    std::function<void()> endForTests;
};

LimitWatchdog& limitWatchdog()
{
    static auto* shared = new LimitWatchdog;
    return *shared;
}

// Where the run was: its steps, outermost first, and the innermost one's progress line.
QString whereTheRunWas(const std::vector<RunStep>& steps)
{
    QStringList names;
    for (const RunStep& step : steps)
        names << step.name;
    QString where = names.join(QStringLiteral(": "));
    if (!steps.empty() && !steps.back().progress.isEmpty())
        where += QStringLiteral(" (em \"%1\")").arg(steps.back().progress);
    return where;
}

// The limit that runs out first; limits is not empty.
std::vector<RunLimit>::iterator firstLimitToEnd(std::vector<RunLimit>& limits)
{
    return std::min_element(limits.begin(), limits.end(), [](const RunLimit& a, const RunLimit& b) { return a.end < b.end; });
}

// Past the end of a limit the line goes to the run log, and the process ends without running anything
// of the run's own (the call that is wedged holds what it holds).
void endRunPastItsLimit(const QString& line, const std::function<void()>& endForTests)
{
    writeRunLog(line);
    std::fflush(stderr);
    if (!endForTests)
        _exit(kTimeLimitStatus);
    endForTests();
}

void watchTheLimits(LimitWatchdog& w)
{
    std::unique_lock lock(w.mutex);
    for (;;) {
        if (w.limits.empty() || w.holds > 0) {
            w.changed.wait(lock);
            continue;
        }
        const auto first = firstLimitToEnd(w.limits);
        // A copy: the limits change while the wait lets go of the mutex.
        const LimitClock::time_point end = first->end;
        if (LimitClock::now() < end) {
            w.changed.wait_until(lock, end);
            continue;
        }
        const QString line = QStringLiteral("[Erro] %1: tempo limite de %2 esgotado; a execução termina (status %3).")
                                 .arg(whereTheRunWas(w.steps), first->text)
                                 .arg(kTimeLimitStatus);
        w.limits.erase(first);
        const std::function<void()> endForTests = w.endForTests;
        lock.unlock();
        endRunPastItsLimit(line, endForTests);
        lock.lock();
    }
}

quint64 pushRunStep(const QString& name)
{
    LimitWatchdog& w = limitWatchdog();
    const std::lock_guard lock(w.mutex);
    const quint64 id = w.nextId++;
    w.steps.push_back(RunStep{id, name, QString()});
    return id;
}

template <typename Item>
void eraseLimitEntry(std::vector<Item>& items, quint64 id)
{
    items.erase(std::remove_if(items.begin(), items.end(), [id](const Item& item) { return item.id == id; }), items.end());
}

TimeLimitLength limitLengthSetting(const QString& name, double defaultValue, double unitSeconds, const QString& unit)
{
    const QString raw = setting(name).trimmed();
    double value = defaultValue;
    if (!raw.isEmpty()) {
        bool ok = false;
        const double typed = QString(raw).replace(u',', u'.').toDouble(&ok);
        if (ok && std::isfinite(typed) && typed > 0 && typed * unitSeconds <= kLongestLimitSeconds)
            value = typed;
        else
            writeRunLog(QStringLiteral("FAUNORA_%1: \"%2\" não é um tempo válido; vale o padrão de %3 %4.")
                            .arg(name.toUpper(), raw, QString::number(defaultValue), unit));
    }
    const auto length = std::chrono::milliseconds(std::llround(value * unitSeconds * 1000));
    return TimeLimitLength{std::max(length, std::chrono::milliseconds(1)), QString::number(value) + u' ' + unit};
}

} // namespace

TimeLimitLength minutesSetting(const QString& name, double defaultMinutes)
{
    return limitLengthSetting(name, defaultMinutes, 60, QStringLiteral("min"));
}

TimeLimitLength secondsSetting(const QString& name, double defaultSeconds)
{
    return limitLengthSetting(name, defaultSeconds, 1, QStringLiteral("s"));
}

// Six hours: the longest runs of a night (the daily upkeep over a month of receipts, a connector loop
// within its own 60 minutes, a customer map geocoding a few thousand new customers) take well under
// it, while a run wedged since the evening is ended before the next working day.
TimeLimitLength runTimeLimit() { return minutesSetting(QStringLiteral("RUN_TIME_LIMIT_MIN"), 360); }

StepName::StepName(const QString& name) : m_id(pushRunStep(name)) {}

StepName::~StepName()
{
    LimitWatchdog& w = limitWatchdog();
    const std::lock_guard lock(w.mutex);
    eraseLimitEntry(w.steps, m_id);
}

void noteStepProgress(const QString& text)
{
    LimitWatchdog& w = limitWatchdog();
    const std::lock_guard lock(w.mutex);
    if (!w.steps.empty())
        w.steps.back().progress = text;
}

TimeLimit::TimeLimit(const QString& name, const TimeLimitLength& length) : m_step(name)
{
    LimitWatchdog& w = limitWatchdog();
    const std::lock_guard lock(w.mutex);
    m_id = w.nextId++;
    const LimitClock::time_point now = LimitClock::now();
    w.limits.push_back(RunLimit{m_id, now, now + length.length, length.text});
    if (!std::exchange(w.watching, true))
        std::thread(watchTheLimits, std::ref(w)).detach();
    w.changed.notify_all();
}

TimeLimit::~TimeLimit()
{
    LimitWatchdog& w = limitWatchdog();
    const std::lock_guard lock(w.mutex);
    eraseLimitEntry(w.limits, m_id);
    w.changed.notify_all();
}

void limitWholeRun(const QString& name)
{
    static TimeLimit* wholeRun = nullptr;
    delete wholeRun;
    wholeRun = new TimeLimit(name, runTimeLimit());
}

void holdTimeLimits()
{
    LimitWatchdog& w = limitWatchdog();
    const std::lock_guard lock(w.mutex);
    if (w.holds++ == 0)
        w.heldSince = LimitClock::now();
}

void releaseTimeLimits()
{
    LimitWatchdog& w = limitWatchdog();
    const std::lock_guard lock(w.mutex);
    if (w.holds == 0 || --w.holds > 0)
        return;
    const LimitClock::time_point now = LimitClock::now();
    for (RunLimit& limit : w.limits)
        limit.end += now - std::max(w.heldSince, limit.created);
    w.changed.notify_all();
}

void setTimeLimitEndForTests(std::function<void()> ended)
{
    LimitWatchdog& w = limitWatchdog();
    const std::lock_guard lock(w.mutex);
    w.endForTests = std::move(ended);
}

} // namespace faunora
