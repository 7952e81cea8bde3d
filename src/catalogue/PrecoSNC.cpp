#include "catalogue/PrecoSNC.h"

#include "core/ProcessContext.h"
#include "core/screens/EventHook.h"
#include "core/screens/ScreenParts.h"
#include "core/startup/EndRun.h"
#include "platform/Clock.h"
#include "platform/DbfTable.h"
#include "platform/ProgramPaths.h"

#include <QLabel>
#include <QTimer>

#include <stdexcept>

namespace faunora {

namespace {

constexpr int kProduto = 0, kVenda = 3, kCompra = 4, kAtualizado = 5, kEspecifico = 6, kExcluir = 7;
constexpr int kDiasGuardados = 15;

// A DBF value as the central table takes it: whole numbers without decimals, texts as they are.
QVariant texto(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double && v.toDouble() == qRound64(v.toDouble()))
        return QString::number(qRound64(v.toDouble()));
    return v.isValid() ? v.toString() : QString();
}

// An empty price is 0; a text price may use a decimal comma.
QVariant preco(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double)
        return v;
    const QString t = v.toString().trimmed().replace(u',', u'.');
    return t.isEmpty() ? QStringLiteral("0") : t;
}

} // namespace

QList<QVariantList> precosAgendadosDoErp(const QDate& hoje)
{
    DbfTable tabela;
    QString erro;
    if (!tabela.read(programPath(QStringLiteral("superdb\\precosnc.dbf")), &erro))
        throw std::runtime_error(erro.toStdString());
    const int inicio = tabela.field(QStringLiteral("datainicio"));
    if (inicio < 0 || tabela.fields().size() <= kExcluir)
        throw std::runtime_error("A tabela precosnc do ERP não tem os campos esperados");
    QList<QVariantList> linhas;
    for (const QVariantList& r : tabela.records())
        if (r.value(inicio).toDate() >= hoje) {
            QVariantList l = r;
            l[1] = r.value(inicio); // the start date takes the second place, as the central table has it
            linhas << l;
        }
    return linhas;
}

int enviaPrecosAgendados(const QList<QVariantList>& linhas, const QDate& hoje)
{
    CentralDb db = dbProdutos();
    int enviados = 0;
    for (const QVariantList& r : linhas) {
        db.execute(QStringLiteral("INSERT IGNORE INTO precosnc (PRODUTO, DATAINICIO, PRVENDA, PRCOMPRA, ATUALIZADO,"
                                  " ESPECIFICO, EXCLUIR) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {texto(r.value(kProduto)), r.value(1).toDate().toString(Qt::ISODate), preco(r.value(kVenda)),
                    preco(r.value(kCompra)), texto(r.value(kAtualizado)), texto(r.value(kEspecifico)),
                    texto(r.value(kExcluir))});
        ++enviados;
    }
    db.execute(QStringLiteral("DELETE FROM precosnc WHERE DATAINICIO > ?"),
               {hoje.addDays(kDiasGuardados).toString(Qt::ISODate)});
    return enviados;
}

PrecoSNC::PrecoSNC(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PrecoSNC"));
    setWindowTitle(QStringLiteral("Form5"));
    setFixedSize(300, 80);
    QLabel* barra = makeLabel(this, QStringLiteral("Data1"), QStringLiteral("Data_DBF"));
    barra->setFrameShape(QFrame::Panel);
    barra->setGeometry(10, 40, 280, 26);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(10000);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [] { EndRun(); });
    m_selecao = precosAgendadosDoErp(Hoje());
    aoAtivar(this, 500, [this] { ativa(); });
}

void PrecoSNC::ativa()
{
    const QList<QVariantList> linhas = std::exchange(m_selecao, {}); // the selection is read once
    setWindowTitle(QString::number(enviaPrecosAgendados(linhas, Hoje())) + QStringLiteral("Registros"));
    m_timer->start();
}

} // namespace faunora
