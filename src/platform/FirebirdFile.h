#pragma once
// A Firebird 3 database file of another system (the partner store's ERP, the ERP's own files), read
// through QIBASE by the engine embedded in the client library: no Firebird server runs on the
// computer. The embedded engine keeps its lock and sort files in a folder of its own under the
// system's temporary folder (FIREBIRD_LOCK, FIREBIRD_TMP), set before the first file is opened; a
// program the process starts later inherits them.
#include "platform/SqlSession.h"

namespace faunora {

class FirebirdFile : public SqlSession {
public:
    // Opens `path` as `user` with `password` (the embedded engine takes the user as given; a server
    // named as "host:path" checks both). Throws DbError: "O banco Firebird <path> não existe." for a
    // missing file, else the engine's reason. The password is never part of a message. A file of
    // this computer is opened only while the engine's folder has room for the files the engine maps
    // into memory (8 MB free), and those files get their room as soon as they are made: a full folder
    // is refused with a message naming it, never met by the engine as a bus error.
    FirebirdFile(const QString& path, const QString& user, const QString& password);
    ~FirebirdFile() override;
};

// The folder the embedded engine keeps its lock and sort files in (made, private to the user, at the
// first call), after FIREBIRD_LOCK and FIREBIRD_TMP are set to it unless the environment set them.
QString embeddedFirebirdFolder();

} // namespace faunora
