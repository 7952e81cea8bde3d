-- Demo of the management reports: the salespeople of stores A to E (the till operators, as the ERP's
-- operator import would leave them) and about 130 days of their sales, twelve receipts a store a day,
-- so the salesperson report (mode "K") shows four weeks or four months with every colour: a
-- newcomer admitted 20 days ago, an inactive salesperson whose lines still count in the store's
-- figures, lines of no known salesperson, and a sales-goal campaign covering yesterday.
USE faunoradb4;

INSERT INTO operadorPDV (IDOPERADORPDV, NOME, CPF, ACESSO, GERENTE, DATANASC, DATAADMIS, INATIVO) VALUES
  ('001', 'MARIA GERENTE',    '11122233301', '9', 1, '1980-04-12', '2015-02-01', 0),
  ('002', 'JOANA DARC LIMA',  '11122233302', '1', 0, '1995-09-30', '2021-06-14', 0),
  ('101', 'RAFAEL NOVATO',    '20000000101', '1', 0, '2001-03-05', CURDATE() - INTERVAL 20 DAY, 0),
  ('102', 'BRUNO SOUZA',      '20000000102', '1', 0, '1988-07-21', '2019-03-11', 1),
  ('103', 'CARLOS MENDES',    '20000000103', '1', 0, '1992-11-02', '2020-08-17', 0),
  ('201', 'PATRICIA ALVES',   '20000000201', '1', 0, '1990-05-15', '2018-01-08', 0),
  ('202', 'LUCAS PEREIRA',    '20000000202', '1', 0, '1997-12-01', '2022-10-03', 0),
  ('301', 'FERNANDA COSTA',   '20000000301', '1', 0, '1993-02-27', '2017-04-19', 0),
  ('302', 'DIEGO MARTINS',    '20000000302', '1', 0, '1999-08-08', '2023-02-13', 0),
  ('401', 'ALINE ROCHA',      '20000000401', '1', 0, '1991-06-30', '2016-09-05', 0),
  ('402', 'MARCOS TEIXEIRA',  '20000000402', '1', 0, '1985-10-10', '2014-03-24', 0),
  ('501', 'SANDRA GOMES',     '20000000501', '1', 0, '1987-01-19', '2019-11-11', 0),
  ('502', 'TIAGO RIBEIRO',    '20000000502', '1', 0, '1996-04-04', '2021-01-25', 0);

-- Who sells at each of a store's six till slots (NULL: no salesperson identified) and how much more or
-- less than the others each one sells a line for.
CREATE TEMPORARY TABLE demo_vendedores (loja INT, vaga INT, cpf VARCHAR(14), fator DECIMAL(4,2));
INSERT INTO demo_vendedores VALUES
  (1, 0, '11122233301', 1.30), (1, 1, '11122233302', 1.00), (1, 2, '20000000101', 0.75),
  (1, 3, '20000000102', 1.15), (1, 4, '20000000103', 0.90), (1, 5, NULL, 1.00),
  (2, 0, '20000000201', 1.20), (2, 1, '20000000202', 0.85), (2, 2, '20000000201', 1.20),
  (2, 3, '20000000202', 0.85), (2, 4, NULL, 1.00),          (2, 5, NULL, 1.00),
  (3, 0, '20000000301', 0.95), (3, 1, '20000000302', 1.10), (3, 2, '20000000301', 0.95),
  (3, 3, '20000000302', 1.10), (3, 4, '20000000301', 0.95), (3, 5, NULL, 1.00),
  (4, 0, '20000000401', 1.05), (4, 1, '20000000402', 1.00), (4, 2, '20000000401', 1.05),
  (4, 3, '20000000402', 1.00), (4, 4, NULL, 1.00),          (4, 5, NULL, 1.00),
  (5, 0, '20000000501', 0.80), (5, 1, '20000000502', 1.25), (5, 2, '20000000501', 0.80),
  (5, 3, '20000000502', 1.25), (5, 4, '20000000501', 0.80), (5, 5, NULL, 1.00);

