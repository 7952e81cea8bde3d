#pragma once
// What staff read when a transfer (HTTP, mail, FTP) or a file operation fails: a short cause in
// Portuguese ("o servidor de mensagens não respondeu", "tempo esgotado", "pasta inexistente"). The
// technical text (libcurl's, the system's) is written to the run log, where a technician finds it.
#include <QString>

class QFileDevice;

namespace faunora {

// The cause of a failed transfer: libcurl's result code, the peer's answer code when one came (HTTP
// status, SMTP or FTP reply; 0 for none), and the peer as staff know it, without article
// ("servidor de mensagens"). `technical` goes to the run log with the peer's name.
QString transferCause(int curlCode, long answerCode, const QString& peer, const QString& technical);

// The cause of a failed open or read of `file`; its error string goes to the run log with the file's
// path. (Files are written through platform/FileWrite.h, whose failures are system calls'.)
QString fileCause(const QFileDevice& file);

// The same for a write to `path` that failed with `errnoValue` (errno). A file this account may not
// write says whose it is ("o arquivo … pertence a outra conta", "… é somente leitura"); a new file a
// writer could not make names its folder's refusal (read-only, no right to create files), not a
// missing file.
QString fileCause(const QString& path, int errnoValue);

} // namespace faunora
