#pragma once
// The interest survey's answers: the codes chosen on each of its three screens ("A00,A03,": the
// screen's letter and the tile's index in two digits, each followed by ","), stored as three rows of
// `interesses` under the mobile number's digits.
#include <QList>
#include <QString>

#include <array>

namespace faunora {

// The number as a screen shows it ("(19) 98765-4321", "(19)987654321") without "-", ")", "(" and blanks.
QString numeroDoCelular(const QString& mostrado);
// The codes of the chosen tiles in ascending order: letter, index as "00", ",".
QString listaDeEscolhas(QChar letra, QList<int> escolhidos);

// Inserts the three rows (AREA, PRODUTOS, MARCAS, in this order) for `celular` in one statement. A
// value that does not fit its column raises RefusedInput and nothing is written.
void SalvaInteresses(const QString& celular, const std::array<QString, 3>& listas);

} // namespace faunora
