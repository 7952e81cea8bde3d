-- The views the unattended text-message passes read. They belong to the database, not to the
-- program: these simple ones list the purchases after each pass's watermark, in receipt order (the
-- tests of the passes define them from this file too). The purchase view lists each line's own key,
-- idcupomFiscalItens, by which the loyalty pass counts a line once.
CREATE OR REPLACE VIEW faunoradb4.vw_campanhaAutomatica AS
SELECT ca.idcampanhaAutomatica, ca.idcampanhaCupom, ca.intervaloDias, ca.SMS,
       CONCAT(cli.ddd_celular, cli.celular) AS Celular, c.idcupomFiscal AS idCupomFiscal, c.CPFCliente AS CPF, c.DataHora
FROM faunoradb4.cupomFiscal c
JOIN faunoradb4.clientes cli ON cli.cpf = c.CPFCliente
JOIN faunoradb4.campanhaAutomatica ca ON ca.ativo = 1
WHERE c.situacao = 'A' AND c.CPFCliente <> ''
  AND c.idcupomFiscal > COALESCE((SELECT ultimoIdCupomFiscal FROM faunoradb4.campanhaAutomaticaConfig WHERE idConfig = 1), 0)
ORDER BY c.idcupomFiscal, ca.idcampanhaAutomatica;

CREATE OR REPLACE VIEW faunoradb4.vw_ultimasComprasCPF AS
SELECT c.idcupomFiscal AS idCupomFiscal, i.idcupomFiscalItens, l.NomeLive, c.Numero AS numero, p.cod_alt AS CodigoAlternativo,
       c.CPFCliente, c.DataHora, i.Quantidade
FROM faunoradb4.cupomFiscal c
JOIN faunoradb4.cupomFiscalItens i ON i.idcupomFiscal = c.idcupomFiscal
JOIN faunoradb2.produtos p ON p.codigo = i.CodigoProduto
LEFT JOIN faunoradb4.relacaoLojaServico l ON l.IdLive = c.NumeroLoja
WHERE c.situacao = 'A' AND c.CPFCliente <> ''
  AND c.idcupomFiscal > COALESCE((SELECT ultimoIdCupomFiscal FROM faunoradb4.fidelidadeConfig WHERE idConfig = 1), 0);

CREATE OR REPLACE VIEW faunoradb4.vw_superFidelidade AS
SELECT a.idFidelidadeAdesao, a.cpf, a.codbarra, a.apelido, a.obetivoQtd, a.comprasRealizadas, a.dataTermino,
       a.smsCompra, CONCAT(cli.ddd_celular, cli.celular) AS Celular
FROM faunoradb4.fidelidadeAdesao a
JOIN faunoradb4.clientes cli ON cli.cpf = a.cpf;
