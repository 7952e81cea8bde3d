#pragma once
// One file sent to an FTP server with libcurl, with connect and total time-outs. The password is
// never written to a log or a message.
#include <QString>

namespace faunora {

// `url`: "ftp://host[:port]/" (the remote name is appended). True when the server took the whole
// file; otherwise false with the reason (the address without any account) in *error.
bool ftpUpload(const QString& url, const QString& user, const QString& password, const QString& localFile,
               const QString& remoteName, int timeoutSeconds, QString* error = nullptr);

} // namespace faunora
