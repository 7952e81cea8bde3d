#pragma once
// The folder and file lists of the invoice check (`Dir1`, `File1`): the incoming folder "nfe" under
// the program folder and the XML files in it.
#include <QListWidget>
#include <QString>
#include <QStringList>

namespace faunora {

// The incoming folder: "nfe" under the program folder, in whatever case it already has.
QString pastaNfe();

// The names of the files of the folder itself (not of its sub-folders) that end in ".xml" in any
// letter case, in name order without regard to case.
QStringList arquivosXml(const QString& pasta);

// `Dir1`: the folders from the program folder down to the listed one, then the listed one's
// sub-folders, each indented by its depth. Activating one (double-click or Enter) lists it. Folders
// above the program folder are not offered.
class ListaPastas : public QListWidget {
    Q_OBJECT
public:
    explicit ListaPastas(QWidget* parent = nullptr);

    QString pasta() const { return m_pasta; }
    void setPasta(const QString& pasta);

signals:
    void pastaMudou(const QString& pasta);

private:
    void ativada(QListWidgetItem* item);

    QString m_pasta;
};

} // namespace faunora
