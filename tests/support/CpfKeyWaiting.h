#pragma once
// The customers as `faunora-admin upgrade-central` leaves an older chain's database whose customers
// share a CPF: the key ix_clientes_cpf still the plain one of the older schema, the unique key waiting,
// for as long as the object lives. Then every CPF's rows but the oldest are deleted and today's unique
// key made again, so the suites after see today's schema.
#include "support/TestDatabase.h"

namespace faunora::test {

class CpfKeyWaiting {
public:
    CpfKeyWaiting() { execClientes("ALTER TABLE clientes DROP KEY ix_clientes_cpf, ADD KEY ix_clientes_cpf (cpf)"); }
    ~CpfKeyWaiting()
    {
        execClientes("DELETE c FROM clientes c JOIN clientes o ON o.cpf = c.cpf AND o.idcliente < c.idcliente");
        execClientes("ALTER TABLE clientes DROP KEY ix_clientes_cpf, ADD UNIQUE KEY ix_clientes_cpf (cpf)");
    }
    CpfKeyWaiting(const CpfKeyWaiting&) = delete;
    CpfKeyWaiting& operator=(const CpfKeyWaiting&) = delete;
};

} // namespace faunora::test
