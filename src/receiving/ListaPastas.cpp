/*
 * Lists the XML files of a folder and lets the user move through the folders at or below the
 * program folder. setPasta rebuilds the rows from a path and stores a full path in each; ativada
 * hands the stored path back to setPasta. The signal pastaMudou follows an activation only, not a
 * direct call of setPasta.
 */
#include "receiving/ListaPastas.h"

#include "platform/ProgramPaths.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace faunora {

namespace {
constexpr int kCaminho = Qt::UserRole;
}

QString pastaNfe()
{
    return programPath(QStringLiteral("nfe"));
}

QStringList arquivosXml(const QString& pasta)
{
    QDir dir(pasta);
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setNameFilters({QStringLiteral("*.xml")});
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    // Name filters of QDir already ignore case; the check keeps a name such as "a.xml.bak" out.
    QStringList nomes;
    for (const QString& nome : dir.entryList())
        if (nome.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
            nomes << nome;
    return nomes;
}

ListaPastas::ListaPastas(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("Dir1"));
    connect(this, &QListWidget::itemActivated, this, &ListaPastas::ativada);
}

void ListaPastas::setPasta(const QString& pasta)
{
    m_pasta = QDir::cleanPath(pasta);
    clear();
    const QString raiz = QDir::cleanPath(programFolder());
    QStringList cadeia;
    // A folder outside the program folder ends the climb at once and is listed alone. The added
    // "/" keeps "/app2" from counting as inside "/app".
    for (QString p = m_pasta; ; p = QFileInfo(p).path()) {
        cadeia.prepend(p);
        if (p == raiz || !p.startsWith(raiz + u'/'))
            break;
    }
    int nivel = 0;
    for (const QString& p : cadeia) {
        auto* item = new QListWidgetItem(QString(nivel * 2, u' ') + (nivel ? QFileInfo(p).fileName() : p), this);
        item->setData(kCaminho, p);
        ++nivel;
    }
    // Must come before the sub-folders are added, while the last row is still the listed folder.
    setCurrentRow(count() - 1);
    const QStringList subpastas = QDir(m_pasta).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& s : subpastas) {
        auto* item = new QListWidgetItem(QString(nivel * 2, u' ') + s, this);
        item->setData(kCaminho, QDir(m_pasta).filePath(s));
    }
}

void ListaPastas::ativada(QListWidgetItem* item)
{
    // Copied out first, because clear() in setPasta deletes the item.
    const QString p = item->data(kCaminho).toString();
    if (p == m_pasta)
        return;
    setPasta(p);
    emit pastaMudou(m_pasta);
}

} // namespace faunora
