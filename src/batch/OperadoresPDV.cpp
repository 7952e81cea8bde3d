/*
 * Copies the till operators from the ERP's DBF table into operadorPDV. One column table drives the
 * whole path: which fields are read, how each value is converted, how it is checked against its
 * column and how the upsert is built. Operators that do not fit are logged and left out before the
 * transaction opens; the rest are written in chunks, with passwords never carried over.
 */
#include "batch/OperadoresPDV.h"

#include "batch/LegendaDoProgresso.h"
#include "core/ProcessContext.h"
#include "core/routines/DecimalText.h"
#include "core/routines/ErpTables.h"
#include "core/routines/FieldCheck.h"
#include "platform/ChunkedStatements.h"
#include "platform/MsgBox.h"
#include "platform/SqlSession.h"
#include "platform/VbFormat.h"

#include <QDate>
#include <QDateTime>

namespace faunora {

namespace {

constexpr qsizetype kOperadoresPorEscrita = 500;

// How a value is converted: plain text, text with its apostrophes removed, a 0/1 flag, or a date
// that may be NULL.
enum class TipoOperador { Texto, SemApostrofo, Logico, Data };

struct ColunaOperador {
    const char* coluna;
    const char* campo; // in the ERP's table
    TipoOperador tipo;
};

// The order here is also the order of the values in each operator's row and of the statement's
// placeholders. The key stays first, and the two indexes below must follow any move of NOME or
// CPF.
const ColunaOperador kColunasOperador[] = {
    {"IDOPERADORPDV", "CODIGO", TipoOperador::Texto},   {"NOME", "NOME", TipoOperador::SemApostrofo},
    {"CPF", "CPF", TipoOperador::Texto},                {"ACESSO", "ACESSO", TipoOperador::Texto},
    {"GERENTE", "GERENTE", TipoOperador::Logico},       {"ENDERECO", "ENDERECO", TipoOperador::SemApostrofo},
    {"NUM_ENDERE", "NUM_ENDERE", TipoOperador::SemApostrofo}, {"BAIRRO", "BAIRRO", TipoOperador::SemApostrofo},
    {"CIDADE", "CIDADE", TipoOperador::SemApostrofo},   {"UF", "UF", TipoOperador::Texto},
    {"CEP", "CEP", TipoOperador::Texto},                {"DDD", "DDD", TipoOperador::Texto},
    {"FONE", "FONE", TipoOperador::Texto},              {"DATANASC", "DATANASC", TipoOperador::Data},
    {"DATAADMIS", "DATAADMIS", TipoOperador::Data},     {"INATIVO", "INATIVO", TipoOperador::Logico},
};
constexpr int kNomeOperador = 1, kCpfOperador = 2;

bool operadorLogico(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // A value that is neither a bool nor a number counts as false, so an empty flag is stored as
    // 0.
    return holdsNumber(v) && v.toDouble() != 0;
}

// A date of the table, NULL when it has none (FoxPro's empty date).
QVariant dataDoOperador(const QVariant& v)
{
    QDate dia;
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        dia = v.toDate();
    else if (v.isValid())
        dia = parseDateBR(v.toString()).date();
    // A typed null QVariant binds as SQL NULL, so a text that does not parse as a date also ends
    // up as NULL.
    return dia.isValid() ? QVariant(dia) : QVariant(QMetaType(QMetaType::QDate));
}

QVariant valorDoOperador(const ColunaOperador& c, const QVariant& v)
{
    switch (c.tipo) {
    case TipoOperador::Logico:
        return operadorLogico(v) ? 1 : 0;
    case TipoOperador::Data:
        return dataDoOperador(v);
    case TipoOperador::SemApostrofo:
        // "Rua D'Oeste" is stored as "Rua DOeste".
        return textoDaTabela(v).remove(u'\'');
    default:
        return textoDaTabela(v);
    }
}

QStringList camposDoOperador()
{
    QStringList campos;
    for (const ColunaOperador& c : kColunasOperador)
        campos << QLatin1String(c.campo);
    return campos;
}

// Why the operator's values do not fit their columns; empty when they do.
QString operadorNaoCabe(SqlSession& db, const QVariantList& operador)
{
    QList<FieldValue> campos;
    // Values are paired with columns by position, so the row must have been built in the order of
    // kColunasOperador.
    for (qsizetype i = 0; i < qsizetype(std::size(kColunasOperador)); ++i)
        campos << FieldValue{QLatin1String(kColunasOperador[i].coluna), operador.value(i), QLatin1String(kColunasOperador[i].campo)};
    return fieldMisfit(db, QStringLiteral("operadorPDV"), campos);
}

QString insercaoDeOperadores(qsizetype quantos)
{
    // The update part begins with SENHA, so an operator already in the table has the password
    // cleared on every copy. The key column is left out of the updates, since it is what matched
    // the row.
    QStringList valores, atualiza{QStringLiteral("SENHA = NULL")};
    for (const QString& coluna : colunasOperador()) {
        valores << QStringLiteral("?");
        if (coluna != u"IDOPERADORPDV")
            atualiza << QStringLiteral("%1 = VALUES(%1)").arg(coluna);
    }
    // The literal NULL and the SENHA column go in at the same index, which keeps the two lists
    // aligned. As NULL is no placeholder, each operator still binds 16 values for 17 columns.
    valores.insert(1, QStringLiteral("NULL")); // SENHA, never copied
    QStringList colunas = colunasOperador();
    colunas.insert(1, QStringLiteral("SENHA"));
    return QStringLiteral("INSERT INTO operadorPDV (%1) VALUES %2 ON DUPLICATE KEY UPDATE %3")
        .arg(colunas.join(QStringLiteral(", ")),
             placeholders(quantos, u'(' + valores.join(QStringLiteral(", ")) + u')'),
             atualiza.join(QStringLiteral(", ")));
}

} // namespace

const QStringList& colunasOperador()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QStringList colunas = [] {
        QStringList c;
        for (const ColunaOperador& k : kColunasOperador)
            c << QLatin1String(k.coluna);
        return c;
    }();
    return colunas;
}

