#pragma once
// Files a run makes for others only while it runs (a selection handed to another program), or for
// itself while it writes a file anew (a named file aside, platform/FileWrite.h), which must not
// outlive it: each is taken away when the run ends, however it ends: on the return from
// main as at once (EndRun, a failure that ends the run), and by a signal that ends it (a shutdown, a
// logout). What a file holds may be a patient's photos. Only a kill leaves them, for the next program
// that hands a selection over to take away.
#include <QByteArray>
#include <QString>

#include <functional>

namespace faunora {

// `path` goes when the run ends, unless forgotten before.
void removeWhenRunEnds(const QString& path);
void removeWhenRunEnds(const QByteArray& path); // as the file system takes it
// `path` is no longer the run's to take away (it took it away itself).
void forgetWhenRunEnds(const QString& path);
void forgetWhenRunEnds(const QByteArray& path);
// A file the run makes under a name another program may have a file of (a name claimed by an
// exclusive create): `make` (0, or errno) runs with the list held and `path` is the run's once it
// made it, so a run ended meanwhile from another thread takes away what it made, never a file that
// was there before.
int makeRunFile(const QByteArray& path, const std::function<int()>& make);
// The run's file `path` given over by `settle` (0, or errno; a rename over it), with the list held:
// once settled it is no longer the run's, so a run ended meanwhile never takes away what it became.
int settleRunFile(const QByteArray& path, const std::function<int()>& settle);
// Takes away every such file now: called by the ways a run ends at once, just before the process
// goes (the return from main takes them away by itself).
void removeRunFiles();
// From now on SIGTERM, SIGHUP and SIGINT (a shutdown, a logout, Ctrl+C where the program was started)
// end the run as they would, the open windows' work ended (platform/EndingWork.h) and its files taken
// away first by the event loop (within 5 s, or the run ends without, as a kill ends it); one the run was started ignoring stays ignored. Called once the
// application object is made.
void removeRunFilesOnEndingSignals();

} // namespace faunora
