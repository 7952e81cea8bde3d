#include "catalogue/PrecoSNC.h"

#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/routines/FieldCheck.h"
#include "core/screens/EventHook.h"
#include "core/screens/ScreenParts.h"
#include "core/startup/EndRun.h"
#include "platform/Clock.h"
#include "platform/DbfTable.h"
#include "platform/KeepOpen.h"
#include "platform/MsgBox.h"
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

// An empty price is 0; a text price is read as every imported number is (readNumberBR). A text that is
// no number stays as it is, so that the check of the row names it.
QVariant preco(const QVariant& v)
{
    if (v.typeId() == QMetaType::Double)
        return v;
    if (v.toString().trimmed().isEmpty())
        return QStringLiteral("0");
    const std::optional<DecimalText> lido = readNumberBR(v);
    return lido ? QVariant(lido->text) : v;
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
        const QVariantList valores{texto(r.value(kProduto)),   r.value(1).toDate().toString(Qt::ISODate),
                                   preco(r.value(kVenda)),     preco(r.value(kCompra)),
                                   texto(r.value(kAtualizado)), texto(r.value(kEspecifico)),
                                   texto(r.value(kExcluir))};
        // IGNORE passes over a row already there; it would also cut a value that does not fit, so
        // such a row is refused here and logged instead.
        const char* const colunas[] = {"PRODUTO", "DATAINICIO", "PRVENDA", "PRCOMPRA", "ATUALIZADO", "ESPECIFICO", "EXCLUIR"};
        QList<FieldValue> campos;
        for (int i = 0; i < 7; ++i)
            campos << FieldValue{QLatin1String(colunas[i]), valores[i], QLatin1String(colunas[i])};
        if (const QString fora = fieldMisfit(db, QStringLiteral("precosnc"), campos); !fora.isEmpty()) {
            writeRunLog(QStringLiteral("Preço agendado do produto %1 não enviado: %2").arg(valores[0].toString(), fora));
            continue;
        }
        db.execute(QStringLiteral("INSERT IGNORE INTO precosnc (PRODUTO, DATAINICIO, PRVENDA, PRCOMPRA, ATUALIZADO,"
                                  " ESPECIFICO, EXCLUIR) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   valores);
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
    // Esc and the close box would drop the run before its upload.
    keepOpen(this, QStringLiteral("Envio dos preços agendados"));
}

void PrecoSNC::ativa()
{
    const QList<QVariantList> linhas = std::exchange(m_selecao, {}); // the selection is read once
    setWindowTitle(QString::number(enviaPrecosAgendados(linhas, Hoje())) + QStringLiteral("Registros"));
    m_timer->start();
}

} // namespace faunora