QList<QVariantList> operadoresDoErp(const DbfTable& oper)
{
    QList<int> campos;
    // Field positions are looked up once, in column order, so campos[i] belongs to
    // kColunasOperador[i] for every record.
    for (const ColunaOperador& c : kColunasOperador)
        campos << oper.field(QLatin1String(c.campo));
    QList<QVariantList> operadores;
    for (const QVariantList& r : oper.records()) {
        if (!r.value(campos[kCpfOperador]).isValid())
            continue; // no CPF: the reports could never name this operator
        QVariantList linha;
        for (int i = 0; i < campos.size(); ++i)
            linha << valorDoOperador(kColunasOperador[i], r.value(campos[i]));
        operadores << linha;
    }
    return operadores;
}

int gravaOperadores(SqlSession& db, const QList<QVariantList>& operadores,
                    const std::function<void(const QString&)>& progresso)
{
    // The fit is checked one operator at a time, so a single bad value costs that operator alone
    // and not the whole chunk.
    QList<QVariantList> cabem;
    for (const QVariantList& o : operadores) {
        if (const QString motivo = operadorNaoCabe(db, o); !motivo.isEmpty())
            writeRunLog(QStringLiteral("Operador %1 (%2) não copiado: %3").arg(o[0].toString(), o[kNomeOperador].toString(), motivo));
        else
            cabem << o;
    }
    Transaction t(db);
    inChunks(cabem, kOperadoresPorEscrita, [&](qsizetype quantos, const QVariantList& valores) {
        db.execute(insercaoDeOperadores(quantos), valores);
        // Shows the name of the chunk's last operator: with 500 operators the flat list has 8000
        // values, the last row starts at 7984 and its name is at 7985.
        if (progresso)
            progresso(valores[valores.size() - colunasOperador().size() + kNomeOperador].toString());
    });
    t.commit();
    // Counts the operators sent, whether the statement added or updated them.
    return int(cabem.size());
}

void SobeOperadoresPDV(QWidget* janelaDoLote)
{
    // The DBF is read and converted in full before the central database is opened, so an
    // unreadable table stops the copy before anything is written.
    const QString caminho = tabelaDoErp(QStringLiteral("oper"));
    const QList<QVariantList> operadores = operadoresDoErp(leTabelaDbf(caminho, camposDoOperador()));
    CentralDb db = dbClientes();
    const int gravados = gravaOperadores(db, operadores, progressoNaLegenda(janelaDoLote));
    // The two figures differ by the operators that did not fit: 40 with CPF and 2 misfits log 38
    // copied.
    writeRunLog(QStringLiteral("Operadores do ERP (%1): %2 com CPF, %3 copiados").arg(caminho).arg(operadores.size()).arg(gravados));
}

} // namespace faunora
