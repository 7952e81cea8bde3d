#pragma once
// Time limits of unattended work. A run that nobody watches must end even when a call it makes never
// returns (a library wedged on a damaged file, deaf to SIGTERM). A watchdog thread keeps the limits in
// force; past the first one that runs out it writes one line to the run log, naming the step the run
// was in, and ends the process at once with status kTimeLimitStatus. A wedged call cannot be undone
// inside the process, so nothing else runs; the non-zero status tells whoever started the run (a
// service manager starts the scheduler again).
//
// The steps that name where the run was are the run's own: nested steps join with ": " as failure
// texts do ("Agendador, slot 3: Lote, tarefa 1 (rotina diária central)"), the innermost step's progress
// line (the batch window's caption) after them. While a person is asked (AskPersonScope) the limits'
// clocks stand still: waiting for an answer is no work of the run.
#include <QString>
#include <chrono>
#include <functional>

namespace faunora {

// The exit status of a run ended by its time limit (the one `timeout` gives).
constexpr int kTimeLimitStatus = 124;

// A limit as a setting gives it: its length, and how the run log states it ("360 min", "120 s").
struct TimeLimitLength {
    std::chrono::milliseconds length{0};
    QString text;
};

// FAUNORA_<name> in minutes or in seconds (a decimal number is taken: 0.5 min is 30 s), greater than 0
// and at most a week; unset or anything else gives the default (a value that is no such number is
// logged).
TimeLimitLength minutesSetting(const QString& name, double defaultMinutes);
TimeLimitLength secondsSetting(const QString& name, double defaultSeconds);

// The limit of an unattended run that ends by itself, and of each task a scheduler slot runs:
// FAUNORA_RUN_TIME_LIMIT_MIN, 360 minutes by default.
TimeLimitLength runTimeLimit();

// A step of the run, named while the object lives.
class StepName {
public:
    explicit StepName(const QString& name);
    ~StepName();
    StepName(const StepName&) = delete;
    StepName& operator=(const StepName&) = delete;

private:
    quint64 m_id;
};

// The innermost step's progress line (what it is working on now); it goes with its step.
void noteStepProgress(const QString& text);

// A limit in force while the object lives; `name` is a step too, so the line names it.
class TimeLimit {
public:
    TimeLimit(const QString& name, const TimeLimitLength& length);
    ~TimeLimit();
    TimeLimit(const TimeLimit&) = delete;
    TimeLimit& operator=(const TimeLimit&) = delete;

private:
    StepName m_step;
    quint64 m_id;
};

// The whole run under runTimeLimit(), named `name` ("Execução AG"), until the process ends. A later
// call puts a new limit in its place.
void limitWholeRun(const QString& name);

// While a person is asked, no limit runs out; when the last hold ends, every limit's end moves on by
// the time it was held.
void holdTimeLimits();
void releaseTimeLimits();

// Tests: once the line is written, `ended` runs (on the watchdog's thread) instead of the end of the
// process, and the limit that ran out is dropped. An empty function restores the real end.
void setTimeLimitEndForTests(std::function<void()> ended);

} // namespace faunora
