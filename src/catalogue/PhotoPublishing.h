#pragma once
// Publishing new product photos: the outside publishing program puts them on the photo server and
// lists them in "fotos.txt"; each listed product then gets its published address and is offered in
// the online shop and the delivery app.
#include <QString>
#include <QStringList>

namespace faunora {

// The published address of a photo file: this base followed by the file name (FAUNORA_PHOTO_PUBLIC_BASE,
// by default "http://" + the photo server's host + "/"; it must hold the word "faunora").
QString enderecoBaseFotos();

// Marks the products of the listed files ("<barcode>.png") in one transaction; empty lines are
// skipped (they would name every product without a barcode). Returns the lines applied. A base
// address without "faunora" raises std::runtime_error before anything is marked.
int marcaFotosPublicadas(const QStringList& linhas);

// The whole run: the publishing program (FAUNORA_PHOTO_SCRIPT under the program folder) awaited up to
// FAUNORA_PHOTO_SCRIPT_TIMEOUT seconds, then the marks, then "Novas Fotos Atualizadas com Sucesso".
// A base address without "faunora" (checked before the program starts), a program that cannot start,
// fails or times out, or a list that cannot be read, raises std::runtime_error before anything is
// marked.
void publicaFotos();

// The FTP test: sends "teste.txt" of the program folder under that name to FAUNORA_FTP_URL with the
// account FAUNORA_FTP_USER / FAUNORA_FTP_PASSWORD.
bool EnviaFTP(const QString& url, const QString& usuario, const QString& senha, const QString& arquivo,
              const QString& nomeRemoto);
bool testeFTP();

} // namespace faunora
