/*
 * Polls another computer's motion log and tells the caller when its latest stamp has changed. A
 * tick reads the camera flag from the local database, then the whole log, cuts the stamp from its
 * tail and compares it with ultimoLogCamera, the one state kept between ticks. Problems raised as
 * exceptions on the way end in false, so the next tick simply starts over.
 */
#include "counter/Webcam.h"

#include "platform/LocalDb.h"
#include "platform/Settings.h"
#include "platform/Text1252.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <stdexcept>

namespace faunora {

QString AbreArquivo(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Arquivo não encontrado: %1").arg(path).toStdString());
    const QString text = fromWindows1252(file.readAll());
    QString result;
    // A line ends at CR or CR LF.
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // CR alone decides where a line ends; an LF without a CR before it stays inside the line.
        // "a", CR LF, "b" comes out as CR LF "a" CR LF "b".
        if (c == u'\r') {
            result += QStringLiteral("\r\n") + text.mid(start, i - start);
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < n)
        result += QStringLiteral("\r\n") + text.mid(start);
    return result;
}

QString motionStamp(const QString& logText)
{
    QString tail = logText.right(58);
    qsizetype b = 0, e = tail.size();
    while (b < e && tail.at(b) == u' ')
        ++b;
    while (e > b && tail.at(e - 1) == u' ')
        --e;
    return tail.mid(b, e - b).left(19);
}

QString webcamComputer() { return setting(QStringLiteral("WEBCAM_COMPUTER"), QStringLiteral("WEBCAM")); }

static QString webcamFile(const QString& relative)
{
    const QString dir = setting(QStringLiteral("WEBCAM_DIR"));
    // The empty path means no folder is set, and webcamMotionTick tests for it before opening the
    // log.
    return dir.isEmpty() ? QString() : QDir(dir).filePath(relative);
}

QString motionLogPath() { return webcamFile(QStringLiteral("LOGS/Motion_Log.txt")); }
QString capturePath() { return webcamFile(QStringLiteral("images/capture0.jpg")); }

std::optional<bool> webcamActive()
{
    LocalDb db(QStringLiteral("HIST_VET"));
    QSqlQuery q = db.query(QStringLiteral("SELECT ATIVO FROM CAMERAS WHERE COMPUTADOR = ?"), {webcamComputer()});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt() != 0;
}

bool webcamMotionTick()
{
    try {
        const std::optional<bool> active = webcamActive();
        if (!active || !*active || motionLogPath().isEmpty())
            return false;
        const QString stamp = motionStamp(AbreArquivo(motionLogPath()));
        // Before the first stamp ultimoLogCamera reads as empty text, so an empty log stays quiet.
        if (stamp == ultimoLogCamera.toString())
            return false;
        ultimoLogCamera = stamp;
        return true;
    } catch (const std::exception&) {
        return false;  // the webcam computer is off or unreachable: try again at the next tick
    }
}

} // namespace faunora