-- Receipt 100000 * (1 + store) + 20 * day + n: store 1 to 5 (IdLive 11 to 15), day 1 to 130 before
-- today, n 1 to 12 through the opening hours; one in 53 cancelled.
INSERT INTO cupomFiscal (idcupomFiscal, NumeroLoja, DataHora, situacao, CodigoLoja, ChaveNFCe, DescricaoTipoDocumento)
SELECT 100000 * (1 + l.seq) + 20 * d.seq + n.seq, 10 + l.seq,
       CURDATE() - INTERVAL d.seq DAY + INTERVAL (540 + 45 * n.seq + (d.seq * 7) % 30) MINUTE,
       IF((d.seq + n.seq) % 53 = 0, 'C', 'A'), CONCAT('1122233300', LPAD(l.seq, 4, '0')),
       CONCAT('3526', LPAD(100000 * (1 + l.seq) + 20 * d.seq + n.seq, 40, '0')), 'NFCE'
FROM seq_1_to_5 l, seq_1_to_130 d, seq_1_to_12 n;

-- One to three lines a receipt, sold at the slot's till (now and then by nobody known); the newcomer
-- sells nothing before he came.
INSERT INTO cupomFiscalItens (idcupomFiscal, CodigoProduto, numeroItem, IdentificacaoVendedor, Quantidade,
                              ValorUnitario, ValorTotalLiquido)
SELECT 100000 * (1 + l.seq) + 20 * d.seq + n.seq, 1001 + (d.seq * 3 + n.seq * 7 + i.seq * 5) % 15, i.seq,
       IF(v.cpf = '20000000101' AND d.seq > 20, NULL, v.cpf), 1 + (n.seq + i.seq + d.seq) % 2,
       ROUND(v.fator * (18 + (d.seq * 7 + n.seq * 13 + i.seq * 29) % 55), 2),
       ROUND(v.fator * (18 + (d.seq * 7 + n.seq * 13 + i.seq * 29) % 55), 2) * (1 + (n.seq + i.seq + d.seq) % 2)
FROM seq_1_to_5 l, seq_1_to_130 d, seq_1_to_12 n, seq_1_to_3 i, demo_vendedores v
WHERE i.seq <= 1 + (d.seq + n.seq + l.seq) % 3 AND v.loja = l.seq AND v.vaga = IF((n.seq * d.seq + l.seq) % 11 = 0, 5, (n.seq + d.seq) % 6);

-- Each receipt paid once; one in seventeen with an exchange voucher, which takings leave out.
INSERT INTO cupomFiscalFormaPagamento (idcupomFiscal, DescricaoFormaPagamento, ValorPagamento)
SELECT idcupomFiscal, IF(idcupomFiscal % 17 = 0, '9 - VALE TROCA', ELT(1 + idcupomFiscal % 3, '1 - DINHEIRO',
       '2 - CARTAO CREDITO', '3 - CARTAO DEBITO')), SUM(ValorTotalLiquido)
FROM cupomFiscalItens WHERE idcupomFiscal >= 200000 GROUP BY idcupomFiscal;

DROP TEMPORARY TABLE demo_vendedores;

-- Two goal campaigns covering yesterday and one that ended before it.
INSERT INTO metas (idMeta, NomeCampanha, dataInicio, DataFinal) VALUES
  (1, 'RACOES PREMIUM',     CURDATE() - INTERVAL 20 DAY, CURDATE() + INTERVAL 10 DAY - INTERVAL 1 SECOND),
  (2, 'PETISCOS E HIGIENE', CURDATE() - INTERVAL 7 DAY,  CURDATE() + INTERVAL 23 DAY - INTERVAL 1 SECOND),
  (3, 'VERAO PASSADO',      CURDATE() - INTERVAL 90 DAY, CURDATE() - INTERVAL 31 DAY);
INSERT INTO metasItens (idMeta, codigo) VALUES
  (1, 1001), (1, 1002), (1, 1003),
  (2, 1004), (2, 1007), (2, 1012),
  (3, 1005);
