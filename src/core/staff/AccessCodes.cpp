/*
 * Holds the texts and properties of the access codes in one fixed table and looks them up by
 * number. The code is the position in the table, so no search is needed. accessCaption goes
 * through accessCode, which makes that function the one place where the range is checked.
 */
#include "core/staff/AccessCodes.h"

namespace faunora {

namespace {
// The order of the rows is the meaning of the codes: a row inserted in the middle would shift
// every later code, and with it the flag that a caption or label stands for. New codes therefore
// go at the end, together with a higher kAccessFlagCount. A count raised without a row would leave
// an entry with null texts. Func_Acessos disables the boxes whose last member is true, such as 22
// and 34, but places its boxes by its own lists, so a changed group here does not move a box
// there.
const AccessCode kCodes[kAccessFlagCount + 1] = {
    {"IDENTIFICACAO", "", AccessGroup::None, false}, // 0
    {"REGISTRO DE ENTREGA", "REGISTRAR DELIVERY", AccessGroup::Delivery, false}, // 1
    {"ABRIR CAIXA DE ENTREGA", "ABRIR CAIXA DELIVERY", AccessGroup::Delivery, false}, // 2
    {"FECHAR CAIXA DE ENTREGA", "FECHAR CAIXA DELIVERY", AccessGroup::Delivery, false}, // 3
    {"EDITAR STATUS DE ENTREGA", "EDITAR STATUS DA ENTREGA", AccessGroup::Delivery, false}, // 4
    {"CANCELAR ENTREGA", "CANCELAR ENTREGA", AccessGroup::Delivery, false}, // 5
    {"ALTERAR DATA DE ENTREGA", "ALTERAR DATA DA ENTREGA", AccessGroup::Delivery, false}, // 6
    {"INCLUIR SERVICO DE BANHO TOSA", "AGENDAR TOSA", AccessGroup::Grooming, false}, // 7
    {"MARCAR CHEGADA NO BANHO TOSA", "REGISTRAR  CHEGADA", AccessGroup::Grooming, false}, // 8
    {"MARCAR ANDAMENTO NO BANHO TOSA", "REGISTRAR ANDAMENTO", AccessGroup::Grooming, false}, // 9
    {"MARCAR PRONTO NO BANHO TOSA", "REGISTRAR FINALIZAÇÃO", AccessGroup::Grooming, false}, // 10
    {"MARCAR QUE PET FOI EMBORA", "REGISTRAR EMBORA", AccessGroup::Grooming, false}, // 11
    {"MARCAR SERVICO COM PAGO", "REGISTRAR PAGO", AccessGroup::Grooming, false}, // 12
    {"MARCAR CLIENTE COMO AVISADO", "REGISTRAR LIGOU", AccessGroup::Grooming, false}, // 13
    {"DESMARCAR SERVICO DE TOSA", "CANCELAR TOSA", AccessGroup::Grooming, false}, // 14
    {"TROCAR HORARIO/DIA TOSA", "ALTERAR DATA/HORA/TOSA", AccessGroup::Grooming, false}, // 15
    {"AGENDAR /CANCELAR LEVA E TRAZ", "REGISTRAR LEVA E TRAZ", AccessGroup::Grooming, false}, // 16
    {"VISUALIZAR SERVICO DE LEVA E TRAZ", "VISUALIZAR LEVA E TRAZ", AccessGroup::Grooming, false}, // 17
    {"ALTERAR SERVICO / DADOS - BT", "ALTERAR SERVIÇO / DADOS", AccessGroup::Grooming, false}, // 18
    {"INCLUIR AGENDAMENTO VET", "INCLUIR \"CONSULTA\"", AccessGroup::ClinicDiary, false}, // 19
    {"EDITAR AGENDAMENTO VET", "EDITAR \"CONSULTA\"", AccessGroup::ClinicDiary, false}, // 20
    {"CANCELAR AGENDAMENTO VET", "CANCELAR \"CONSULTA\"", AccessGroup::ClinicDiary, false}, // 21
    {"EMITIR VALE", "EMITIR_VALE:", AccessGroup::Administrative, true}, // 22
    {"VISUALIZAR BLOQUEIO DE CPF/CNPJ", "VISUALIZAR CPF/CNPJ BLOQ.", AccessGroup::Administrative, false}, // 23
    {"EDITAR BLOQUEIO DE CPF/CNPJ", "INCLUIR CPF/CNPJ BLOQ.", AccessGroup::Administrative, false}, // 24
    {"EXCLUIR BLOQUEIO DE CPF/CNPJ", "EXCLUIR CPF/CNPJ BLOQ.", AccessGroup::Administrative, true}, // 25
    {"VISUALIZAR CADASTRO DE FUNCIONARIO", "VISUALIZAR CADASTRO FUNC.", AccessGroup::StaffRegister, false}, // 26
    {"EDITAR CADASTRO DE FUNCIONARIO", "EDITAR DADOS DO FUNC.", AccessGroup::StaffRegister, false}, // 27
    {"VISUALIZAR SALARIO DO FUNCIONARIO", "VISUALIZAR SALÁRIO DO FUNC.", AccessGroup::StaffRegister, true}, // 28
    {"EXCLUIR FUNCIONARIO", "EXCLUIR FUNC.", AccessGroup::StaffRegister, true}, // 29
    {"EDITAR ACESSO DO FUNCIONARIO", "EDITAR ACESSOS DO FUNC.", AccessGroup::StaffRegister, false}, // 30
    {"CONSULTAR CHEQUE", "CONSULTAR CHEQUE", AccessGroup::Administrative, false}, // 31
    {"LIBERAR CHEQUE BLOQUEADO", "AUTORIZA RECEBER CHEQUE", AccessGroup::Administrative, true}, // 32
    {"ALTERAR SALARIO DO FUNCIONARIO", "EDITAR SALARIO DO FUNC.", AccessGroup::StaffRegister, true}, // 33
    {"EDITAR PERMISSÕES MASTER", "EDITAR ACESSOS MASTER", AccessGroup::StaffRegister, true}, // 34
    {"BLOQUEAR / DESBLOQUEAR ENTREGAS", "BLOQUEAR ENTREGAS", AccessGroup::Delivery, true}, // 35
    {"CRIAR PACOTE", "CRIAR PACOTE", AccessGroup::Grooming, false}, // 36
    {"REGISTRAR DOAÇÃO PET`S DAY", "LANÇAR DOAÇÃO PET`S DAY", AccessGroup::Other, false}, // 37
    {"VISUALIZAR OCORRENCIAS FUNCIONARIO", "LANCAR OCORRENCIA FUNC", AccessGroup::StaffRegister, false}, // 38
    {"GINCANA DE PERGUNTAS", "GINCANA DE PERGUNTAS", AccessGroup::Other, false}, // 39
    {"TROCAR TOSADOR", "ALTERAR TOSADOR", AccessGroup::Grooming, false}, // 40
    {"GINCANA - ANALISE", "GINCANA - ANALISE", AccessGroup::Other, true}, // 41
    {"RELATORIO ENTREGA", "RELATÓRIOS DE ENTREGA", AccessGroup::Administrative, true}, // 42
    {"ALTERAR DADOS DA ENTREGA", "ALTERAR DADOS ENTREGA", AccessGroup::Delivery, false}, // 43
    {"ACESSO ADM", "ACESSO ADM", AccessGroup::Administrative, false}, // 44
    {"ACESSO CONTAGEM", "ACESSO CONTAGEM", AccessGroup::Administrative, false}, // 45
};
} // namespace

const AccessCode* accessCode(int code)
{
    // Both ends count: 0 and 45 give an entry, -1 and 46 give nullptr, so callers that pass a code
    // from outside must test the result. The entry is static and constant: it stays valid for the
    // whole run and must not be deleted.
    return code >= 0 && code <= kAccessFlagCount ? &kCodes[code] : nullptr;
}

QString accessCaption(int code)
{
    const AccessCode* entry = accessCode(code);
    // The texts are UTF-8 and some have accents, so they must be decoded as such: code 34 gives
    // "EDITAR PERMISSÕES MASTER". A code outside the table, such as 46 or 900, gives an empty
    // string instead of a failure.
    return entry ? QString::fromUtf8(entry->caption) : QString();
}

} // namespace faunora
