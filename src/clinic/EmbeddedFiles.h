#pragma once
// Opening a file embedded in a clinic document: it is written to a private temporary folder and
// handed to the desktop's program for its type (an argument list, never a shell). A program or a
// script is never run from a document: the user is told so instead.
#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;

namespace faunora {

// Whether the file is a program or a script (by its name or its first bytes).
bool isRunnableFile(const QString& name, const QByteArray& bytes);

// Opens the file; false (with a message) when it is a program or cannot be written or opened.
bool openEmbeddedFile(const QString& name, const QByteArray& bytes);

// Tests: receives the written file's path in place of the desktop's program; empty restores it.
void setFileOpenerForTests(std::function<void(const QString& path)> opener);

} // namespace faunora
